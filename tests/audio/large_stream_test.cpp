// MP3 streams are decoded from the file as they play: a file of any size opens after its head
// was looked at, and a large file of junk is refused without being read.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "bytes_read.h"
#include "fixtures.h"

using namespace audio;
using namespace audio_test;
using artpack::testing_support::bytesReadSoFar;
using artpack::testing_support::writeSparseFile;

namespace {

// Far more than the head the acceptance reads, far less than the files.
constexpr uint64_t kHeadReadLimit = uint64_t(2) << 20;

std::string text(const Bytes& b) { return std::string(b.begin(), b.end()); }

std::string junk(size_t n) {
  std::mt19937 rng(5);
  std::string s(n, '\0');
  for (char& c : s) c = char(rng());
  return s;
}

TEST(LargeStream, OpensFromItsHeadAndPlaysWhateverItsSize) {
  if (!lameAvailable()) GTEST_SKIP() << "lame is not installed";
  TempDir dir;
  const Bytes mp3 = readFile(makeSineMp3(dir, "sine", 44100, 2, 2.0, 500, 0.5));
  struct Case {
    const char* name;
    uint64_t size;  // the MP3, then zeros up to this size
  };
  const Case cases[] = {
      {"511 MiB", uint64_t(511) << 20},
      {"a 10-hour mix's size, past 512 MiB", uint64_t(600) << 20},
      {"past 4 GiB", uint64_t(5) << 30},
  };
  Rig rig;
  for (const Case& c : cases) {
    const std::string path = dir.file("mix.mp3");
    writeSparseFile(path, text(mp3), c.size);
    const uint64_t before = bytesReadSoFar();
    const Handle h = rig.engine().BASS_StreamCreateFile(path, 0);
    ASSERT_NE(h, 0u) << c.name;
    EXPECT_LT(bytesReadSoFar() - before, kHeadReadLimit) << c.name;
    ASSERT_TRUE(rig.engine().BASS_ChannelPlay(h, true)) << c.name;
    EXPECT_GT(rms(rig.advance(1000)), 0.1) << c.name;
    rig.engine().BASS_StreamFree(h);
  }
}

TEST(LargeStream, JunkIsRefusedWithoutReadingIt) {
  TempDir dir;
  struct Case {
    const char* name;
    std::string head;
  };
  const Case cases[] = {
      {"random bytes", junk(65536)},
      {"a text line", "This is not a stream of MPEG audio frames.\n"},
  };
  Rig rig;
  for (const Case& c : cases) {
    const std::string path = dir.file("junk.mp3");
    writeSparseFile(path, c.head, uint64_t(511) << 20);
    const uint64_t before = bytesReadSoFar();
    EXPECT_EQ(rig.engine().BASS_StreamCreateFile(path, kLoop), 0u) << c.name;
    EXPECT_LT(bytesReadSoFar() - before, kHeadReadLimit) << c.name;
  }
}

}  // namespace
