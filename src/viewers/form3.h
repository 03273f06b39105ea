#pragma once
// The full-screen picture viewer: hidden until a picture preview is clicked.
#include "main/form1.h"
#include "toolkit/form.h"
#include "toolkit/image.h"

namespace artpack {

class TForm3 : public tk::Form {
 public:
  TForm3(tk::Application& app, TForm1& main);
  tk::Image* Image1 = nullptr;

 private:
  TForm1& main_;
};

}  // namespace artpack
