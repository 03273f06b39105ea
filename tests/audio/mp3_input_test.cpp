// What the engine takes as an MP3 stream: real MPEG audio, and nothing that merely contains
// a byte pattern resembling a frame header.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>

#include "fixtures.h"

using namespace audio;
using namespace audio_test;

namespace {

// An MPEG-1 Layer III header: 128 kbit/s, 44100 Hz, joint stereo; its frame is 417 bytes.
const Bytes kHeader = {0xFF, 0xFB, 0x90, 0x64};

// An ID3v2.3 tag with a title frame, and `padding` zero bytes inside the tag (album art and
// tag editors make tags of many kilobytes).
Bytes id3Tag(size_t padding = 0) {
  const std::string frame = std::string("TIT2") + std::string("\0\0\0\x06\0\0\0", 7) + "title";
  const size_t body = frame.size() + padding;
  Bytes b = {'I', 'D', '3', 3, 0, 0};
  for (int shift : {21, 14, 7, 0}) b.push_back(uint8_t((body >> shift) & 0x7F));  // syncsafe
  b.insert(b.end(), frame.begin(), frame.end());
  b.insert(b.end(), padding, 0);
  return b;
}

Bytes concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

Bytes randomBytes(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  Bytes b(n);
  for (auto& v : b) v = uint8_t(rng());
  return b;
}

// Headers that do not chain: each followed by zeros, or spaced wrongly.
Bytes strayHeaders(size_t spacing, int count) {
  Bytes b(spacing * count, 0);
  for (int i = 0; i < count; ++i) std::copy(kHeader.begin(), kHeader.end(), b.begin() + i * spacing);
  return b;
}

// Encoders may switch frame by frame between stereo and joint stereo. Rewrites every other
// frame header of an MPEG-1 Layer III stream from joint stereo to plain stereo.
Bytes alternateStereoModes(Bytes b) {
  static const int kKbps[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
  static const int kRates[] = {44100, 48000, 32000};
  size_t at = 0;
  while (at + 4 <= b.size() && !(b[at] == 0xFF && (b[at + 1] & 0xFE) == 0xFA)) ++at;
  for (int n = 0; at + 4 <= b.size() && b[at] == 0xFF && (b[at + 1] & 0xFE) == 0xFA; ++n) {
    const int kbps = kKbps[(b[at + 2] >> 4) % 15], rate = kRates[((b[at + 2] >> 2) & 3) % 3];
    if (n % 2 == 1) b[at + 3] &= 0x3F;
    at += size_t(144000 * kbps / rate + ((b[at + 2] >> 1) & 1));
  }
  return b;
}

TEST(Mp3Input, NonMpegFilesGiveNoStream) {
  struct Case { const char* name; Bytes bytes; };
  const std::string text = "This is a text file and not a stream of MPEG audio frames.\n";
  Bytes textBytes;
  for (int i = 0; i < 100; ++i) textBytes.insert(textBytes.end(), text.begin(), text.end());
  const std::vector<Case> cases = {
      {"empty file", {}},
      {"zeros", Bytes(65536, 0)},
      {"text", textBytes},
      {"ID3 tag alone", id3Tag()},
      {"ID3 tags and padding alone", concat({id3Tag(), id3Tag(5000), Bytes(3000, 0)})},
      {"module behind a tag", concat({id3Tag(), makeModFile("not a stream", 64)})},
      {"module renamed", makeModFile("not a stream", 64)},
      {"random bytes", randomBytes(50000, 7)},
      {"one header then zeros", strayHeaders(20000, 1)},
      {"headers spaced wrongly", strayHeaders(500, 20)},
      {"0xFF everywhere", Bytes(20000, 0xFF)},
  };
  TempDir dir;
  Rig rig;
  for (const auto& c : cases) {
    const std::string path = dir.file("bad.mp3");
    writeFile(path, c.bytes);
    EXPECT_EQ(rig.engine().BASS_StreamCreateFile(path, kLoop), 0u) << c.name;
  }
}

// Real modules hold runs of bytes that libmpg123 decodes as Layer I frames after skipping
// kilobytes of "junk"; the artpack's own modules are the likeliest files to be misnamed.
TEST(Mp3Input, ContentModulesGiveNoStream) {
  const std::filesystem::path music = std::string(ARTPACK_ROOT) + "/content/Artpack/Music";
  int tried = 0;
  Rig rig;
  if (std::filesystem::is_directory(music)) {
    for (const auto& entry : std::filesystem::directory_iterator(music)) {
      if (entry.path().extension() == ".mp3") continue;
      EXPECT_EQ(rig.engine().BASS_StreamCreateFile(entry.path().string(), kLoop), 0u)
          << entry.path();
      EXPECT_NE(rig.engine().BASS_MusicLoad(entry.path().string(), kLoop), 0u) << entry.path();
      ++tried;
    }
  }
  if (tried == 0) GTEST_SKIP() << "no modules in the content folder";
}

TEST(Mp3Input, RealStreamsAreTakenAlsoBehindATag) {
  if (!lameAvailable()) GTEST_SKIP() << "lame is not installed";
  TempDir dir;
  const std::string plain = makeSineMp3(dir, "plain", 44100, 2, 0.5, 500, 0.5);
  const std::string mono = makeSineMp3(dir, "mono", 22050, 1, 0.5, 500, 0.5);
  const Bytes body = readFile(plain);
  struct Variant { const char* name; Bytes bytes; };
  const Variant variants[] = {
      {"tagged.mp3", concat({id3Tag(), body})},
      {"large_tag.mp3", concat({id3Tag(20000), body})},
      {"stacked_tags.mp3", concat({id3Tag(), id3Tag(20000), body})},
      {"padded_tag.mp3", concat({id3Tag(), Bytes(6000, 0), body})},
      {"mixed_stereo_modes.mp3", alternateStereoModes(body)},
  };
  std::vector<std::string> paths = {plain, mono};
  for (const Variant& v : variants) {
    writeFile(dir.file(v.name), v.bytes);
    paths.push_back(dir.file(v.name));
  }
  Rig rig;
  for (const std::string& path : paths) {
    const Handle h = rig.engine().BASS_StreamCreateFile(path, kLoop);
    ASSERT_NE(h, 0u) << path;
    rig.engine().BASS_ChannelPlay(h, true);
    EXPECT_GT(rms(rig.advance(200)), 0.1) << path;
    rig.engine().BASS_StreamFree(h);
  }
}

}  // namespace
