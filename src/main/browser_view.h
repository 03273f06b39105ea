#pragma once
// What the browser asks of the main window: the list box, the preview with the credits
// screen under it, the content files, the viewers and the player. The window implements it;
// a test gives the browser a fake that writes down what it is told.
#include <string>
#include <vector>

#include "toolkit/picture.h"

namespace artpack {

class BrowserView {
 public:
  virtual ~BrowserView() = default;

  // The list box: a list of entries, or one line that names no file; then the selection.
  virtual void ShowList(const std::vector<std::string>& entries) = 0;
  virtual void ShowLine(const std::string& line) = 0;
  virtual void SelectEntry(int index) = 0;

  // The preview: a picture (emptied first), or nothing, the credits screen's box.
  virtual void ShowPicture(const tk::Picture& picture) = 0;
  virtual void ClearPicture() = 0;
  // The pointer over the preview says whether a click opens a viewer.
  virtual void PreviewOpensViewer(bool opens) = 0;
  // The credits screen draws into the preview while it runs.
  virtual void RunCredits(bool run) = 0;

  // A content file, by its path: whether it is there, and decoded for the preview (throws
  // with a message for the user when it cannot be decoded).
  virtual bool ContentExists(const std::string& path) const = 0;
  virtual tk::Picture DecodeForPreview(const std::string& path) = 0;

  // The viewers: the preview's picture full-screen, or the text art at `path`.
  virtual void OpenPictureViewer() = 0;
  virtual void OpenTextArtViewer(const std::string& path) = 0;

  // A music entry chosen in the list.
  virtual void PlayListedFile(int index, const std::string& name, bool isModule) = 0;
};

}  // namespace artpack
