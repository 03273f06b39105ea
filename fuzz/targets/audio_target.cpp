// A file loaded by the audio engine as a module (BASS_MusicLoad) or as an MPEG stream
// (BASS_StreamCreateFile), then played for about a second on the headless output, with the
// analyser read and the position moved. ARTPACK_FUZZ_AUDIO_MODULE chooses the load.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "audio/audio_engine.h"
#include "audio/audio_output_headless.h"

namespace {

// The input as a file the engine can open by name, in memory.
class MemoryFile {
 public:
  MemoryFile(const uint8_t* data, size_t size) : fd_(::memfd_create("fuzz-input", 0)) {
    if (fd_ < 0) std::abort();
    for (size_t done = 0; done < size;) {
      const ssize_t n = ::write(fd_, data + done, size - done);
      if (n <= 0) std::abort();
      done += size_t(n);
    }
  }
  ~MemoryFile() { ::close(fd_); }
  std::string path() const { return "/proc/self/fd/" + std::to_string(fd_); }

 private:
  int fd_;
};

void require(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const MemoryFile file(data, size);
  auto output = std::make_unique<audio::HeadlessAudioOutput>();
  audio::HeadlessAudioOutput* clock = output.get();
  auto engine = audio::makeEngine(std::move(output));
  require(engine->BASS_Init(-1, 44100, 0));
#ifdef ARTPACK_FUZZ_AUDIO_MODULE
  const audio::Handle h = engine->BASS_MusicLoad(file.path(), audio::kRampingSurround);
  if (h) engine->BASS_MusicGetName(h);
#else
  const audio::Handle h = engine->BASS_StreamCreateFile(file.path(), 0);
#endif
  if (h) {
    require(engine->BASS_ChannelPlay(h, true));
    engine->BASS_ChannelSetAttributes(h, -1, 70, -30);
    clock->advanceTo(700);
    float bins[audio::kFftBins];
    require(engine->BASS_ChannelGetData(h, bins, audio::kFft1024) == audio::kFftBytes);
    for (float v : bins) require(v == v);  // no NaN reaches the analyser
    engine->BASS_ChannelSetPosition(h, 0);
    clock->advanceTo(1000);
    engine->BASS_ChannelStop(h);
  }
  engine->BASS_Free();
  return 0;
}
