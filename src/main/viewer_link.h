#pragma once
// What a full-screen viewer needs of the main window: the files of its category and the entry
// it is on, the preview it loads pictures into, and the list selection that follows it.
#include <string>
#include <vector>

#include "toolkit/geometry.h"
#include "toolkit/picture.h"

namespace artpack {

// What the list box holds.
enum class ListContent { Placeholder, Gfx, Music, Ascii };

class ViewerLink {
 public:
  virtual ~ViewerLink() = default;
  // The files of `category` (Gfx or Ascii) and the index of the one shown.
  virtual const std::vector<std::string>& CategoryFiles(ListContent category) const = 0;
  virtual int& CurrentIndex(ListContent category) = 0;
  // The size pictures are decoded for when they go to the preview.
  virtual tk::Size PreviewSize() const = 0;
  virtual const tk::Picture& PreviewPicture() const = 0;
  // Gives the preview a decoded picture (the credits stop).
  virtual void LoadIntoPreview(const tk::Picture& picture) = 0;
  // Selects entry `index` when the list shows `content`; otherwise the list is left alone.
  virtual void SelectListEntry(int index, ListContent content) = 0;
};

}  // namespace artpack
