// The fixed texts of this release: its title, the four credit lines of the credits screen and
// the marquee (the group's contact and recruiting notice). Release content, not logic.
#pragma once

#include <string_view>

namespace release {

constexpr std::string_view kTitle = "KRYLA Artpack #2";

// Each credit line starts with its role label; the credits screen places them at x 160, 130, 10
// and 125 in 12-point bold, so each ends well before the 466-pixel preview's right edge.
constexpr std::string_view kCreditCode = "code: Vektor & Nullbyte";
constexpr std::string_view kCreditGfx = "gfx: Skyglass & Moth";
constexpr std::string_view kCreditAnimations = "animations: Moth & Pixelrat";
constexpr std::string_view kCreditMainTheme = "main theme: Zequa";

constexpr std::string_view kMarquee =
    "KRYLA wants you! Coders, pixel artists and trackers wanted: join #kryla on IRC or mail "
    "join@kryla.invalid. Stay tuned!";

// The marquee's scroll range (from x 480 to -950) is made for a line of this length.
static_assert(kMarquee.size() == 118);

}  // namespace release
