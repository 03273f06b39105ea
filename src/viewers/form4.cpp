#include "viewers/form4.h"

#include <string>

#include "main/content_paths.h"
#include "main/picture_loader.h"
#include "toolkit/application.h"
#include "toolkit/text_renderer.h"

namespace artpack {
namespace {

constexpr const char* kScrollNote = "NOTE: Use mousewheel or arrows to scroll.";

}  // namespace

TForm4::TForm4(tk::Application& app, ViewerLink& main) : ViewerForm(app, main, "Form4", false) {
  Image1->autoSize = true;

  // The note: one line, sized to its text like an auto-sized label.
  tk::Font font;
  font.face = "MS Sans Serif";
  font.heightPx = 11;
  font.bold = true;
  font.color = tk::colors::white;
  auto& text = tk::TextRenderer::instance();
  Label1 = &add<tk::Label>(
      "Label1", tk::Rect::fromSize(8, 0, text.textWidth(font, kScrollNote), text.lineHeight(font)));
  Label1->font = font;
  Label1->transparent = true;
  Label1->setCaption(kScrollNote);

  onShow = [this] { FormShow(); };
  onHide = [this] { FormHide(); };
  onKeyDown = [this](tk::Key k) { FormKeyDown(k); };
  onMouseWheelUp = [this] { FormMouseWheelUp(); };
  onMouseWheelDown = [this] { FormMouseWheelDown(); };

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
  // On a display of another height than the one it was created for, the note keeps to the
  // bottom edge.
  Label1->setTop(height() - Label1->height());
  ArrangeArrows();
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
  // The main window is repainted first; the reload may take a moment.
  app().afterRepaint([this] { ReloadPreview(); });
}

void TForm4::ReloadPreview() {
  const auto& names = main_.CategoryFiles(ListContent::Ascii);
  const int i = main_.CurrentIndex(ListContent::Ascii);
  if (i < 0 || i >= static_cast<int>(names.size())) return;
  const std::string path = ContentPath(kAsciiFolder, names[i]);
  // Not guarded: a file that cannot be decoded goes to the error box.
  if (FileExists(path)) main_.LoadIntoPreview(LoadPictureFile(path, main_.PreviewSize()));
}

void TForm4::FormKeyDown(tk::Key key) {
  switch (key) {
    case tk::Key::Left:
      ShowPrevious();
      break;
    case tk::Key::Up:
      ScrollUp();
      break;
    case tk::Key::Right:
      ShowNext();
      break;
    case tk::Key::Down:
      ScrollDown();
      break;
    default:
      break;
  }
}

void TForm4::FormMouseWheelUp() { ScrollUp(); }
void TForm4::FormMouseWheelDown() { ScrollDown(); }

void TForm4::LoadEntry(int index) {
  // No existence test and no guard: a missing or broken file ends the step in the error box.
  Image1->setPicture(LoadPictureFile(
      ContentPath(kAsciiFolderSlash, main_.CategoryFiles(ListContent::Ascii).at(index)),
      TextArtFit(width())));
}

void TForm4::ShowPrevious() {
  main_.StepPrevious(ListContent::Ascii,
                     [this] { LoadEntry(main_.CurrentIndex(ListContent::Ascii)); });
  LayoutPicture();
}

void TForm4::ShowNext() {
  main_.StepNext(ListContent::Ascii, [this] { LoadEntry(main_.CurrentIndex(ListContent::Ascii)); });
  LayoutPicture();
}

}  // namespace artpack
