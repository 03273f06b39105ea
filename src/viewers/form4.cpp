#include "viewers/form4.h"

#include <string>

#include "main/content_paths.h"
#include "main/picture_files.h"
#include "toolkit/application.h"
#include "toolkit/text_renderer.h"
#include "viewers/viewer_arrows.h"

namespace artpack {
namespace {

constexpr const char* kScrollNote = "NOTE: Use mousewheel or arrows to scroll.";

}  // namespace

TForm4::TForm4(tk::Application& app, TForm1& main)
    : tk::Form(app, "Form4", {800, 600}), main_(main) {
  MakeFullScreen(*this);
  Image1 = &add<tk::Image>("Image1", tk::Rect::fromSize(0, 0, 800, 600));
  Image1->autoSize = true;
  Image1->setCursor(1);
  next = &AddArrow(*this, "next", "arrow_next.bmp", 0, true);
  last = &AddArrow(*this, "last", "arrow_last.bmp", 0, true);
  last_hl = &AddArrow(*this, "last_hl", "arrow_last_hl.bmp", 2, false);
  next_hl = &AddArrow(*this, "next_hl", "arrow_next_hl.bmp", 2, false);

  // The note: one line, sized to its text like an auto-sized label.
  tk::Font font;
  font.face = "MS Sans Serif";
  font.heightPx = 11;
  font.bold = true;
  font.color = tk::colors::white;
  auto& text = tk::TextRenderer::instance();
  Label1 = &add<tk::Label>("Label1", tk::Rect::fromSize(8, 0, text.textWidth(font, kScrollNote),
                                                        text.lineHeight(font)));
  Label1->font = font;
  Label1->transparent = true;
  Label1->setCaption(kScrollNote);

  onShow = [this] { FormShow(); };
  onHide = [this] { FormHide(); };
  onClick = [this] { FormClick(); };
  onKeyDown = [this](tk::Key k) { FormKeyDown(k); };
  onKeyPress = [this](char32_t c) { FormKeyPress(c); };
  onMouseMove = [this](tk::Point p) { FormMouseMove(p); };
  onMouseWheelUp = [this] { FormMouseWheelUp(); };
  onMouseWheelDown = [this] { FormMouseWheelDown(); };
  Image1->onClick = [this] { Image1Click(); };
  Image1->onMouseMove = [this](tk::Point p) { Image1MouseMove(p); };
  last->onMouseMove = [this](tk::Point p) { lastMouseMove(p); };
  next->onMouseMove = [this](tk::Point p) { nextMouseMove(p); };
  last_hl->onClick = [this] { last_hlClick(); };
  next_hl->onClick = [this] { next_hlClick(); };

  FormCreate();
}

void TForm4::FormCreate() {
  const tk::Rect screen = app().backend().displayBounds();
  setClientSize({screen.width(), screen.height()});
  // Composition is always off-screen here, so moving the picture never flickers.
  Image1->proportional = true;
  Label1->setTop(height() - Label1->height());
}

void TForm4::FormShow() {
  ArrangeArrows(*last, *next, *last_hl, *next_hl, app().backend().displayBounds().width());
  LayoutPicture();
}

void TForm4::LayoutPicture() {
  const int W = width(), H = height();
  Image1->setAutoSize(true);
  Image1->setStretch(false);
  Image1->setTop(0);
  if (Image1->width() > W) {
    // Drawn narrowed to the screen's width at the box's top; the box keeps the full height,
    // so scrolling and the note go by it.
    Image1->setAutoSize(false);
    Image1->setSize(W, Image1->height());
    Image1->setStretch(true);
  }
  Image1->setLeft(W / 2 - Image1->width() / 2);
  Label1->setVisible(Image1->height() > H);
}

void TForm4::ScrollUp() {
  if (Image1->top() < 0) Image1->setTop(Image1->top() + kScrollStep);
}

void TForm4::ScrollDown() {
  if (height() - Image1->height() < Image1->top()) Image1->setTop(Image1->top() - kScrollStep);
}

void TForm4::FormHide() {
  const auto& names = main_.AsciiFiles;
  const int i = main_.CurrentAscii;
  if (i < 0 || i >= static_cast<int>(names.size())) return;
  const std::string path = ContentPath(kAsciiFolder, names[i]);
  // Not guarded: a file that cannot be decoded goes to the error box.
  if (FileExists(path)) main_.imgbox->setPicture(LoadPictureFile(path));
}

void TForm4::FormClick() { hide(); }
void TForm4::Image1Click() { hide(); }

void TForm4::FormKeyDown(tk::Key key) {
  switch (key) {
    case tk::Key::Left: ShowPrevious(); break;
    case tk::Key::Up: ScrollUp(); break;
    case tk::Key::Right: ShowNext(); break;
    case tk::Key::Down: ScrollDown(); break;
    default: break;
  }
}

void TForm4::FormKeyPress(char32_t key) {
  if (key == 27) hide();
}

void TForm4::FormMouseWheelUp() { ScrollUp(); }
void TForm4::FormMouseWheelDown() { ScrollDown(); }

void TForm4::HideTwins() {
  if (last_hl->visible()) last_hl->setVisible(false);
  if (next_hl->visible()) next_hl->setVisible(false);
}

void TForm4::FormMouseMove(tk::Point) { HideTwins(); }
void TForm4::Image1MouseMove(tk::Point) { HideTwins(); }
void TForm4::lastMouseMove(tk::Point) { last_hl->setVisible(true); }
void TForm4::nextMouseMove(tk::Point) { next_hl->setVisible(true); }
void TForm4::last_hlClick() { ShowPrevious(); }
void TForm4::next_hlClick() { ShowNext(); }

void TForm4::LoadEntry(int index) {
  // No existence test and no guard: a missing or broken file ends the step in the error box.
  Image1->setPicture(LoadPictureFile(ContentPath(kAsciiFolderSlash, main_.AsciiFiles.at(index))));
}

void TForm4::ShowPrevious() {
  const int n = static_cast<int>(main_.AsciiFiles.size());
  if (main_.CurrentAscii == 0) main_.CurrentAscii = n;
  if (main_.CurrentAscii > 0) {
    --main_.CurrentAscii;
    LoadEntry(main_.CurrentAscii);
  }
  main_.SelectListEntry(main_.CurrentAscii, TForm1::ListContent::Ascii);
  LayoutPicture();
}

void TForm4::ShowNext() {
  const int n = static_cast<int>(main_.AsciiFiles.size());
  if (main_.CurrentAscii == n - 1) main_.CurrentAscii = -1;
  if (main_.CurrentAscii < n - 1) {
    ++main_.CurrentAscii;
    LoadEntry(main_.CurrentAscii);
  }
  main_.SelectListEntry(main_.CurrentAscii, TForm1::ListContent::Ascii);
  LayoutPicture();
}

}  // namespace artpack
