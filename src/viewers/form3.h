#pragma once
// The full-screen picture viewer: hidden until a picture preview is clicked.
#include "toolkit/form.h"

namespace artpack {

class TForm3 : public tk::Form {
 public:
  explicit TForm3(tk::Application& app);
};

}  // namespace artpack
