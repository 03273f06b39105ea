#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "toolkit/application.h"
#include "toolkit/headless/headless_backend.h"
#include "toolkit/timer.h"

namespace tk {
namespace {

class TimerTest : public testing::Test {
 protected:
  HeadlessBackend backend;
  Application app{backend};
  void advance(int ms) { advanceClock(app, backend, ms); }
};

TEST_F(TimerTest, TenMillisecondsGiveExactlyOneTick) {
  Timer t(app, "T", 10, true);
  int ticks = 0;
  t.onTimer = [&] { ++ticks; };
  advance(9);
  EXPECT_EQ(ticks, 0);
  advance(1);
  EXPECT_EQ(ticks, 1);
  advance(1000);
  EXPECT_EQ(ticks, 101);
}

TEST_F(TimerTest, EnablingAnEnabledTimerDoesNotRestartItsInterval) {
  Timer t(app, "T", 100, true);
  int ticks = 0;
  t.onTimer = [&] { ++ticks; };
  advance(60);
  t.setEnabled(true);
  advance(40);
  EXPECT_EQ(ticks, 1);
}

TEST_F(TimerTest, SwitchingAStoppedTimerOnStartsItsIntervalThen) {
  Timer t(app, "T", 100, false);
  int ticks = 0;
  t.onTimer = [&] { ++ticks; };
  advance(250);
  t.setEnabled(true);
  advance(99);
  EXPECT_EQ(ticks, 0);
  advance(1);
  EXPECT_EQ(ticks, 1);
}

TEST_F(TimerTest, AStallSkipsMissedTicksInsteadOfABurst) {
  Timer t(app, "T", 10, true);
  int ticks = 0;
  t.onTimer = [&] { ++ticks; };
  backend.setNow(1000);  // the loop was blocked for a second
  app.fireDueTimers();
  app.fireDueTimers();
  EXPECT_EQ(ticks, 1);
  EXPECT_GT(t.nextDue(), 1000);
}

// After a stall every timer is due in one pass: they fire by due time, equal times in the
// order the timers were made.
TEST_F(TimerTest, TimersDueInOnePassFireByDueTimeThenByCreation) {
  std::vector<std::string> fired;
  Timer a(app, "A", 30, true), b(app, "B", 10, true), c(app, "C", 10, true), d(app, "D", 20, true);
  for (Timer* t : {&a, &b, &c, &d}) t->onTimer = [&fired, t] { fired.push_back(t->name()); };
  backend.setNow(1000);
  app.fireDueTimers();
  EXPECT_EQ(fired, (std::vector<std::string>{"B", "C", "D", "A"}));
}

TEST_F(TimerTest, AHandlerSwitchingAnotherTimerOffStopsItsDueTick) {
  Timer a(app, "A", 100, true), b(app, "B", 100, true);
  int bTicks = 0;
  a.onTimer = [&] { b.setEnabled(false); };
  b.onTimer = [&] { ++bTicks; };
  advance(100);
  EXPECT_EQ(bTicks, 0);
}

TEST_F(TimerTest, AnErrorInATimerHandlerGoesToTheErrorBoxAndTicksGoOn) {
  app.setTitle("[Title]");
  Timer t(app, "T", 10, true);
  int ticks = 0;
  t.onTimer = [&] {
    if (++ticks == 1) throw std::runtime_error("Broken frame");
  };
  advance(30);
  EXPECT_EQ(ticks, 3);
  ASSERT_EQ(app.messagesShown().size(), 1u);
  EXPECT_EQ(app.messagesShown()[0].caption, "[Title]");
  EXPECT_EQ(app.messagesShown()[0].text, "Broken frame.");
}

TEST(ErrorText, AddsAFullStopOnlyAfterCharactersSortingAfterIt) {
  const std::pair<std::string, std::string> cases[] = {
      {"No such file", "No such file."}, {"Done.", "Done."},   {"Really!", "Really!"},
      {"Value (5)", "Value (5)"},        {"Size 3", "Size 3."}, {"", ""},
      {"Ends in -", "Ends in -"},        {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9."}};
  for (const auto& [in, out] : cases) EXPECT_EQ(Application::errorText(in), out) << in;
}

}  // namespace
}  // namespace tk

namespace tk {
namespace {

TEST_F(TimerTest, AnErrorRepeatingEveryTickShowsOneBox) {
  Timer t(app, "T", 10, true);
  int ticks = 0;
  t.onTimer = [&] {
    ++ticks;
    throw std::runtime_error("Can only modify an image if it contains a bitmap");
  };
  advance(1000);
  EXPECT_EQ(ticks, 100);
  EXPECT_EQ(app.messagesShown().size(), 1u);
  app.dismissErrorBox();
  EXPECT_FALSE(app.errorBoxOpen());
  advance(10);
  EXPECT_EQ(app.messagesShown().size(), 2u);  // a new box once the first was closed
}

// A backend on a real clock lets a timer ride along with one that fires anyway.
class SlackBackend : public HeadlessBackend {
 public:
  bool timerSlackAllowed() const override { return true; }
};

// When a slow ticker and a 10 ms animation run together, the ticker's ticks come with the
// animation's passes (never later than due, at most a tenth of its interval early), none is
// lost or doubled, and they keep their phase; on the virtual clock every tick stays where it
// falls.
TEST(TimerSlack, ASlowTimerFiresWithAFastOneAndKeepsItsPhase) {
  for (const bool slack : {false, true}) {
    SCOPED_TRACE(slack ? "slack allowed" : "no slack");
    SlackBackend slackBackend;
    HeadlessBackend plainBackend;
    HeadlessBackend& backend = slack ? slackBackend : plainBackend;
    Application app{backend};
    Timer fast(app, "Fast", 10, true);
    backend.setNow(5);
    Timer slow(app, "Slow", 100, true);  // due at 105, 205, ...
    std::vector<int64_t> fastAt, slowAt;
    fast.onTimer = [&] { fastAt.push_back(backend.nowMs()); };
    slow.onTimer = [&] { slowAt.push_back(backend.nowMs()); };
    advanceClock(app, backend, 1000);
    ASSERT_EQ(slowAt.size(), 10u);
    for (size_t i = 0; i < slowAt.size(); ++i) {
      const int64_t due = 105 + 100 * int64_t(i);
      if (slack) {
        EXPECT_LE(slowAt[i], due);
        EXPECT_GE(slowAt[i], due - 10);
        EXPECT_NE(std::find(fastAt.begin(), fastAt.end(), slowAt[i]), fastAt.end())
            << "a tick of its own at " << slowAt[i];
      } else {
        EXPECT_EQ(slowAt[i], due);
      }
    }
    EXPECT_EQ(fastAt.size(), 100u);
  }
}

}  // namespace
}  // namespace tk
