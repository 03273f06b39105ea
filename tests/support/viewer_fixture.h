#pragma once
// The whole program on the headless 1024 x 768 screen, with picture files written by the test
// and input posted as the window system would deliver it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_fixture.h"
#include "toolkit/headless/headless_backend.h"

namespace artpack::testing_support {

inline constexpr tk::Color kRed = tk::rgb(200, 0, 0);
inline constexpr tk::Color kGreen = tk::rgb(0, 200, 0);
inline constexpr tk::Color kBlue = tk::rgb(0, 0, 200);
inline constexpr tk::Color kYellow = tk::rgb(200, 200, 0);
inline constexpr tk::Color kCyan = tk::rgb(0, 200, 200);

class ViewerFixture : public ProgramFixture {
 protected:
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
  // Three pictures in `folder`: a.png red, b.png green, c.png blue.
  void threePictures(const std::string& folder) {
    picture(folder, "a.png", 40, 30, kRed);
    picture(folder, "b.png", 50, 20, kGreen);
    picture(folder, "c.png", 60, 60, kBlue);
  }
  // The category's button, entry `i` chosen, the preview clicked: `viewer` opens.
  void openViewer(void (TForm1::*button)(), int i, const tk::Form& viewer) {
    (f().*button)();
    choose(i);
    f().imgboxClick();
    pump();
    ASSERT_TRUE(viewer.visible());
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
  size_t messages() const { return app.messagesShown().size(); }
};

}  // namespace artpack::testing_support
