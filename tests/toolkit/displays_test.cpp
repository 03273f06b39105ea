// Full-screen forms open on the display that holds the main form, and say they are
// full-screen; a window manager's close hides them and ends the program on the main form.
#include <gtest/gtest.h>

#include "toolkit/application.h"
#include "toolkit/form.h"
#include "toolkit/headless/headless_backend.h"

namespace tk {
namespace {

class Displays : public testing::Test {
 protected:
  void SetUp() override {
    backend.addDisplay(Rect::fromSize(1024, -100, 1280, 1024));  // right of the first, higher
    viewer.fullScreen = true;
    main.show();
  }
  HeadlessBackend backend;  // first display 1024 x 768 at the origin
  Application app{backend};
  Form main{app, "main", {800, 599}};
  Form viewer{app, "viewer", {1024, 768}};
};

TEST_F(Displays, FullScreenFormCoversTheDisplayOfTheMainForm) {
  struct Case {
    Point mainAt;  // where the main form is moved before the viewer opens
    Rect display;
  };
  for (const Case c : {Case{{112, 84}, Rect::fromSize(0, 0, 1024, 768)},
                       Case{{1300, 200}, Rect::fromSize(1024, -100, 1280, 1024)},
                       // Mostly on the second display: its centre decides.
                       Case{{700, 100}, Rect::fromSize(1024, -100, 1280, 1024)},
                       // Dragged off every display: the nearest one.
                       Case{{-900, 900}, Rect::fromSize(0, 0, 1024, 768)}}) {
    main.setPosition(c.mainAt);
    viewer.show();
    const auto* w = backend.window(viewer.windowId());
    EXPECT_EQ(w->bounds, c.display) << c.mainAt.x << "," << c.mainAt.y;
    EXPECT_EQ(viewer.clientSize(), Size(c.display.width(), c.display.height()));
    EXPECT_TRUE(w->fullScreen);
    viewer.hide();
  }
  EXPECT_FALSE(backend.window(main.windowId())->fullScreen);
}

TEST_F(Displays, CloseHidesAFormAndEndsTheProgramOnTheMainForm) {
  std::vector<std::string> log;
  viewer.onHide = [&] { log.push_back("viewer hidden"); };
  viewer.show();
  Event close;
  close.type = Event::Type::Close;
  close.window = viewer.windowId();
  app.dispatch(close);
  EXPECT_FALSE(viewer.visible());
  EXPECT_FALSE(app.terminated());
  EXPECT_EQ(backend.focused(), main.windowId());
  close.window = main.windowId();
  app.dispatch(close);
  EXPECT_TRUE(app.terminated());
  EXPECT_EQ(log, std::vector<std::string>{"viewer hidden"});
}

}  // namespace
}  // namespace tk
