#pragma once
// The full-screen text-art viewer: hidden until a text-art preview is clicked.
#include "toolkit/form.h"

namespace artpack {

class TForm4 : public tk::Form {
 public:
  explicit TForm4(tk::Application& app);
};

}  // namespace artpack
