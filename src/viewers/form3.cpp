#include "viewers/form3.h"

#include <string>

#include "main/content_paths.h"
#include "main/picture_files.h"
#include "toolkit/application.h"
#include "viewers/viewer_arrows.h"

namespace artpack {
namespace {

// Stepping forward onto this entry loads nothing: the picture shown before stays.
constexpr std::string_view kKeptOnStepForward = "Pello-Drumfire.png";

}  // namespace

TForm3::TForm3(tk::Application& app, TForm1& main)
    : tk::Form(app, "Form3", {800, 600}), main_(main) {
  MakeFullScreen(*this);
  Image1 = &add<tk::Image>("Image1", tk::Rect::fromSize(0, 0, 800, 600));
  Image1->center = true;
  Image1->proportional = true;
  Image1->setCursor(1);
  last = &AddArrow(*this, "last", "arrow_last.bmp", 0, true);
  next = &AddArrow(*this, "next", "arrow_next.bmp", 0, true);
  // The twins are visible until the mouse first moves over the picture.
  next_hl = &AddArrow(*this, "next_hl", "arrow_next_hl.bmp", 2, true);
  last_hl = &AddArrow(*this, "last_hl", "arrow_last_hl.bmp", 2, true);

  onShow = [this] { FormShow(); };
  onHide = [this] { FormHide(); };
  onClick = [this] { FormClick(); };
  onKeyDown = [this](tk::Key k) { FormKeyDown(k); };
  onKeyPress = [this](char32_t c) { FormKeyPress(c); };
  onMouseMove = [this](tk::Point p) { FormMouseMove(p); };
  Image1->onClick = [this] { Image1Click(); };
  Image1->onMouseMove = [this](tk::Point p) { Image1MouseMove(p); };
  last->onMouseMove = [this](tk::Point p) { lastMouseMove(p); };
  next->onMouseMove = [this](tk::Point p) { nextMouseMove(p); };
  last_hl->onClick = [this] { last_hlClick(); };
  next_hl->onClick = [this] { next_hlClick(); };
}

void TForm3::FormShow() {
  // The picture box fills the whole (full-screen) window.
  Image1->setBounds(tk::Rect::fromSize(0, 0, width(), height()));
  ArrangeArrows(*last, *next, *last_hl, *next_hl, app().backend().displayBounds().width());
}

void TForm3::FormHide() {
  const auto& names = main_.GfxFiles;
  const int i = main_.CurrentGfx;
  if (i < 0 || i >= static_cast<int>(names.size())) return;
  const std::string path = ContentPath(kGfxFolderSlash, names[i]);
  // Not guarded: a file that cannot be decoded goes to the error box.
  if (FileExists(path)) main_.imgbox->setPicture(LoadPictureFile(path));
}

void TForm3::FormClick() { hide(); }
void TForm3::Image1Click() { hide(); }

void TForm3::FormKeyDown(tk::Key key) {
  if (key == tk::Key::Left) ShowPrevious();
  else if (key == tk::Key::Right) ShowNext();
}

void TForm3::FormKeyPress(char32_t key) {
  if (key == 27) hide();
}

void TForm3::HideTwins() {
  if (last_hl->visible()) last_hl->setVisible(false);
  if (next_hl->visible()) next_hl->setVisible(false);
}

void TForm3::FormMouseMove(tk::Point) { HideTwins(); }
void TForm3::Image1MouseMove(tk::Point) { HideTwins(); }
void TForm3::lastMouseMove(tk::Point) { last_hl->setVisible(true); }
void TForm3::nextMouseMove(tk::Point) { next_hl->setVisible(true); }
void TForm3::last_hlClick() { ShowPrevious(); }
void TForm3::next_hlClick() { ShowNext(); }

void TForm3::GuardedStep(bool testExists) {
  try {
    const std::string& name = main_.GfxFiles.at(main_.CurrentGfx);
    const std::string path = ContentPath(kGfxFolderSlash, name);
    if (testExists) {
      if (!FileExists(path)) return;
      main_.imgbox->setPicture(LoadPictureFile(path));
    } else if (name != kKeptOnStepForward) {
      main_.imgbox->setPicture(LoadPictureFile(path));
    }
    Image1->setPicture(main_.imgbox->picture());
  } catch (...) {
    // Stepping onto a missing or broken picture says nothing: both keep their picture.
  }
}

void TForm3::ShowPrevious() {
  const int n = static_cast<int>(main_.GfxFiles.size());
  if (main_.CurrentGfx == 0) main_.CurrentGfx = n;
  if (main_.CurrentGfx > 0) {
    --main_.CurrentGfx;
    GuardedStep(true);
  }
  main_.SelectListEntry(main_.CurrentGfx, TForm1::ListContent::Gfx);
}

void TForm3::ShowNext() {
  const int n = static_cast<int>(main_.GfxFiles.size());
  if (main_.CurrentGfx == n - 1) main_.CurrentGfx = -1;
  if (main_.CurrentGfx < n - 1) {
    ++main_.CurrentGfx;
    GuardedStep(false);
  }
  main_.SelectListEntry(main_.CurrentGfx, TForm1::ListContent::Gfx);
}

}  // namespace artpack
