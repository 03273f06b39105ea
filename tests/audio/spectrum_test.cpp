// The FFT data: scaling and bins of the transform, and that the engine shows what is heard.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "audio/audio_output.h"
#include "audio/spectrum_fft.h"
#include "fixtures.h"

using namespace audio;
using namespace audio_test;

namespace {

// About 43.07 Hz. Multiplying a bin number by it gives the frequency of a tone centred there, so
// bin 23 is about 990.5 Hz.
constexpr double kBinHz = 44100.0 / 1024;

// Fills exactly one transform's input, 1024 mono samples. The 0.3 radian phase keeps the wave from
// starting at a zero crossing.
std::vector<float> sine(double hz, double amplitude) {
  std::vector<float> s(1024);
  for (int i = 0; i < 1024; ++i)
    s[i] = float(amplitude * std::sin(2 * std::numbers::pi * hz * i / 44100.0 + 0.3));
  return s;
}

TEST(SpectrumFft, SineLandsInItsBinScaledToItsAmplitude) {
  // A fractional bin puts the tone between two bin centres; minRatio is the smallest share of the
  // amplitude the strongest bin may then show.
  struct Case { double bin; double amplitude; double minRatio; };
  // Between two bin centres the Hann window loses up to 15 %.
  for (const Case c : {Case{23, 1.0, 0.99}, Case{5, 0.5, 0.99}, Case{69, 0.1, 0.99},
                       Case{200, 1.0, 0.99}, Case{23.5, 1.0, 0.84}, Case{40.25, 0.8, 0.93}}) {
    SpectrumFft fft;
    float mags[512];
    fft.compute(sine(c.bin * kBinHz, c.amplitude).data(), mags);
    // For a whole bin the 0.5 tolerance admits only that bin, while 23.5 accepts either 23 or 24.
    EXPECT_NEAR(peakBin(mags, 512), c.bin, 0.5) << "bin " << c.bin;
    // A tone between centres splits over two neighbours, so the larger one is judged: for 23.5
    // that is bin 23 or 24.
    const double top = std::max(mags[int(c.bin)], mags[int(c.bin) + 1]);
    EXPECT_LE(top, c.amplitude * 1.01) << "bin " << c.bin;
    EXPECT_GE(top, c.amplitude * c.minRatio) << "bin " << c.bin;
    // Far from the tone the window leaves next to nothing.
    EXPECT_LT(mags[(int(c.bin) + 100) % 512], 1e-3 * c.amplitude) << "bin " << c.bin;
  }
}

TEST(SpectrumFft, ConstantGoesToBinZeroAndSilenceToNothing) {
  SpectrumFft fft;
  float mags[512];
  const std::vector<float> dc(1024, 0.25f);
  fft.compute(dc.data(), mags);
  // Bin 0 must read the constant itself, just as a sine's bin reads its amplitude. The Hann window
  // spreads a constant into bin 1, which is why the next check looks further out, at bin 3.
  EXPECT_NEAR(mags[0], 0.25, 1e-4);
  EXPECT_LT(mags[3], 1e-5);
  const std::vector<float> silence(1024, 0.0f);
  fft.compute(silence.data(), mags);
  for (float m : mags) ASSERT_EQ(m, 0.0f);
}

// An MP3 of a 1 kHz sine at several sample rates: whatever the file's rate, the engine plays
// it at 44100 Hz and the tone stays in its bin (23.2 at 43 Hz a bin).
TEST(EngineSpectrum, SineStreamPeaksInItsBinNearItsAmplitude) {
  if (!lameAvailable()) GTEST_SKIP() << "lame is not installed";
  struct Case { int rate; int channels; };
  for (const Case c : {Case{44100, 2}, Case{48000, 2}, Case{22050, 1}, Case{32000, 1}}) {
    TempDir dir;
    const std::string mp3 = makeSineMp3(dir, "sine", c.rate, c.channels, 1.0, 1000.0, 0.8);
    ASSERT_FALSE(mp3.empty());
    Rig rig;
    AudioEngine& e = rig.engine();
    const Handle h = e.BASS_StreamCreateFile(mp3, kLoop);
    ASSERT_NE(h, 0u) << c.rate;
    e.BASS_ChannelPlay(h, true);
    // 400 ms is 17640 frames, far more than the 1024 analysed, so the window holds steady tone. It
    // also stays short of the end of the one-second file, where the loop seam would disturb the
    // spectrum.
    rig.advance(400);
    float frame[513];
    // A guard value behind the 512 bins; the returned 2048 is the byte size of 512 floats.
    frame[512] = 7.0f;
    ASSERT_EQ(e.BASS_ChannelGetData(h, frame, kFft1024), 2048);
    EXPECT_EQ(frame[512], 7.0f) << "wrote past the 512 values";
    EXPECT_EQ(peakBin(frame, 512), 23) << c.rate;
    // The tone sits about 0.2 bin off centre, which costs the Hann window around 3 %; the rest of
    // the tolerance leaves room for MP3 coding and resampling.
    EXPECT_NEAR(frame[23], 0.8, 0.12) << c.rate;
  }
}

TEST(EngineSpectrum, OnlyKnownChannelsAndTheFftFlagGiveData) {
  TempDir dir;
  const std::string mod = dir.file("t.mod");
  writeFile(mod, makeModFile("t"));
  Rig rig;
  AudioEngine& e = rig.engine();
  const Handle h = e.BASS_MusicLoad(mod, kLoop);
  e.BASS_ChannelPlay(h, false);
  rig.advance(300);
  float frame[512];
  EXPECT_EQ(e.BASS_ChannelGetData(h, frame, kFft1024), 2048);
  EXPECT_GT(frame[peakBin(frame, 512)], 0.01f);
  EXPECT_EQ(e.BASS_ChannelGetData(h, frame, 0x80000002), 0);
  // The plain number 1024 is not accepted in place of the flag.
  EXPECT_EQ(e.BASS_ChannelGetData(h, frame, 1024), 0);
  EXPECT_EQ(e.BASS_ChannelGetData(h, nullptr, kFft1024), 0);
  // Stopped: what is heard of the channel dies away to nothing.
  e.BASS_ChannelStop(h);
  // 100 ms is 4410 frames, enough to push all sound out of the 1024-frame window, so exact zero
  // can be demanded. A stopped channel still delivers data; only the freed one below returns 0.
  rig.advance(100);
  ASSERT_EQ(e.BASS_ChannelGetData(h, frame, kFft1024), 2048);
  EXPECT_EQ(frame[peakBin(frame, 512, 0)], 0.0f);
  e.BASS_MusicFree(h);
  EXPECT_EQ(e.BASS_ChannelGetData(h, frame, kFft1024), 0);
}

// An output with a fixed latency, pulled by hand.
class LaggingOutput : public AudioOutput {
 public:
  explicit LaggingOutput(int64_t latency) : latency_(latency) {}
  // The source is borrowed, not owned, and is forgotten again by close().
  bool open(RenderSource& s) override { source_ = &s; return true; }
  void close() override { source_ = nullptr; }
  bool isOpen() const override { return source_ != nullptr; }
  int64_t latencyFrames() const override { return latency_; }
  // Locking can be empty because rendering happens only inside pull(), on the thread that also
  // calls the engine.
  void lock() override {}
  void unlock() override {}
  // Renders two floats per frame into a scratch buffer that nobody reads; while closed it renders
  // nothing.
  void pull(int frames) {
    buffer_.resize(size_t(frames) * 2);
    if (source_) source_->render(buffer_.data(), frames);
  }

 private:
  int64_t latency_;
  RenderSource* source_ = nullptr;
  std::vector<float> buffer_;
};

struct LaggingRig {
  explicit LaggingRig(int64_t latency, const std::string& mod) {
    auto out = std::make_unique<LaggingOutput>(latency);
    // The raw pointer is taken before the move, since the engine owns the output afterwards. It is
    // valid only as long as the engine lives.
    output = out.get();
    engine = makeEngine(std::move(out));
    engine->BASS_Init(1, 44100, 0);
    handle = engine->BASS_MusicLoad(mod, kLoop);
    engine->BASS_ChannelPlay(handle, false);
  }
  std::vector<float> spectrum() {
    std::vector<float> f(512);
    engine->BASS_ChannelGetData(handle, f.data(), kFft1024);
    return f;
  }
  LaggingOutput* output;
  std::unique_ptr<AudioEngine> engine;
  Handle handle;
};

// Sum of absolute differences over the bins; b must be at least as long as a.
double distance(const std::vector<float>& a, const std::vector<float>& b) {
  double d = 0;
  for (size_t i = 0; i < a.size(); ++i) d += std::fabs(a[i] - b[i]);
  return d;
}

TEST(EngineSpectrum, FollowsTheMixDelayedByTheOutputLatency) {
  TempDir dir;
  const std::string mod = dir.file("t.mod");
  writeFile(mod, makeModFile("t"));  // a new pitch every 120 ms
  constexpr int kStep = 441;         // 10 ms
  constexpr int kLagSteps = 10;
  // Both engines play the same module in equal steps and differ only in the latency they report: 0
  // against 4410 frames, or 100 ms.
  LaggingRig now(0, mod), late(kLagSteps * kStep, mod);
  std::vector<std::vector<float>> heardNow;
  int differs = 0;
  for (int i = 0; i < 200; ++i) {
    now.output->pull(kStep);
    late.output->pull(kStep);
    heardNow.push_back(now.spectrum());
    const auto lagged = late.spectrum();
    if (i >= kLagSteps) {
      // At step 10 the late engine must show what the other showed at step 0, and so on.
      ASSERT_LT(distance(lagged, heardNow[i - kLagSteps]), 1e-4) << "step " << i;
      // Counts steps where the delay is visible. Without this, a spectrum that never changed would
      // pass the comparison above.
      differs += distance(lagged, heardNow[i]) > 0.05;
    }
  }
  EXPECT_GT(differs, 50) << "the tune should change within 100 ms often";
}

TEST(EngineSpectrum, LatencyBeyondTheHistoryIsHarmless) {
  TempDir dir;
  const std::string mod = dir.file("t.mod");
  writeFile(mod, makeModFile("t"));
  // One latency points into the future, the other 2^40 frames into the past. Only finite values
  // are required, not particular ones.
  for (int64_t latency : {int64_t(-5000), int64_t(1) << 40}) {
    LaggingRig rig(latency, mod);
    rig.output->pull(44100);
    for (float m : rig.spectrum()) ASSERT_TRUE(std::isfinite(m));
  }
}

}  // namespace
