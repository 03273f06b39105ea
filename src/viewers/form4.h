#pragma once
// The full-screen text-art viewer: hidden until a text-art preview is clicked. It shows one
// page at natural size (narrowed to the screen's width), scrolls it in 40-pixel steps, steps
// through the text art with wrap-around and reloads the preview when it closes.
#include "toolkit/label.h"
#include "viewers/viewer_form.h"

namespace artpack {

inline constexpr int kScrollStep = 40;

class TForm4 : public ViewerForm {
 public:
  TForm4(tk::Application& app, ViewerLink& main);

  tk::Label* Label1 = nullptr;  // the scroll note, in front of everything

  // Handlers of its own.
  void FormCreate();
  void FormShow();
  void FormHide();
  // What closing does once the main window has been repainted.
  void ReloadPreview();
  void FormKeyDown(tk::Key key);
  void FormMouseWheelUp();
  void FormMouseWheelDown();

  void ShowPrevious() override;
  void ShowNext() override;
  // Natural size, narrowed to the window's width; centred horizontally, top at 0.
  void LayoutPicture();

 private:
  void ScrollUp();
  void ScrollDown();
  // Loads entry `index` into Image1: no existence test and no guard.
  void LoadEntry(int index);
};

}  // namespace artpack
