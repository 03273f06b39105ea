#pragma once
// What a full-screen viewer needs of the main window: the files of its category and the entry
// it is on and the steps through them, the preview it loads pictures into.
#include <functional>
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
  virtual int CurrentIndex(ListContent category) const = 0;
  // The size pictures are decoded for when they go to the preview.
  virtual tk::Size PreviewSize() const = 0;
  virtual const tk::Picture& PreviewPicture() const = 0;
  // Gives the preview a decoded picture (the credits stop).
  virtual void LoadIntoPreview(const tk::Picture& picture) = 0;
  // One step back or forward through the files of `category` with wrap-around. `load` runs
  // when the index moved onto an entry; the list's selection then follows while the list
  // shows `category`, and is left alone otherwise.
  virtual void StepPrevious(ListContent category, const std::function<void()>& load) = 0;
  virtual void StepNext(ListContent category, const std::function<void()>& load) = 0;
};

}  // namespace artpack
