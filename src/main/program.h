#pragma once
// The program: its three windows, created in order, living until the program ends.
#include <memory>

#include "main/form1.h"
#include "viewers/form3.h"
#include "viewers/form4.h"

namespace artpack {

class Program {
 public:
  Program(tk::Application& app, ProgramSetup setup)
      : form1(std::make_unique<TForm1>(app, std::move(setup))),
        form3(std::make_unique<TForm3>(app)),
        form4(std::make_unique<TForm4>(app)) {}
  ~Program() {
    // The viewers go first; destroying the main window releases the audio engine.
    form4.reset();
    form3.reset();
    form1.reset();
  }

  std::unique_ptr<TForm1> form1;
  std::unique_ptr<TForm3> form3;
  std::unique_ptr<TForm4> form4;
};

}  // namespace artpack
