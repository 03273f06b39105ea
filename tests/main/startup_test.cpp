/*
 * Checks what the program looks like right after starting, what showing its form sets going, and
 * which actions end it. Each test calls start() before it touches the form through f(), then
 * drives the form directly and reads the outcome from the form, app, backend or engine. Starting
 * and showing are separate steps, and some timers run only after the second.
 */
#include <gtest/gtest.h>

#include "main/cursor_slots.h"
#include "program_fixture.h"

namespace artpack {
namespace {

using testing_support::ProgramFixture;

class StartUp : public ProgramFixture {};

TEST_F(StartUp, ControlTableAndTimers) {
  start({"zq_main.xm"});
  EXPECT_EQ(app.title(), "[KRYLA Artpack #2]");
  EXPECT_EQ(f().clientSize(), (tk::Size{800, 599}));
  const std::tuple<const char*, tk::Rect, int, bool> expected[] = {
      {"btnstop", tk::Rect::fromSize(709, 236, 10, 14), kCursorOn, true},
      {"btnplayh", tk::Rect::fromSize(688, 236, 11, 15), kCursorOn, false},
      {"imgbox", tk::Rect::fromSize(157, 200, 466, 273), kCursorOff, true},
      {"files", tk::Rect::fromSize(640, 116, 133, 88), kCursorOn, true},
      {"s3", tk::Rect::fromSize(78, 506, 7, 12), kCursorOff, true}};
  for (const auto& [name, bounds, cursor, visible] : expected) {
    const tk::Control* c = f().find(name);
    // Stops the test on a missing control, because the checks below dereference the pointer.
    ASSERT_NE(c, nullptr) << name;
    EXPECT_EQ(c->bounds(), bounds) << name;
    EXPECT_EQ(c->cursor(), cursor) << name;
    EXPECT_EQ(c->visible(), visible) << name;
  }
  // The list box lies above every other control.
  EXPECT_EQ(f().controlAt({700, 150}), f().files);
  EXPECT_EQ(f().files->items(), (std::vector<std::string>{"- Select Category -"}));
  using enum TimerId;
  const std::tuple<TimerId, const char*, int, bool> timers[] = {
      {Timer1, "Timer1", 200, false}, {Timer2, "Timer2", 10, false},
      {Timer3, "Timer3", 10, false},  {Timer4, "Timer4", 100, false},
      {Timer5, "Timer5", 1000, true}, {Timer6, "Timer6", 100, true},
      {Timer7, "Timer7", 100, false}, {Timer8, "Timer8", 1000, true},
      {Timer9, "Timer9", 100, false}, {Timer10, "Timer10", 1000, true}};
  for (const auto& [id, name, interval, enabled] : timers) {
    EXPECT_EQ(f().Timer(id).name(), name);
    EXPECT_EQ(f().Timer(id).interval(), interval) << name;
    EXPECT_EQ(f().Timer(id).enabled(), enabled) << name;
  }
  f().show();
  // These three are off in the table above and show() switches them on, so the table has to be
  // checked first.
  for (TimerId id : {Timer1, Timer2, Timer3})
    EXPECT_TRUE(f().Timer(id).enabled()) << f().Timer(id).name();
  // The preview is black from the start.
  f().update();
  // The point lies 200 right of and 100 below imgbox's corner at 157, 200, inside its 466 x 273
  // area.
  EXPECT_EQ(f().frame().pixel(157 + 200, 200 + 100), tk::colors::black);
}

TEST_F(StartUp, EscEndsTheProgramAndTheEngineIsReleased) {
  start({});
  f().FormKeyPress('a');
  EXPECT_FALSE(app.terminated());
  // 27 is the character code of Esc.
  f().FormKeyPress(27);
  EXPECT_TRUE(app.terminated());
  // Destroys the program while the engine's call log stays readable, so the last call of the
  // shutdown can be checked.
  program.reset();
  EXPECT_EQ(engine.calls.back(), "Free");
}

TEST_F(StartUp, TheCloseSpotEndsTheProgram) {
  start({});
  f().show();
  f().mini->click();  // the minimise mark beside it does not end anything
  EXPECT_FALSE(app.terminated());
  f().shutd->click();
  EXPECT_TRUE(app.terminated());
}

TEST_F(StartUp, MinimiseKeepsEverythingRunning) {
  start({"zq_main.xm"});
  f().show();
  f().miniClick();
  EXPECT_TRUE(backend.window(f().windowId())->minimized);
  // show() switched this timer on, so a minimise that stopped it would be noticed here.
  EXPECT_TRUE(f().Timer(TimerId::Timer2).enabled());
  EXPECT_FALSE(app.terminated());
}

}  // namespace
}  // namespace artpack
