#include <gtest/gtest.h>

#include "toolkit/application.h"
#include "toolkit/form.h"
#include "toolkit/headless/headless_backend.h"
#include "toolkit/image.h"

namespace tk {
namespace {

class FormTest : public testing::Test {
 protected:
  // The order of these members matters: the application is built on the backend and the form on
  // the application, and destruction runs in reverse.
  HeadlessBackend backend;
  Application app{backend};
  Form form{app, "F", {300, 200}};
  std::vector<std::string> log;

  void SetUp() override { form.show(); }
  // The handlers keep the bare name pointer, so it must outlive the control; string literals do. A
  // test can replace a handler through the returned reference.
  Image& control(const char* name, Rect r) {
    Image& c = form.add<Image>(name, r);
    c.onClick = [this, name] { log.push_back(std::string(name) + ".click"); };
    c.onMouseDown = [this, name](MouseButton, Point p) {
      log.push_back(std::string(name) + ".down " + std::to_string(p.x) + "," + std::to_string(p.y));
    };
    c.onMouseMove = [this, name](Point p) {
      log.push_back(std::string(name) + ".move " + std::to_string(p.x) + "," + std::to_string(p.y));
    };
    return c;
  }
  // Takes a point relative to the form, adds the form's screen position, then dispatches until the
  // backend has no event left, so that the log can be checked straight after the call.
  void post(Event::Type t, int x, int y, MouseButton b = MouseButton::Left) {
    backend.postMouse(t, {form.position().x + x, form.position().y + y}, b);
    Event e;
    while (backend.waitEvent(e, 0)) app.dispatch(e);
  }
};

TEST_F(FormTest, FrontMostVisibleControlGetsTheMouse) {
  control("back", Rect::fromSize(0, 0, 100, 100));
  Image& front = control("front", Rect::fromSize(50, 50, 20, 20));
  post(Event::Type::MouseMove, 55, 56);
  front.setVisible(false);
  post(Event::Type::MouseMove, 55, 56);
  // Each control sees the point minus its own origin: 55,56 is 5,6 for the front box at 50,50 and
  // unchanged for the back box at 0,0.
  EXPECT_EQ(log, (std::vector<std::string>{"front.move 5,6", "back.move 55,56"}));
}

TEST_F(FormTest, PressCapturesTheMouseUntilRelease) {
  control("bar", Rect::fromSize(10, 10, 100, 3));
  control("other", Rect::fromSize(0, 50, 300, 100));
  post(Event::Type::MouseDown, 20, 11);
  // The bar starts at 10,10, so it sees 140,70. That is far outside its 100 x 3 pixels: a captured
  // position is not clamped to the control.
  post(Event::Type::MouseMove, 150, 80);  // over "other", still the bar's
  post(Event::Type::MouseUp, 150, 80);    // released outside: no click
  post(Event::Type::MouseMove, 150, 80);
  EXPECT_EQ(log, (std::vector<std::string>{"bar.down 10,1", "bar.move 140,70", "other.move 150,30"}));
}

TEST_F(FormTest, ReleaseWithoutAPressReachesTheControlButIsNoClick) {
  Image& btn = control("btn", Rect::fromSize(10, 10, 20, 20));
  btn.onMouseUp = [this](MouseButton, Point p) {
    log.push_back("btn.up " + std::to_string(p.x) + "," + std::to_string(p.y));
  };
  post(Event::Type::MouseUp, 15, 16);  // pressed somewhere else
  post(Event::Type::MouseUp, 200, 150);  // nothing under it
  EXPECT_EQ(log, (std::vector<std::string>{"btn.up 5,6"}));
}

TEST_F(FormTest, ClickNeedsALeftReleaseInsideTheControl) {
  control("btn", Rect::fromSize(10, 10, 20, 20));
  post(Event::Type::MouseDown, 15, 15, MouseButton::Right);
  post(Event::Type::MouseUp, 15, 15, MouseButton::Right);
  post(Event::Type::MouseDown, 15, 15);
  // One pixel away from the press: a click asks for the same control, not the same point. The
  // right button leaves only its press in the log.
  post(Event::Type::MouseUp, 16, 16);
  EXPECT_EQ(log, (std::vector<std::string>{"btn.down 5,5", "btn.down 5,5", "btn.click"}));
}

TEST_F(FormTest, CursorFollowsTheControlUnderThePointer) {
  form.cursor = 1;
  Image& hot = control("hot", Rect::fromSize(10, 10, 20, 20));
  hot.setCursor(2);
  control("plain", Rect::fromSize(100, 10, 20, 20));  // slot 0: the form's cursor
  post(Event::Type::MouseMove, 15, 15);
  EXPECT_EQ(backend.window(form.windowId())->cursor, 2);
  post(Event::Type::MouseMove, 105, 15);
  EXPECT_EQ(backend.window(form.windowId())->cursor, 1);
}

TEST_F(FormTest, CursorIsSetAgainAfterAnotherWindowChangedIt) {
  // The pointer's image is shared by all windows: a form must not skip setting its cursor
  // because it set the same one before another window changed it.
  form.cursor = 1;
  control("hot", Rect::fromSize(10, 10, 20, 20)).setCursor(2);
  Form other{app, "G", {100, 100}};
  other.centerOnFirstShow = false;
  other.cursor = 1;
  other.show();
  other.setPosition({form.position().x + 400, form.position().y});
  auto moveOver = [this](const Form& f, int x, int y) {
    backend.postMouse(Event::Type::MouseMove, {f.position().x + x, f.position().y + y});
    Event e;
    while (backend.waitEvent(e, 0)) app.dispatch(e);
  };
  moveOver(form, 15, 15);
  ASSERT_EQ(backend.shownCursor(), 2);
  moveOver(other, 50, 50);
  ASSERT_EQ(backend.shownCursor(), 1);
  moveOver(form, 16, 16);  // back over the hot control
  EXPECT_EQ(backend.shownCursor(), 2);
}

TEST_F(FormTest, ErrorBoxIsModalWhileTimersGoOn) {
  // Replaces the logging click handler. The exception leaves the handler during dispatch, and the
  // application turns it into the error box.
  control("btn", Rect::fromSize(10, 10, 20, 20)).onClick = [] {
    throw std::runtime_error("Cannot open file");
  };
  post(Event::Type::MouseDown, 15, 15);
  post(Event::Type::MouseUp, 15, 15);
  ASSERT_TRUE(app.errorBoxOpen());
  // The thrown text has no full stop; the box adds one.
  EXPECT_EQ(app.messagesShown().back().text, "Cannot open file.");
  // Drops the btn.down entry of the press that led to the error, so that an empty log below proves
  // the next press was blocked.
  log.clear();
  post(Event::Type::MouseDown, 15, 15);  // the main window takes no input meanwhile
  EXPECT_TRUE(log.empty());
  // That press gave the main window the focus (as a window manager would); the box takes it
  // back, so it cannot stay hidden behind the window it blocks.
  EXPECT_EQ(backend.focused(), app.errorBoxWindow());
  EXPECT_NE(app.errorBoxWindow(), 0u);
  post(Event::Type::MouseUp, 15, 15);
  app.dismissErrorBox();
  EXPECT_FALSE(app.errorBoxOpen());
}

TEST_F(FormTest, EscOrReturnClosesTheErrorBoxAndReachesNoOtherWindow) {
  control("btn", Rect::fromSize(10, 10, 20, 20)).onClick = [] {
    throw std::runtime_error("Cannot open file");
  };
  form.onKeyDown = [this](Key) { log.push_back("form.keydown"); };
  form.onKeyPress = [this](char32_t ch) { log.push_back("form.keypress " + std::to_string(ch)); };
  for (Key key : {Key::Escape, Key::Return}) {
    post(Event::Type::MouseDown, 15, 15);
    post(Event::Type::MouseUp, 15, 15);
    ASSERT_TRUE(app.errorBoxOpen());
    log.clear();
    backend.postKey(key);  // the key's press and its character
    Event e;
    while (backend.waitEvent(e, 0)) app.dispatch(e);
    EXPECT_FALSE(app.errorBoxOpen());
    EXPECT_TRUE(log.empty()) << log.front();
  }
}

TEST_F(FormTest, ShapeDecidesWhichWindowGetsThePointer) {
  control("body", Rect::fromSize(0, 0, 300, 200));
  // Keeps only the upper 100 rows, so y = 150 misses the window although the body control extends
  // there.
  form.setShape({Rect::fromSize(0, 0, 300, 100)});
  post(Event::Type::MouseMove, 50, 150);  // cut away: reaches whatever lies behind
  post(Event::Type::MouseMove, 50, 50);
  EXPECT_EQ(log, (std::vector<std::string>{"body.move 50,50"}));
}

}  // namespace
}  // namespace tk

namespace tk {
namespace {

TEST_F(FormTest, AnErrorInAMouseDownDoesNotLeaveTheMouseCaptured) {
  Image& bad = control("bad", Rect::fromSize(10, 10, 20, 20));
  bad.onMouseDown = [](MouseButton, Point) { throw std::runtime_error("Broken"); };
  control("good", Rect::fromSize(100, 10, 20, 20));
  post(Event::Type::MouseDown, 15, 15);
  post(Event::Type::MouseUp, 15, 15);  // taken by the error box
  ASSERT_TRUE(app.errorBoxOpen());
  app.dismissErrorBox();
  log.clear();
  // Were the mouse still captured by the first control, this press would go there instead and
  // throw again, which the message count at the end would show as well.
  post(Event::Type::MouseDown, 105, 15);
  post(Event::Type::MouseUp, 105, 15);
  EXPECT_EQ(log, (std::vector<std::string>{"good.down 5,5", "good.click"}));
  EXPECT_EQ(app.messagesShown().size(), 1u);
}

}  // namespace
}  // namespace tk

namespace tk {
namespace {

// Closing a window: what its hide handler puts off runs once the window in front has been
// repainted, and before the next event; a key still addressed to the closed window goes to
// the window in front.
TEST(AfterRepaint, RunsAfterTheRepaintAndBeforeTheNextEvent) {
  HeadlessBackend backend;
  Application app{backend};
  Form main{app, "Main", {100, 100}};
  Form viewer{app, "Viewer", {100, 100}};
  Image& box = main.add<Image>("box", Rect::fromSize(0, 0, 10, 10));
  std::vector<std::string> log;
  main.show();
  viewer.show();
  // Paints both windows before the handlers are set, so the green box can reach the main frame
  // only through a later repaint.
  app.updateForms();
  main.onKeyDown = [&](Key) { log.push_back("main.key"); };
  viewer.onKeyDown = [&](Key) { log.push_back("viewer.key"); };
  viewer.onHide = [&] {
    box.setPicture(Picture(Bitmap(10, 10, colors::green), PictureFormat::Bitmap));
    app.afterRepaint([&] {
      const Color shown = backend.window(main.windowId())->frame.pixel(0, 0);
      log.push_back(shown == colors::green ? "work after repaint" : "work before repaint");
    });
  };
  // Saved before hiding, because the key event below must carry the id the viewer had while it was
  // open.
  const WindowId closed = viewer.windowId();
  viewer.hide();
  EXPECT_TRUE(log.empty());
  Event key;
  key.type = Event::Type::KeyDown;
  key.window = closed;
  key.key = Key::Left;
  app.dispatch(key);
  EXPECT_EQ(log, (std::vector<std::string>{"work after repaint", "main.key"}));
}

}  // namespace
}  // namespace tk
