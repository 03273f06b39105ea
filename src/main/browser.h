#pragma once
// The browser: the picture and text-art lists and the entry each category is on, driven by
// the GFX, SFX, ASCII and about buttons, by entries chosen in the list, by clicks on the
// preview and by the viewers' steps. It tells the window what the list box and the preview
// show through a BrowserView (see docs/BEHAVIOUR.md, "Browser", for the odd-looking rules).
#include <functional>
#include <string>
#include <vector>

#include "main/browser_shows.h"
#include "main/browser_view.h"
#include "main/viewer_link.h"
#include "toolkit/picture.h"
#include "toolkit/state_fields.h"

namespace artpack {

class Browser {
 public:
  explicit Browser(BrowserView& view) : view_(view) {}

  std::vector<std::string> GfxFiles, AsciiFiles;
  // The entry each category is on; 0 while its list is empty.
  int CurrentGfx = 0, CurrentAscii = 0;

  // The category buttons: GFX and ASCII list their files and preview the current entry again;
  // SFX lists the player's music, with `currentTrack` selected, and starts nothing.
  void btngfxClick();
  void btnasciiClick();
  void btnsfxClick(const std::vector<std::string>& musicFiles, int currentTrack);
  // The credits screen comes back into the preview.
  void btnaboutClick();
  // Entry `index` of the list, named `entry`, was chosen: a picture or text art goes to the
  // preview, a music file to the player.
  void ChooseEntry(int index, const std::string& entry);
  // Opens the viewer of what the preview shows, when its file is there.
  void imgboxClick();
  // The player moved to track `index` by next or previous: a music list follows.
  void TrackSwitched(int index);

  // A viewer's step back or forward through `category` (Gfx or Ascii), with wrap-around:
  // `load` runs when the index moved onto an entry, then the list's selection follows while
  // the list shows that category (not when `load` threw).
  void StepPrevious(ListContent category, const std::function<void()>& load);
  void StepNext(ListContent category, const std::function<void()>& load);
  const std::vector<std::string>& CategoryFiles(ListContent category) const;
  int CurrentIndex(ListContent category) const;

  const BrowserShows& Shows() const { return shows_; }
  ListContent ListShows() const { return shows_.list; }
  bool MusicListShown() const { return shows_.list == ListContent::Music; }
  bool ListHoldsFiles() const { return shows_.filesListed; }
  bool GfxShown() const { return shows_.preview == PreviewContent::Gfx; }
  bool AsciiShown() const { return shows_.preview == PreviewContent::Ascii; }
  bool GfxCategory() const { return shows_.gfxCategory; }

  // What breaks the browser's invariants (browser_invariants.h), or "" when all hold.
  std::string BrokenInvariant() const;
  tk::StateFields StateFields() const;

 private:
  int& Current(ListContent category);
  void ListCategory(ListContent category, const char* emptyLine);
  void PreviewPicture(int index, const std::string& path, tk::Picture& decoder);
  void PreviewPng(int index, const std::string& entry);
  void SelectIfListed(int index, ListContent category);

  BrowserView& view_;
  BrowserShows shows_;
  tk::Picture jpegDecoder_, gifDecoder_, pngDecoder_;  // each keeps the picture it decoded last
};

}  // namespace artpack
