#pragma once
// The whole program on the headless 1024 x 768 screen, with picture files written by the test
// and input posted as the window system would deliver it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../main/program_fixture.h"
#include "toolkit/headless/headless_backend.h"

namespace artpack::testing_support {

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

inline constexpr tk::Color kRed = tk::rgb(200, 0, 0);
inline constexpr tk::Color kGreen = tk::rgb(0, 200, 0);
inline constexpr tk::Color kBlue = tk::rgb(0, 0, 200);
inline constexpr tk::Color kYellow = tk::rgb(200, 200, 0);
inline constexpr tk::Color kCyan = tk::rgb(0, 200, 200);

}  // namespace artpack::testing_support
