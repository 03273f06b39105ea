#pragma once
// The whole program on the headless backend, started in a content tree the test makes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>

#include "fake_engine.h"
#include "app/program.h"
#include "runner/png_writer.h"
#include "temp_tree.h"
#include "toolkit/application.h"
#include "toolkit/headless/headless_backend.h"

namespace artpack::testing_support {

class ProgramFixture : public testing::Test {
 protected:
  TempTree tree;
  FakeEngine engine;
  tk::HeadlessBackend backend;
  tk::Application app{backend};
  std::unique_ptr<Program> program;
  std::string oldDir;

  // Starts the program with `music` files (the theme among them or not) in the tree, with
  // the tree as program folder and working directory.
  void start(const std::vector<std::string>& music) {
    tree.folder("Artpack/Music");
    for (const auto& m : music) {
      tree.file("Artpack/Music/" + m);
      engine.openable.insert("Artpack/Music/" + m);
    }
    char buf[4096];
    oldDir = getcwd(buf, sizeof buf) ? buf : "/";
    ASSERT_EQ(chdir(tree.path().c_str()), 0);
    program = std::make_unique<Program>(app, ProgramSetup{tree.path(), &engine});
  }
  void TearDown() override {
    program.reset();
    if (!oldDir.empty()) (void)chdir(oldDir.c_str());
  }
  TForm1& f() { return *program->form1; }
  // A real PNG of one colour at Artpack/<folder>/<name>.
  void picture(const std::string& folder, const std::string& name, int w, int h, tk::Color c) {
    tree.folder("Artpack/" + folder);
    ASSERT_TRUE(WritePng(tk::Bitmap(w, h, c), tree.path() + "Artpack/" + folder + "/" + name));
  }
  // The user chooses entry i of the list showing.
  void choose(int i) {
    f().files->setItemIndex(i);
    app.guarded([&] { f().filesClick(); });
  }
  tk::Color colourOf(const tk::Image& box) { return box.picture().bitmap().pixel(0, 0); }
  tk::Color previewColour() { return colourOf(*f().imgbox); }
  std::vector<std::string> takeCalls() {
    auto c = std::move(engine.calls);
    engine.calls.clear();
    return c;
  }
};

}  // namespace artpack::testing_support
