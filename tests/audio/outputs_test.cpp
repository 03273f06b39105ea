// The two outputs: the headless clock's frame arithmetic and WAV capture, and the SDL device
// opened through SDL's dummy and disk drivers (no sound card needed), also late.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "audio/audio_output_headless.h"
#include "audio/audio_output_sdl.h"
#include "environment.h"
#include "fixtures.h"

using namespace audio;
using namespace audio_test;

namespace {

// Counts frames and remembers a ramp so the order of frames can be checked.
class CountingSource : public RenderSource {
 public:
  void render(float* out, int frames) noexcept override {
    for (int i = 0; i < frames; ++i, ++total) {
      out[2 * i] = float(total % 1000) / 1000.0f;
      out[2 * i + 1] = -out[2 * i];
    }
  }
  int64_t total = 0;
};

TEST(HeadlessOutput, RendersExactlyTheFramesTheClockCovers) {
  HeadlessAudioOutput out;
  CountingSource src;
  ASSERT_TRUE(out.open(src));
  EXPECT_EQ(out.latencyFrames(), 0);
  // ms -> total frames: floor(ms * 44100 / 1000); the clock never renders backwards.
  struct Step { int64_t ms; int64_t frames; };
  for (const Step s : {Step{10, 441}, Step{15, 661}, Step{15, 661}, Step{1000, 44100},
                       Step{999, 44100}, Step{1001, 44144}, Step{60000, 2646000}}) {
    out.advanceTo(s.ms);
    EXPECT_EQ(src.total, s.frames) << "at " << s.ms << " ms";
    EXPECT_EQ(out.clockFrames(), s.frames);
  }
}

TEST(HeadlessOutput, ClockRunsOnWhileClosedWithoutABacklog) {
  HeadlessAudioOutput out;
  CountingSource src;
  out.advanceTo(5000);
  ASSERT_TRUE(out.open(src));
  out.advanceTo(5010);
  EXPECT_EQ(src.total, 441);
  out.close();
  out.advanceTo(6000);
  EXPECT_EQ(src.total, 441);
}

TEST(HeadlessOutput, CapturesWhatItRendersToAWavFile) {
  TempDir dir;
  HeadlessAudioOutput out;
  CountingSource src;
  ASSERT_TRUE(out.open(src));
  ASSERT_TRUE(out.captureTo(dir.file("cap.wav")));
  out.advanceTo(100);
  const Bytes wav = readFile(dir.file("cap.wav"));
  ASSERT_EQ(wav.size(), 44u + 4410 * 4);
  const auto le = [&](size_t at, int n) {
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | wav[at + i];
    return v;
  };
  EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
  EXPECT_EQ(le(4, 4), 36u + 4410 * 4);
  EXPECT_EQ(le(22, 2), 2u);       // channels
  EXPECT_EQ(le(24, 4), 44100u);   // rate
  EXPECT_EQ(le(34, 2), 16u);      // bits
  EXPECT_EQ(le(40, 4), 4410u * 4);
  for (int frame : {0, 1, 999, 1500, 4409}) {
    const auto left = int16_t(le(44 + frame * 4, 2));
    const auto right = int16_t(le(46 + frame * 4, 2));
    EXPECT_EQ(left, std::lrint(float(frame % 1000) / 1000.0f * 32767.0f)) << frame;
    EXPECT_EQ(right, -left) << frame;
  }
}

class SdlOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    saved_ = old ? old : "";
    hadDriver_ = old != nullptr;
  }
  void TearDown() override {
    if (hadDriver_) artpack::testing_support::setEnv("SDL_AUDIODRIVER", saved_.c_str());
    else artpack::testing_support::unsetEnv("SDL_AUDIODRIVER");
  }

 private:
  std::string saved_;
  bool hadDriver_ = false;
};

// Waits (a few seconds at most) until `done` holds; a device's thread runs in real time.
template <class F>
bool eventually(F done) {
  for (int i = 0; i < 500 && !done(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return done();
}

TEST_F(SdlOutput, OpensRendersAndClosesADevice) {
  artpack::testing_support::setEnv("SDL_AUDIODRIVER", "dummy");
  SdlAudioOutput out;
  CountingSource src;
  ASSERT_TRUE(out.open(src));
  EXPECT_TRUE(out.isOpen());
  const uint32_t id = out.deviceId();
  EXPECT_NE(id, 0u) << "the first try is made before open() returns";
  const auto rendered = [&] {
    OutputLock lock(out);
    return src.total;
  };
  EXPECT_TRUE(eventually([&] { return rendered() > 0; })) << "the device never pulled a frame";
  const int64_t latency = out.latencyFrames();
  EXPECT_GE(latency, 0);
  EXPECT_LE(latency, 2 * SdlAudioOutput::kBufferFrames);
  // A removal reported for a device that still plays, or for another one, changes nothing.
  out.deviceRemoved(id);
  out.deviceRemoved(id + 1);
  const int64_t before = rendered();
  EXPECT_TRUE(eventually([&] { return rendered() > before + 4 * SdlAudioOutput::kBufferFrames; }));
  EXPECT_EQ(out.deviceId(), id);
  out.close();
  EXPECT_FALSE(out.isOpen());
  EXPECT_EQ(out.deviceId(), 0u);
  EXPECT_EQ(out.latencyFrames(), 0);
  const int64_t closedAt = src.total;
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(src.total, closedAt) << "rendered after close";
}

// A device that cannot open at start-up (SDL's disk driver into a folder not made yet) is
// tried again until it opens: the engine runs meanwhile, and what was started then plays.
TEST_F(SdlOutput, AMissingDeviceIsTriedAgainUntilItOpens) {
  artpack::testing_support::setEnv("SDL_AUDIODRIVER", "disk");
  TempDir dir;
  const std::string folder = dir.file("later");
  const std::string raw = folder + "/device.raw";
  artpack::testing_support::setEnv("SDL_DISKAUDIOFILE", raw.c_str());
  writeFile(dir.file("t.mod"), makeModFile("later"));
  auto output = std::make_unique<SdlAudioOutput>();
  SdlAudioOutput* out = output.get();
  auto engine = makeEngine(std::move(output));
  testing::internal::CaptureStderr();
  ASSERT_TRUE(engine->BASS_Init(1, 44100, 0)) << "the engine must run without a device yet";
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("until one answers"), std::string::npos) << said;
  EXPECT_EQ(out->deviceId(), 0u);
  const Handle h = engine->BASS_MusicLoad(dir.file("t.mod"), kLoop);
  ASSERT_NE(h, 0u);
  ASSERT_TRUE(engine->BASS_ChannelPlay(h, false));
  ASSERT_TRUE(std::filesystem::create_directory(folder));
  EXPECT_TRUE(eventually([&] { return out->deviceId() != 0; })) << "never tried again";
  EXPECT_TRUE(eventually([&] { return std::filesystem::exists(raw) &&
                                      std::filesystem::file_size(raw) > 44100 * 8 / 2; }))
      << "not half a second of music reached the device";
  engine->BASS_Free();
  artpack::testing_support::unsetEnv("SDL_DISKAUDIOFILE");
  const Bytes bytes = readFile(raw);
  std::vector<float> samples(bytes.size() / sizeof(float));
  std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
  ASSERT_GT(samples.size(), size_t(44100));
  EXPECT_GT(rms(samples), 0.05) << "the music started before the device did not reach it";
}

TEST_F(SdlOutput, EngineRunsOnTheDevice) {
  artpack::testing_support::setEnv("SDL_AUDIODRIVER", "dummy");
  TempDir dir;
  writeFile(dir.file("t.mod"), makeModFile("on a device"));
  auto engine = makeEngine(std::make_unique<SdlAudioOutput>());
  ASSERT_TRUE(engine->BASS_Init(1, 44100, 0));
  const Handle h = engine->BASS_MusicLoad(dir.file("t.mod"), kLoop);
  ASSERT_NE(h, 0u);
  EXPECT_EQ(engine->BASS_MusicGetName(h), "on a device");
  EXPECT_TRUE(engine->BASS_ChannelPlay(h, false));
  EXPECT_EQ(engine->BASS_ChannelIsActive(h), 1);
  float frame[512];
  EXPECT_EQ(engine->BASS_ChannelGetData(h, frame, kFft1024), 2048);
  engine->BASS_Free();
  EXPECT_EQ(engine->BASS_ChannelIsActive(h), 0);
}

// SDL's disk driver plays into a file in real time: what the audio thread hands the device
// must be the music, in the format we asked for, and the spectrum must follow it.
TEST_F(SdlOutput, TheDeviceGetsTheMusic) {
  artpack::testing_support::setEnv("SDL_AUDIODRIVER", "disk");
  TempDir dir;
  const std::string raw = dir.file("device.raw");
  artpack::testing_support::setEnv("SDL_DISKAUDIOFILE", raw.c_str());
  writeFile(dir.file("t.mod"), makeModFile("to the device"));
  auto engine = makeEngine(std::make_unique<SdlAudioOutput>());
  ASSERT_TRUE(engine->BASS_Init(1, 44100, 0)) << "SDL's disk audio driver did not open";
  const Handle h = engine->BASS_MusicLoad(dir.file("t.mod"), kLoop);
  ASSERT_NE(h, 0u);
  ASSERT_TRUE(engine->BASS_ChannelPlay(h, false));
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  float spectrum[512] = {};
  ASSERT_EQ(engine->BASS_ChannelGetData(h, spectrum, kFft1024), 2048);
  EXPECT_GT(*std::max_element(std::begin(spectrum), std::end(spectrum)), 0.05f);
  engine->BASS_Free();
  artpack::testing_support::unsetEnv("SDL_DISKAUDIOFILE");

  const Bytes bytes = readFile(raw);
  std::vector<float> samples(bytes.size() / sizeof(float));
  std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
  ASSERT_GT(samples.size(), size_t(2 * 44100 / 4)) << "less than a quarter second reached the device";
  for (float v : samples) ASSERT_TRUE(std::isfinite(v) && std::fabs(v) <= 1.0f);
  EXPECT_GT(rms(samples), 0.05);
}

TEST_F(SdlOutput, WithoutADeviceInitFailsAndTheEngineStaysSilent) {
  artpack::testing_support::setEnv("SDL_AUDIODRIVER", "no_such_driver");
  TempDir dir;
  writeFile(dir.file("t.mod"), makeModFile("t"));
  auto engine = makeEngine(std::make_unique<SdlAudioOutput>());
  EXPECT_FALSE(engine->BASS_Init(1, 44100, 0));
  EXPECT_EQ(engine->BASS_MusicLoad(dir.file("t.mod"), kLoop), 0u);
  EXPECT_EQ(engine->BASS_ChannelIsActive(1), 0);
  engine->BASS_Free();
}

// Without a sound device the program says once, on stderr, that music is off and why, in one
// line of its own: no audio driver of that name at all (open fails: none can ever come), a
// driver whose device cannot open yet (the disk driver into a folder that does not exist:
// open succeeds, and the output goes on trying), and ALSA with no device configured (an empty
// configuration: ALSA itself would add a line of its own at every try).
TEST_F(SdlOutput, NoDeviceIsReportedOnceWithItsReasonInOneLine) {
  struct Case {
    const char* driver;
    const char* diskFile;
    const char* reason;  // a word of the message's reason
    bool opens;
  };
  const std::string emptyAlsaConfig = testing::TempDir() + "artpack-empty-alsa.conf";
  { std::ofstream(emptyAlsaConfig).flush(); }
  artpack::testing_support::setEnv("ALSA_CONFIG_PATH", emptyAlsaConfig.c_str());
  std::vector<Case> cases = {Case{"no_such_driver", nullptr, "no_such_driver", false},
                             Case{"disk", "/nonexistent-folder/out.raw", "nonexistent", true}};
#ifndef _WIN32
  cases.push_back(Case{"alsa", nullptr, "ALSA", true});  // Linux's own sound system
#endif
  for (const Case& c : cases) {
    artpack::testing_support::setEnv("SDL_AUDIODRIVER", c.driver);
    if (c.diskFile) artpack::testing_support::setEnv("SDL_DISKAUDIOFILE", c.diskFile);
    SdlAudioOutput out;
    CountingSource src;
    testing::internal::CaptureStderr();
    const bool first = out.open(src), second = out.open(src);
    out.close();
    const std::string said = testing::internal::GetCapturedStderr();
    artpack::testing_support::unsetEnv("SDL_DISKAUDIOFILE");
    EXPECT_EQ(first, c.opens) << c.driver;
    EXPECT_EQ(second, c.opens) << c.driver;
    EXPECT_EQ(src.total, 0) << c.driver << ": rendered without a device";
    ASSERT_FALSE(said.empty()) << c.driver << ": nothing said";
    const std::string line = "kryla-artpack: no sound device could be opened";
    EXPECT_EQ(said.rfind(line, 0), 0u) << c.driver << ": " << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << c.driver << ": " << said;
    EXPECT_EQ(said.back(), '\n') << c.driver << ": " << said;
    EXPECT_NE(said.find("music is off"), std::string::npos) << said;
    EXPECT_NE(said.find(c.reason), std::string::npos) << c.driver << ": " << said;
  }
  artpack::testing_support::unsetEnv("ALSA_CONFIG_PATH");
}

}  // namespace
