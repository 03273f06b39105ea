#pragma once
// The whole program on the headless 1024 x 768 screen, with picture files written by the test
// and input posted as the window system would deliver it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../main/program_fixture.h"
#include "runner/png_writer.h"
#include "toolkit/headless/headless_backend.h"

namespace artpack::testing_support {

class ViewerFixture : public ProgramFixture {
 protected:
  // A real PNG of one colour at Artpack/<folder>/<name>.
  void picture(const std::string& folder, const std::string& name, int w, int h, tk::Color c) {
    tree.folder("Artpack/" + folder);
    ASSERT_TRUE(WritePng(tk::Bitmap(w, h, c), tree.path() + "Artpack/" + folder + "/" + name));
  }
  void broken(const std::string& folder, const std::string& name) {
    tree.file("Artpack/" + folder + "/" + name, "not a picture at all");
  }
  void remove(const std::string& folder, const std::string& name) {
    std::filesystem::remove(tree.path() + "Artpack/" + folder + "/" + name);
  }
  void startProgram() {
    start({"b.mod"});
    f().show();
    pump();
  }
  // Delivers everything queued, then composes the windows.
  void pump() {
    tk::Event e;
    while (backend.waitEvent(e, 0)) app.dispatch(e);
    app.updateForms();
  }
  void key(tk::Key k) {
    backend.postKey(k);
    pump();
  }
  void move(tk::Point p) {
    backend.postMouse(tk::Event::Type::MouseMove, p);
    pump();
  }
  void click(tk::Point p) {
    backend.postMouse(tk::Event::Type::MouseDown, p);
    backend.postMouse(tk::Event::Type::MouseUp, p);
    pump();
  }
  void wheel(tk::Point p, int notches) {
    backend.postMouse(tk::Event::Type::Wheel, p, tk::MouseButton::Left, notches);
    pump();
  }
  // The user chooses entry i of the list showing.
  void choose(int i) {
    f().files->setItemIndex(i);
    app.guarded([&] { f().filesClick(); });
  }
  tk::Color colourOf(const tk::Image& box) { return box.picture().bitmap().pixel(0, 0); }
  tk::Color previewColour() { return colourOf(*f().imgbox); }
  size_t messages() const { return app.messagesShown().size(); }
};

inline constexpr tk::Color kRed = tk::rgb(200, 0, 0);
inline constexpr tk::Color kGreen = tk::rgb(0, 200, 0);
inline constexpr tk::Color kBlue = tk::rgb(0, 0, 200);
inline constexpr tk::Color kYellow = tk::rgb(200, 200, 0);
inline constexpr tk::Color kCyan = tk::rgb(0, 200, 200);

}  // namespace artpack::testing_support
