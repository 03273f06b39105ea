/*
 * Plays tracker modules by putting a libopenmpt module behind the Channel interface. openModule
 * obtains the parsed module, from the preload or by parsing the bytes itself, turns the flags into
 * render settings, applies them and hands the module to a ModuleChannel. Exceptions from
 * libopenmpt stop here: they become a null channel, zero frames, false or an empty title.
 */
#include "audio/module_channel.h"

#include <libopenmpt/libopenmpt.hpp>

#include <ostream>
#include <streambuf>

#include "audio/audio_engine.h"
#include "audio/audio_output.h"
#include "audio/module_preload.h"

namespace audio {
namespace {

// libopenmpt logs load warnings to std::clog unless given another stream.
class NullBuffer : public std::streambuf {
 protected:
  // With no put area every character lands here; returning anything but EOF keeps the stream in a
  // good state.
  int overflow(int c) override { return traits_type::not_eof(c); }
};

class ModuleChannel : public Channel {
 public:
  explicit ModuleChannel(std::unique_ptr<openmpt::module> m) : mod_(std::move(m)) {}

  // An exception leaving a noexcept function would terminate the program. The 0 returned instead
  // is fewer frames than asked for, which Voice::renderInto takes as the end of the channel.
  int read(float* interleaved, int frames) noexcept override {
    try {
      return int(mod_->read_interleaved_stereo(kOutputRate, size_t(frames), interleaved));
    } catch (...) {
      return 0;
    }
  }

  bool seekFrame(int64_t frame) override {
    try {
      mod_->set_position_seconds(double(frame) / kOutputRate);
      return true;
    } catch (...) {
      return false;
    }
  }

  std::string title() const override {
    try {
      return mod_->get_metadata("title");
    } catch (...) {
      return {};
    }
  }

 private:
  std::unique_ptr<openmpt::module> mod_;
};

}  // namespace

ModuleRenderSettings moduleSettingsFor(uint32_t flags, bool isAmigaMod) {
  ModuleRenderSettings s;
  s.repeatCount = (flags & kLoop) ? -1 : 0;
  if (flags & kRamping) s.volumeRamping = 5;  // softer than libopenmpt's default ramp
  if (flags & (kSurround | kSurround2)) s.stereoSeparation = 200;  // widest image
  s.amigaResampler = isAmigaMod;
  return s;
}

std::ostream& moduleLog() {
  static NullBuffer buffer;
  static std::ostream stream(&buffer);
  return stream;
}

std::unique_ptr<Channel> openModule(const std::vector<unsigned char>& bytes, uint32_t flags) {
  try {
    // Parsed already when the program preloaded this very file.
    std::unique_ptr<openmpt::module> mod = TakePreloadedModule(bytes);
    if (!mod) mod = std::make_unique<openmpt::module>(bytes.data(), bytes.size(), moduleLog());
    // A preloaded module was parsed before the flags were known, so both paths get their settings
    // here.
    const auto s = moduleSettingsFor(flags, mod->get_metadata("type") == "mod");
    mod->set_repeat_count(s.repeatCount);
    mod->set_render_param(openmpt::module::RENDER_VOLUMERAMPING_STRENGTH, s.volumeRamping);
    mod->set_render_param(openmpt::module::RENDER_STEREOSEPARATION_PERCENT, s.stereoSeparation);
    if (s.amigaResampler) mod->ctl_set_boolean("render.resampler.emulate_amiga", true);
    return std::make_unique<ModuleChannel>(std::move(mod));
  } catch (...) {
    return nullptr;
  }
}

}  // namespace audio
