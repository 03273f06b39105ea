#pragma once
// The full-screen picture viewer: hidden until a picture preview is clicked. It steps through
// the pictures with wrap-around, keeping the main window's current index, preview and list
// selection in step, and reloads the preview when it closes.
#include "viewers/viewer_form.h"

namespace artpack {

class TForm3 : public ViewerForm {
 public:
  TForm3(tk::Application& app, ViewerLink& main);

  // Handlers of its own.
  void FormShow();
  void FormHide();
  // What closing does once the main window has been repainted.
  void ReloadPreview();
  void FormKeyDown(tk::Key key);

  void ShowPrevious() override;
  void ShowNext() override;

 private:
  // Loads the picture file into the preview (when `testExists`, only if it exists) and gives
  // Image1 a copy of the preview's picture; any error is dropped.
  void GuardedStep(bool testExists);
};

}  // namespace artpack
