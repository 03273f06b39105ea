#include "viewers/form3.h"

#include <algorithm>
#include <string>

#include "main/content_paths.h"
#include "main/picture_loader.h"
#include "toolkit/application.h"

namespace artpack {
namespace {

// Stepping forward onto this entry loads nothing: the picture shown before stays.
constexpr std::string_view kKeptOnStepForward = "Pello-Drumfire.png";

}  // namespace

TForm3::TForm3(tk::Application& app, ViewerLink& main) : ViewerForm(app, main, "Form3", true) {
  Image1->center = true;
  Image1->proportional = true;
  onShow = [this] { FormShow(); };
  onHide = [this] { FormHide(); };
  onKeyDown = [this](tk::Key k) { FormKeyDown(k); };
}

void TForm3::FormShow() {
  // The picture box fills the whole (full-screen) window.
  Image1->setBounds(tk::Rect::fromSize(0, 0, width(), height()));
  ArrangeArrows();
}

void TForm3::FormHide() {
  // The main window is repainted first; the reload may take a moment.
  app().afterRepaint([this] { ReloadPreview(); });
}

void TForm3::ReloadPreview() {
  const auto& names = main_.CategoryFiles(ListContent::Gfx);
  const int i = main_.CurrentIndex(ListContent::Gfx);
  if (i < 0 || i >= static_cast<int>(names.size())) return;
  const std::string path = ContentPath(kGfxFolderSlash, names[i]);
  // Not guarded: a file that cannot be decoded goes to the error box.
  if (FileExists(path)) main_.LoadIntoPreview(LoadPictureFile(path, main_.PreviewSize()));
}

void TForm3::FormKeyDown(tk::Key key) {
  if (key == tk::Key::Left) ShowPrevious();
  else if (key == tk::Key::Right) ShowNext();
}

void TForm3::GuardedStep(bool testExists) {
  try {
    const std::string& name =
        main_.CategoryFiles(ListContent::Gfx).at(main_.CurrentIndex(ListContent::Gfx));
    const std::string path = ContentPath(kGfxFolderSlash, name);
    // Decoded once for the larger of the two boxes it goes to; the other reduces that.
    const tk::Size screen{width(), height()};  // the viewer covers its display
    const tk::Size preview = main_.PreviewSize();
    const tk::Size fit{std::max(screen.w, preview.w), std::max(screen.h, preview.h)};
    if (testExists) {
      if (!FileExists(path)) return;
      main_.LoadIntoPreview(LoadPictureFile(path, fit));
    } else if (name != kKeptOnStepForward) {
      main_.LoadIntoPreview(LoadPictureFile(path, fit));
    }
    Image1->setPicture(main_.PreviewPicture());
  } catch (...) {
    // Stepping onto a missing or broken picture says nothing: both keep their picture.
  }
}

void TForm3::ShowPrevious() {
  main_.StepPrevious(ListContent::Gfx, [this] { GuardedStep(true); });
}

void TForm3::ShowNext() {
  main_.StepNext(ListContent::Gfx, [this] { GuardedStep(false); });
}

}  // namespace artpack
