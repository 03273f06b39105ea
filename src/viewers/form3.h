#pragma once
// The full-screen picture viewer: hidden until a picture preview is clicked. It steps through
// the pictures with wrap-around, keeping the main window's current index, preview and list
// selection in step, and reloads the preview when it closes.
#include "main/form1.h"
#include "toolkit/form.h"
#include "toolkit/image.h"

namespace artpack {

class TForm3 : public tk::Form {
 public:
  TForm3(tk::Application& app, TForm1& main);

  // Controls, back to front.
  tk::Image* Image1 = nullptr;
  tk::Image* last = nullptr;
  tk::Image* next = nullptr;
  tk::Image* next_hl = nullptr;
  tk::Image* last_hl = nullptr;

  // Handlers.
  void FormShow();
  void FormHide();
  void FormClick();
  void FormKeyDown(tk::Key key);
  void FormKeyPress(char32_t key);
  void FormMouseMove(tk::Point p);
  void Image1Click();
  void Image1MouseMove(tk::Point p);
  void lastMouseMove(tk::Point p);
  void nextMouseMove(tk::Point p);
  void last_hlClick();
  void next_hlClick();

  void ShowPrevious();
  void ShowNext();

 private:
  void HideTwins();
  // Loads the picture file into the preview (when `testExists`, only if it exists) and gives
  // Image1 a copy of the preview's picture; any error is dropped.
  void GuardedStep(bool testExists);

  TForm1& main_;
};

}  // namespace artpack
