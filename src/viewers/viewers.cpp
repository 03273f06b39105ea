#include "toolkit/application.h"
#include "viewers/form3.h"
#include "viewers/form4.h"

namespace artpack {
namespace {

// Both viewers cover the whole display in black, with the skin's ordinary cursor.
void makeFullScreen(tk::Form& f) {
  f.fullScreen = true;
  f.color = tk::colors::black;
  f.cursor = 1;
  f.keyPreview = true;
}

}  // namespace

TForm3::TForm3(tk::Application& app, TForm1& main) : tk::Form(app, "Form3", {800, 600}), main_(main) {
  makeFullScreen(*this);
  Image1 = &add<tk::Image>("Image1", tk::Rect::fromSize(0, 0, 800, 600));
}

TForm4::TForm4(tk::Application& app, TForm1& main) : tk::Form(app, "Form4", {800, 600}), main_(main) {
  makeFullScreen(*this);
  Image1 = &add<tk::Image>("Image1", tk::Rect::fromSize(0, 0, 800, 600));
}

}  // namespace artpack
