// The presenter: opens the main window on the SDL backend and plays through the sound card.
// It takes no command line (only --help and --version); the content is found beside the
// program file and loaded from the working directory.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <system_error>

#include "app/command_line.h"
#include "app/program.h"
#include "audio/audio_engine.h"
#include "audio/audio_output_sdl.h"
#include "audio/module_preload.h"
#include "desktop/mpris_sdbus.h"
#include "main/catalogue.h"
#include "main/content_paths.h"
#include "toolkit/application.h"
#include "toolkit/sdl/sdl_backend.h"

namespace {

// Says on the terminal why nothing would load, when started from the wrong folder.
void NoteMissingContent() {
  std::error_code ec;
  const auto cwd = std::filesystem::current_path(ec);
  const std::string note =
      artpack::MissingContentNote(cwd.string(), std::filesystem::is_directory("Artpack", ec));
  if (!note.empty()) std::fprintf(stderr, "%s\n", note.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (auto status = artpack::AnswerCommandLine(argc, argv, stdout)) return *status;
  NoteMissingContent();
  // The theme plays as the window shows: parse it while the display is being opened.
  audio::PreloadModule(artpack::ContentPath(artpack::kMusicFolder, artpack::kThemeName));
  try {
    auto backend = tk::makeSdlBackend();
    tk::Application app(*backend);
    auto output = std::make_unique<audio::SdlAudioOutput>();
    audio::SdlAudioOutput* sound = output.get();
    auto engine = audio::makeEngine(std::move(output));
    // The output reopens a lost device itself; the event only makes it look at once.
    app.onAudioDeviceRemoved = [sound](uint32_t device) { sound->deviceRemoved(device); };
    {
      artpack::Program program(app, {artpack::ProgramFolder(), engine.get()});
      // Media keys and the desktop's player controls, where a session bus runs.
      const auto controls = artpack::desktop::ConnectMpris(app, *program.form1);
      program.form1->mediaControls = controls.get();
      app.run();
      program.form1->mediaControls = nullptr;
    }
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kryla-artpack: %s\n", e.what());
    return 1;
  }
}
