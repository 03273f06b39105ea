#pragma once
// What the list box and the preview show, as the browser's transitions leave it: the one
// record the browser's flags are read from.
#include "main/viewer_link.h"

namespace artpack {

// Whose entry the preview shows; Credits before any and after the about button.
enum class PreviewContent { Credits, Gfx, Ascii };

struct BrowserShows {
  ListContent list = ListContent::Placeholder;
  PreviewContent preview = PreviewContent::Credits;
  // The GFX button was used more recently than ASCII (with files to list): a ".png" entry is
  // then a picture, also after the about button.
  bool gfxCategory = false;
  // The list has held a category's files at some time since start-up; never cleared.
  bool filesListed = false;
};

}  // namespace artpack
