// The keeper's rules on a scripted device and a virtual clock: when it tries to open, when it
// looks at an open device, and what it does with a lost one.
#include <gtest/gtest.h>

#include <vector>

#include "audio/device_keeper.h"
#include "audio/fade_in.h"
#include "audio/retry_schedule.h"

using namespace audio;
using Outcome = DeviceKeeper::Outcome;

namespace {

// The test scripts the device through `answers` and `gone` and reads the keeper's calls from the
// counters. Set `now` before a step whose opening time matters, since open() logs that field and
// not the time passed to step().
class ScriptedDevice : public DeviceKeeper::Device {
 public:
  bool open() override {
    // Logged before the answer is decided, so failed tries are recorded too.
    opens.push_back(now);
    if (!answers) return false;
    isOpen = true;
    return true;
  }
  void close() override {
    ++closes;
    isOpen = false;
  }
  bool lost() override {
    ++looks;
    return gone;
  }
  int64_t now = 0;
  bool answers = true;
  bool gone = false;
  bool isOpen = false;
  std::vector<int64_t> opens;
  int closes = 0;
  int looks = 0;
};

// Runs the keeper at every due time up to `until` ms.
void runUntil(DeviceKeeper& k, ScriptedDevice& d, int64_t until) {
  // The bound is inclusive. A step that finds the device lost leaves the due time where it was, so
  // the next pass tries to open at the same moment.
  while (k.nextDueMs() <= until) {
    d.now = k.nextDueMs();
    k.step(d.now);
  }
}

// The delay grows with the failures up to 1000 ms; once the outage has lasted 30000 ms it is 5000
// ms, even after only two failures.
TEST(RetrySchedule, SoonAtFirstThenSeldom) {
  struct Case {
    const char* what;
    int failures;
    int64_t outageMs;
    int64_t delayMs;
  };
  for (const Case c : {Case{"first failure", 1, 0, 250}, Case{"second", 2, 250, 500},
                       Case{"third", 3, 750, 1000}, Case{"tenth", 10, 8000, 1000},
                       Case{"just before the long outage", 30, 29999, 1000},
                       Case{"a long outage", 31, 30000, 5000},
                       Case{"a long outage, whatever the count", 2, 60000, 5000}})
    EXPECT_EQ(retryDelayMs(c.failures, c.outageMs), c.delayMs) << c.what;
}

TEST(DeviceKeeper, TriesOnTheScheduleUntilADeviceAnswers) {
  ScriptedDevice d;
  d.answers = false;
  DeviceKeeper k(d);
  EXPECT_EQ(k.step(0), Outcome::OpenFailed) << "the first step tries at once";
  runUntil(k, d, 40000);
  // 0, +250, +500, then every second until 30 s into the outage, then every 5 s.
  std::vector<int64_t> expected = {0, 250, 750};
  // The third failure, at 750, gives 1750 and then one try a second. At 29750 the outage is still
  // under 30 s, so 30750 follows; from there the wait is 5 s, which gives 35750, and 40750 falls
  // past the end of the run.
  for (int64_t t = 1750; t < 31000; t += 1000) expected.push_back(t);
  for (int64_t t = 35750; t <= 40000; t += 5000) expected.push_back(t);
  EXPECT_EQ(d.opens, expected);
  EXPECT_FALSE(k.hasDevice());
  EXPECT_EQ(d.closes, 0) << "nothing was open to close";
  d.answers = true;
  d.now = k.nextDueMs();
  EXPECT_EQ(k.step(d.now - 1), Outcome::None) << "a step before its time does nothing";
  EXPECT_EQ(k.step(d.now), Outcome::Opened);
  EXPECT_TRUE(k.hasDevice());
  EXPECT_EQ(k.nextDueMs(), d.now + DeviceKeeper::kWatchMs);
}

TEST(DeviceKeeper, ALostDeviceIsClosedAndAnotherTriedAtOnce) {
  ScriptedDevice d;
  DeviceKeeper k(d);
  ASSERT_EQ(k.step(0), Outcome::Opened);
  runUntil(k, d, 1000);
  // Opened at 0, the device is looked at at 250, 500, 750 and 1000.
  EXPECT_EQ(d.looks, 4) << "looked at every 250 ms";
  EXPECT_EQ(d.opens.size(), 1u) << "a device that plays is left alone";
  d.gone = true;
  d.answers = false;  // the server is not back yet
  d.now = 1250;
  EXPECT_EQ(k.step(1250), Outcome::Lost);
  EXPECT_EQ(d.closes, 1);
  EXPECT_FALSE(k.hasDevice());
  // Losing the device and trying the next one are two separate steps, both due at 1250.
  EXPECT_EQ(k.nextDueMs(), 1250);
  EXPECT_EQ(k.step(1250), Outcome::OpenFailed);
  d.gone = false;
  d.answers = true;
  runUntil(k, d, 3000);
  // The failure at 1250 counts as the first of a new outage, so the next try comes 250 ms later,
  // at 1500, and succeeds.
  EXPECT_EQ(d.opens, (std::vector<int64_t>{0, 1250, 1500}))
      << "the outage's schedule starts over at the loss";
  EXPECT_TRUE(k.hasDevice());
  EXPECT_EQ(d.closes, 1);
}

TEST(DeviceKeeper, AReportedRemovalIsLookedAtBeforeTheRound) {
  ScriptedDevice d;
  DeviceKeeper k(d);
  ASSERT_EQ(k.step(0), Outcome::Opened);
  d.gone = true;
  EXPECT_EQ(k.step(10), Outcome::None) << "not due yet";
  // Brings the look planned for 250 forward, so the same step at 10 now finds the loss.
  k.lookNow();
  EXPECT_EQ(k.step(10), Outcome::Lost);
  // With no device open, a removal does not hurry the next try.
  d.answers = false;
  EXPECT_EQ(k.step(10), Outcome::OpenFailed);
  k.lookNow();
  EXPECT_EQ(k.step(20), Outcome::None);
  // The failed try at 10 set the next one to 10 + 250 = 260, and lookNow() left that time alone.
  EXPECT_EQ(k.nextDueMs(), 260);
}

TEST(DeviceKeeper, ShutDownClosesOnlyAnOpenDevice) {
  ScriptedDevice d;
  d.answers = false;
  DeviceKeeper k(d);
  k.step(0);
  k.shutDown();
  EXPECT_EQ(d.closes, 0);
  d.answers = true;
  // shutDown() does not retire the keeper: its next due step still opens the device. `now` stays 0
  // here, which does no harm as this test does not read `opens`.
  k.step(k.nextDueMs());
  ASSERT_TRUE(d.isOpen);
  k.shutDown();
  EXPECT_EQ(d.closes, 1);
  EXPECT_FALSE(k.hasDevice());
}

// Each case fades the same 1024 frames, split differently, so the ramp has to carry its place from
// one apply() to the next. Samples are interleaved stereo: frame i lies at 2 * i and 2 * i + 1.
TEST(FadeIn, RampsOverFiveMillisecondsAcrossBlocks) {
  struct Case {
    const char* what;
    std::vector<int> blocks;  // frames handed over per call
  };
  for (const Case& c : {Case{"one block", {1024}}, Case{"small blocks", {100, 100, 100, 724}},
                        Case{"a frame at a time first", {1, 1, 1022}}}) {
    FadeIn fade;
    std::vector<float> untouched(2 * 16, 0.5f);
    fade.apply(untouched.data(), 16);
    EXPECT_EQ(untouched, std::vector<float>(2 * 16, 0.5f)) << c.what << ": faded unasked";
    fade.restart();
    // With a constant input of 1.0 each output sample is the gain itself: 0 at the first frame,
    // still below 1 at frame kFadeFrames - 1 and exactly 1 from kFadeFrames on.
    std::vector<float> all(2 * 1024, 1.0f);
    int at = 0;
    for (int n : c.blocks) {
      fade.apply(all.data() + 2 * at, n);
      at += n;
    }
    EXPECT_FALSE(fade.running()) << c.what;
    EXPECT_EQ(all[0], 0.0f) << c.what;
    for (int i = 1; i < kFadeFrames; ++i) {
      ASSERT_GT(all[2 * i], all[2 * i - 2]) << c.what << ": not rising at frame " << i;
      ASSERT_EQ(all[2 * i], all[2 * i + 1]) << c.what << ": channels differ at " << i;
    }
    EXPECT_LT(all[2 * (kFadeFrames - 1)], 1.0f) << c.what;
    for (int i = kFadeFrames; i < 1024; ++i) ASSERT_EQ(all[2 * i], 1.0f) << c.what << " at " << i;
  }
}

}  // namespace
