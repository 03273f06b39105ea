/*
 * Builds the controls of a full-screen viewer and routes their events to its handlers. Moving over
 * a plain arrow shows its twin, a click on the twin calls the derived class's ShowPrevious or
 * ShowNext, and moving over the picture or the bare window hides both twins.
 */
#include "viewers/viewer_form.h"

#include "main/cursor_slots.h"
#include "toolkit/application.h"
#include "viewers/viewer_arrows.h"

namespace artpack {

ViewerForm::ViewerForm(tk::Application& app, ViewerLink& main, std::string name, bool twinsVisible)
    : tk::Form(app, std::move(name), {800, 600}), main_(main) {
  MakeFullScreen(*this);
  Image1 = &add<tk::Image>("Image1", tk::Rect::fromSize(0, 0, 800, 600));
  Image1->setCursor(kCursorOff);
  // The twins are added after the plain arrows so that they lie in front and take the click; the
  // plain ones have no click handler.
  last = &AddArrow(*this, "last", "arrow_last.bmp", kWindowCursor, true);
  next = &AddArrow(*this, "next", "arrow_next.bmp", kWindowCursor, true);
  next_hl = &AddArrow(*this, "next_hl", "arrow_next_hl.bmp", kCursorOn, twinsVisible);
  last_hl = &AddArrow(*this, "last_hl", "arrow_last_hl.bmp", kCursorOn, twinsVisible);

  onClick = [this] { FormClick(); };
  onKeyPress = [this](char32_t c) { FormKeyPress(c); };
  onMouseMove = [this](tk::Point p) { FormMouseMove(p); };
  Image1->onClick = [this] { Image1Click(); };
  Image1->onMouseMove = [this](tk::Point p) { Image1MouseMove(p); };
  last->onMouseMove = [this](tk::Point p) { lastMouseMove(p); };
  next->onMouseMove = [this](tk::Point p) { nextMouseMove(p); };
  last_hl->onClick = [this] { last_hlClick(); };
  next_hl->onClick = [this] { next_hlClick(); };
}

void ViewerForm::FormKeyPress(char32_t key) {
  if (key == 27) hide();
}

// The qualified call below is needed: the bare name would find this member, which takes no
// arguments.
void ViewerForm::ArrangeArrows() {
  // The viewer covers the display it opened on (the main window's): its width is W.
  artpack::ArrangeArrows(*last, *next, *last_hl, *next_hl, width());
}

void ViewerForm::HideTwins() {
  if (last_hl->visible()) last_hl->setVisible(false);
  if (next_hl->visible()) next_hl->setVisible(false);
}

}  // namespace artpack
