/*
 * Checks the browser's indexes and its record of what is shown, and returns the first broken rule
 * as text. BrokenInvariant feeds the free functions the real list sizes, so they can also be
 * called with made-up values.
 */
#include "main/browser_invariants.h"

#include "main/browser.h"

namespace artpack {

std::string IndexOutOfRange(const char* name, int index, int count) {
  // With 5 files 0 to 4 hold and 5 does not; with none only 0 holds.
  const bool holds = count == 0 ? index == 0 : index >= 0 && index < count;
  return holds ? "" : std::string(name) + " out of range";
}

std::string ShowsOutOfStep(const BrowserShows& shows, int gfxCount, int asciiCount) {
  if (shows.list == ListContent::Gfx && gfxCount == 0) return "list shows pictures of none";
  if (shows.list == ListContent::Ascii && asciiCount == 0) return "list shows text art of none";
  if (shows.list == ListContent::Gfx && !shows.gfxCategory)
    return "list shows pictures but ASCII was used last";
  if (shows.list == ListContent::Ascii && shows.gfxCategory)
    return "list shows text art but GFX was used last";
  if (shows.preview == PreviewContent::Gfx && !shows.gfxCategory)
    return "preview shows a picture but ASCII was used last";
  if (shows.preview == PreviewContent::Ascii && shows.gfxCategory)
    return "preview shows text art but GFX was used last";
  // Before any files were listed, only the start-up state is possible: a placeholder line beside
  // the credits.
  if (!shows.filesListed &&
      (shows.list != ListContent::Placeholder || shows.preview != PreviewContent::Credits))
    return "list or preview shows an entry but no files were ever listed";
  return "";
}

std::string Browser::BrokenInvariant() const {
  const int gfx = static_cast<int>(GfxFiles.size()), ascii = static_cast<int>(AsciiFiles.size());
  // The checks all run before the loop starts; index faults are reported ahead of a disagreeing
  // record.
  for (const std::string& broken :
       {IndexOutOfRange("CurrentGfx", CurrentGfx, gfx),
        IndexOutOfRange("CurrentAscii", CurrentAscii, ascii), ShowsOutOfStep(shows_, gfx, ascii)})
    if (!broken.empty()) return broken;
  return "";
}

}  // namespace artpack
