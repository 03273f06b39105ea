// Compiles the release texts on their own, so that their static_assert on the marquee's
// length is checked in every build, whichever part of the program includes them.
#include "resources/release_texts.h"

static_assert(release::kTitle == "KRYLA Artpack #2");
static_assert(release::kCreditCode.starts_with("code: "));
static_assert(release::kCreditGfx.starts_with("gfx: "));
static_assert(release::kCreditAnimations.starts_with("animations: "));
static_assert(release::kCreditMainTheme.starts_with("main theme: "));
