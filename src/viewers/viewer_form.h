#pragma once
// What the two full-screen viewers share: a black window over the whole display with a picture
// box, the arrow buttons and their highlighted twins at the top, closing by Esc or a click. The
// steps through the files go through the main window (ViewerLink).
#include <string>

#include "main/viewer_link.h"
#include "toolkit/form.h"
#include "toolkit/image.h"

namespace artpack {

class ViewerForm : public tk::Form {
 public:
  // Controls, back to front.
  tk::Image* Image1 = nullptr;
  tk::Image* last = nullptr;
  tk::Image* next = nullptr;
  tk::Image* next_hl = nullptr;
  tk::Image* last_hl = nullptr;

  // Handlers the two viewers share.
  void FormClick() { hide(); }
  void Image1Click() { hide(); }
  void FormKeyPress(char32_t key);
  void FormMouseMove(tk::Point) { HideTwins(); }
  void Image1MouseMove(tk::Point) { HideTwins(); }
  void lastMouseMove(tk::Point) { last_hl->setVisible(true); }
  void nextMouseMove(tk::Point) { next_hl->setVisible(true); }
  void last_hlClick() { ShowPrevious(); }
  void next_hlClick() { ShowNext(); }

  virtual void ShowPrevious() = 0;
  virtual void ShowNext() = 0;

 protected:
  // `twinsVisible`: whether the highlighted arrows show before the mouse first moves.
  ViewerForm(tk::Application& app, ViewerLink& main, std::string name, bool twinsVisible);

  // Places the arrows around the screen's centre line; the twins' visibility stays.
  void ArrangeArrows();
  void HideTwins();

  ViewerLink& main_;
};

}  // namespace artpack
