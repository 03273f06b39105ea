/*
 * Logs engine calls and passes them to the inner engine; the name query and the two polls are
 * passed on without a log entry. add() starts an entry and names the handle's role, then the
 * calling method fills in the details it has. Without an inner engine, results are false, 0 or an
 * empty string.
 */
#include "runner/recording_engine.h"

namespace artpack {

// The reference returned points into log, so it must be used before the next entry is added, which
// may move the entries.
EngineCall& RecordingEngine::add(const char* op, audio::Handle h) {
  EngineCall c;
  c.op = op;
  // Zero is tested first, because lastMusic_ and lastStream_ are 0 too until an open succeeds.
  c.role = h == 0 ? "zero" : h == lastMusic_ ? "music" : h == lastStream_ ? "stream" : "other";
  log.push_back(std::move(c));
  return log.back();
}

bool RecordingEngine::BASS_Init(int device, uint32_t freq, uint32_t flags) {
  add("BASS_Init", 0).flags = flags;
  return inner_ && inner_->BASS_Init(device, freq, flags);
}

void RecordingEngine::BASS_Free() {
  add("BASS_Free", 0);
  if (inner_) inner_->BASS_Free();
}

audio::Handle RecordingEngine::recordOpen(const char* op, const std::string& path, uint32_t flags,
                                          audio::Handle h) {
  // An open has no handle beforehand, so the role "zero" from add() is replaced by "new".
  EngineCall& c = add(op, 0);
  c.role = "new";
  c.flags = flags, c.path = path, c.result = h;
  return h;
}

audio::Handle RecordingEngine::BASS_MusicLoad(const std::string& path, uint32_t flags) {
  // The open runs before it is logged, since its entry holds the new handle. A failed open stores
  // 0 here, so a module handle from before it is then logged as "other".
  lastMusic_ = inner_ ? inner_->BASS_MusicLoad(path, flags) : 0;
  return recordOpen("BASS_MusicLoad", path, flags, lastMusic_);
}

audio::Handle RecordingEngine::BASS_StreamCreateFile(const std::string& path, uint32_t flags) {
  lastStream_ = inner_ ? inner_->BASS_StreamCreateFile(path, flags) : 0;
  return recordOpen("BASS_StreamCreateFile", path, flags, lastStream_);
}

void RecordingEngine::BASS_MusicFree(audio::Handle h) {
  add("BASS_MusicFree", h);
  if (inner_) inner_->BASS_MusicFree(h);
}

void RecordingEngine::BASS_StreamFree(audio::Handle h) {
  add("BASS_StreamFree", h);
  if (inner_) inner_->BASS_StreamFree(h);
}

std::string RecordingEngine::BASS_MusicGetName(audio::Handle h) {
  return inner_ ? inner_->BASS_MusicGetName(h) : std::string();
}

bool RecordingEngine::BASS_ChannelPlay(audio::Handle h, bool restart) {
  add("BASS_ChannelPlay", h).restart = restart;
  return inner_ && inner_->BASS_ChannelPlay(h, restart);
}

bool RecordingEngine::BASS_ChannelStop(audio::Handle h) {
  add("BASS_ChannelStop", h);
  return inner_ && inner_->BASS_ChannelStop(h);
}

bool RecordingEngine::BASS_ChannelSetPosition(audio::Handle h, uint64_t pos) {
  add("BASS_ChannelSetPosition", h);
  return inner_ && inner_->BASS_ChannelSetPosition(h, pos);
}

bool RecordingEngine::BASS_ChannelSetAttributes(audio::Handle h, int freq, int volume, int pan) {
  add("BASS_ChannelSetAttributes", h).volume = volume;
  return inner_ && inner_->BASS_ChannelSetAttributes(h, freq, volume, pan);
}

// The two polls below run every 10 ms; they are not logged.
int RecordingEngine::BASS_ChannelIsActive(audio::Handle h) {
  return inner_ ? inner_->BASS_ChannelIsActive(h) : 0;
}

int RecordingEngine::BASS_ChannelGetData(audio::Handle h, float* buffer, uint32_t lengthFlags) {
  return inner_ ? inner_->BASS_ChannelGetData(h, buffer, lengthFlags) : 0;
}

}  // namespace artpack
