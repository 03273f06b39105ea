#pragma once
// The program: its three windows, created in order, living until the program ends.
#include <memory>

#include "main/form1.h"
#include "main/picture_loader.h"
#include "viewers/form3.h"
#include "viewers/form4.h"

namespace artpack {

class Program {
 public:
  Program(tk::Application& app, ProgramSetup setup)
      : form1(std::make_unique<TForm1>(app, std::move(setup))),
        form3(std::make_unique<TForm3>(app, *form1)),
        form4(std::make_unique<TForm4>(app, *form1)) {
    form1->Form3 = form3.get();
    form1->Form4 = form4.get();
    form1->ShowInPictureViewer = [f3 = form3.get()](const tk::Picture& picture) {
      f3->Image1->setPicture(picture);
      f3->show();
    };
    // A fresh picture loaded from the file, not a copy of the preview.
    form1->ShowInTextArtViewer = [f4 = form4.get()](const std::string& path) {
      f4->Image1->setPicture(LoadPictureFile(path, TextArtFit(f4->width())));
      f4->show();
    };
  }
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
