#pragma once
// The full-screen text-art viewer: hidden until a text-art preview is clicked. It shows one
// page at natural size (narrowed to the screen's width), scrolls it in 40-pixel steps, steps
// through the text art with wrap-around and reloads the preview when it closes.
#include "main/form1.h"
#include "toolkit/form.h"
#include "toolkit/image.h"
#include "toolkit/label.h"

namespace artpack {

inline constexpr int kScrollStep = 40;

class TForm4 : public tk::Form {
 public:
  TForm4(tk::Application& app, TForm1& main);

  // Controls, back to front.
  tk::Image* Image1 = nullptr;
  tk::Image* next = nullptr;
  tk::Image* last = nullptr;
  tk::Image* last_hl = nullptr;
  tk::Image* next_hl = nullptr;
  tk::Label* Label1 = nullptr;

  // Handlers.
  void FormCreate();
  void FormShow();
  void FormHide();
  void FormClick();
  void FormKeyDown(tk::Key key);
  void FormKeyPress(char32_t key);
  void FormMouseMove(tk::Point p);
  void FormMouseWheelUp();
  void FormMouseWheelDown();
  void Image1Click();
  void Image1MouseMove(tk::Point p);
  void lastMouseMove(tk::Point p);
  void nextMouseMove(tk::Point p);
  void last_hlClick();
  void next_hlClick();

  void ShowPrevious();
  void ShowNext();
  // Natural size, narrowed to the window's width; centred horizontally, top at 0.
  void LayoutPicture();

 private:
  void ScrollUp();
  void ScrollDown();
  void HideTwins();
  // Loads text art `index` into Image1; errors go on to the error box.
  void LoadEntry(int index);

  TForm1& main_;
};

}  // namespace artpack
