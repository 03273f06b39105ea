#pragma once
// The browser's state: the picture and text-art lists, the entry each category is on, what
// the list box and the preview show, and the picture each preview decoder kept.
#include <string>
#include <vector>

#include "main/viewer_link.h"
#include "toolkit/picture.h"
#include "toolkit/state_fields.h"

namespace artpack {

struct Browser {
  std::vector<std::string> GfxFiles, AsciiFiles;
  int CurrentGfx = 0, CurrentAscii = 0;
  bool ListHoldsFiles = false, MusicListShown = false, GfxShown = false, AsciiShown = false,
       GfxCategory = false;
  // What the list box holds, so that stepping in a viewer moves the selection only in the
  // list it belongs to.
  ListContent ListShows = ListContent::Placeholder;
  tk::Picture PreviewJpeg, PreviewGif, PreviewPng;  // each keeps the picture it decoded last

  tk::StateFields StateFields() const {
    return {tk::field("GfxFiles", GfxFiles),
            tk::field("AsciiFiles", AsciiFiles),
            tk::field("CurrentGfx", CurrentGfx),
            tk::field("CurrentAscii", CurrentAscii),
            tk::field("ListHoldsFiles", ListHoldsFiles),
            tk::field("MusicListShown", MusicListShown),
            tk::field("GfxShown", GfxShown),
            tk::field("AsciiShown", AsciiShown),
            tk::field("GfxCategory", GfxCategory)};
  }
};

}  // namespace artpack
