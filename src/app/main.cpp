// The presenter: opens the main window on the SDL backend and plays through the sound card.
// It takes no command line; the content is found beside the program file and loaded from
// the working directory.
#include <cstdio>
#include <exception>

#include "audio/audio_engine.h"
#include "audio/audio_output_sdl.h"
#include "main/content_paths.h"
#include "main/program.h"
#include "toolkit/application.h"
#include "toolkit/sdl/sdl_backend.h"

int main() {
  try {
    auto backend = tk::makeSdlBackend();
    tk::Application app(*backend);
    auto output = std::make_unique<audio::SdlAudioOutput>();
    audio::SdlAudioOutput* sound = output.get();
    auto engine = audio::makeEngine(std::move(output));
    app.onAudioDeviceRemoved = [sound](uint32_t device) {
      if (device == sound->deviceId()) sound->reopen();
    };
    {
      artpack::Program program(app, {artpack::ProgramFolder(), engine.get()});
      app.run();
    }
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kryla-artpack: %s\n", e.what());
    return 1;
  }
}
