// The main window over the first frames of a run (credits screen, analyser, ticker, sprites,
// theme playing) is compared, frame by frame, with a recording of what the program showed
// before its drawing was made incremental. ARTPACK_FRAME_COUNT sets how many frames are
// compared (default 300; the benchmark script checks all recorded ones). A differing frame is
// written as a PNG into the temporary folder.
//
// To record anew (only when what is shown changes on purpose), from the repository's root:
//   ARTPACK_RECORD_FRAMES=$PWD/tests/frames/credits_frames.txt ARTPACK_FRAME_COUNT=1500
//   build/tests/frames/frame_tests --gtest_filter='FrameIdentity.*'
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "program_session.h"
#include "runner/png_writer.h"

namespace artpack::testing_support {
namespace {

int FrameCount() {
  const char* n = std::getenv("ARTPACK_FRAME_COUNT");
  return n ? std::atoi(n) : 300;
}

std::vector<uint64_t> ReadRecording(const std::string& path) {
  std::vector<uint64_t> hashes;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line))
    if (!line.empty() && line[0] != '#') hashes.push_back(std::stoull(line, nullptr, 16));
  return hashes;
}

TEST(FrameIdentity, CreditsScreenFramesMatchTheRecording) {
  ProgramSession session;
  ASSERT_TRUE(session.started()) << "demo artpack not found";
  const int count = FrameCount();
  if (const char* record = std::getenv("ARTPACK_RECORD_FRAMES")) {
    std::ofstream out(record);
    out << "# FNV-1a of the main window's pixels after each 10 ms tick from the first show\n";
    for (int k = 0; k < count; ++k) {
      session.step();
      char hex[20];
      std::snprintf(hex, sizeof hex, "%016llx", (unsigned long long)FrameHash(session.shown(session.form1())));
      out << hex << "\n";
    }
    GTEST_SKIP() << "recorded " << count << " frames into " << record;
  }
  const std::vector<uint64_t> expected = ReadRecording(ARTPACK_FRAME_RECORDING);
  ASSERT_GE(int(expected.size()), count) << "the recording holds fewer frames than asked for";
  for (int k = 0; k < count; ++k) {
    session.step();
    const tk::Bitmap& shown = session.shown(session.form1());
    if (FrameHash(shown) != expected[k]) {
      const std::string png =
          (std::filesystem::temp_directory_path() / ("frame_" + std::to_string(k + 1) + ".png")).string();
      WritePng(shown, png);
      FAIL() << "frame " << k + 1 << " differs from the recording (written to " << png << ")";
    }
  }
}

}  // namespace
}  // namespace artpack::testing_support
