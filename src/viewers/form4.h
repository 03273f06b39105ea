#pragma once
// The full-screen text-art viewer: hidden until a text-art preview is clicked.
#include "main/form1.h"
#include "toolkit/form.h"
#include "toolkit/image.h"

namespace artpack {

class TForm4 : public tk::Form {
 public:
  TForm4(tk::Application& app, TForm1& main);
  tk::Image* Image1 = nullptr;

 private:
  TForm1& main_;
};

}  // namespace artpack
