// MPRIS2 over sd-bus: org.mpris.MediaPlayer2 and its Player interface at /org/mpris/MediaPlayer2.
// sd-bus is a C library: no exception may cross it, so every call into the window goes
// through Application::guarded (an error shows in the error box, as from a click).
#include "desktop/mpris_sdbus.h"

#include <poll.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "resources/release_texts.h"
#include "toolkit/application.h"

namespace artpack::desktop {
namespace {

constexpr const char* kObject = "/org/mpris/MediaPlayer2";
constexpr const char* kRootInterface = "org.mpris.MediaPlayer2";
constexpr const char* kPlayerInterface = "org.mpris.MediaPlayer2.Player";
constexpr const char* kBusName = "org.mpris.MediaPlayer2.kryla_artpack";
constexpr const char* kNoTrack = "/org/mpris/MediaPlayer2/TrackList/NoTrack";
// DBus RequestName's answers.
constexpr uint32_t kPrimaryOwner = 1, kAlreadyOwner = 4;

const char* StatusName(PlaybackStatus s) {
  switch (s) {
    case PlaybackStatus::Playing:
      return "Playing";
    case PlaybackStatus::Paused:
      return "Paused";
    case PlaybackStatus::Stopped:
      break;
  }
  // Placed after the switch so that a value outside the enumerators also reads as stopped.
  return "Stopped";
}

// The object path for mpris:trackid: track 0 ends in "track/0". A negative number takes the
// NoTrack path, since the "-" of "-1" is not allowed in a D-Bus object path.
std::string TrackId(const MediaState& s) {
  return s.track < 0 ? kNoTrack
                     : "/org/mpris/MediaPlayer2/kryla_artpack/track/" + std::to_string(s.track);
}

// Links the bus and the window in both directions. Incoming: the application's watch on the socket
// runs serve, sd-bus picks a handler from the tables, and the static handler finds the object
// again through `self`. Outgoing: PlayerChanged signals what differs from shown_. The object owns
// the connection and has given its address to sd-bus, so it must not move while connected. A null
// bus_ means the connection is gone, and PlayerChanged and serve then do nothing.
class Mpris final : public MediaControls {
 public:
  Mpris(tk::Application& app, MediaTransport& transport, sd_bus* bus)
      : app_(app), transport_(transport), bus_(bus) {}
  ~Mpris() override { close(); }
  Mpris(const Mpris&) = delete;
  Mpris& operator=(const Mpris&) = delete;

  bool start();
  void PlayerChanged() override;

 private:
  static int onRequestName(sd_bus_message* m, void* self, sd_bus_error* error);
  static int onCommand(sd_bus_message* m, void* self, sd_bus_error* error);
  static int onNothing(sd_bus_message* m, void* self, sd_bus_error* error);
  static int onOpenUri(sd_bus_message* m, void* self, sd_bus_error* error);
  static int getRoot(sd_bus* bus, const char* path, const char* interface, const char* property,
                     sd_bus_message* reply, void* self, sd_bus_error* error);
  static int getPlayer(sd_bus* bus, const char* path, const char* interface, const char* property,
                       sd_bus_message* reply, void* self, sd_bus_error* error);
  static int setVolume(sd_bus* bus, const char* path, const char* interface, const char* property,
                       sd_bus_message* value, void* self, sd_bus_error* error);
  static const sd_bus_vtable kRootTable[];
  static const sd_bus_vtable kPlayerTable[];

  // If MediaNow throws, guarded reports the error and the caller goes on with a default
  // MediaState, so no exception reaches sd-bus.
  MediaState now() {
    MediaState s;
    app_.guarded([&] { s = transport_.MediaNow(); });
    return s;
  }
  int appendPlayer(sd_bus_message* reply, const std::string& property);
  void requestName(const std::string& name);
  void serve();
  void afterWrites();
  void close();

  tk::Application& app_;
  MediaTransport& transport_;
  sd_bus* bus_;
  int fd_ = -1;
  // The state at start or at the last PlayerChanged, which the next one is compared with.
  MediaState shown_;
};

const sd_bus_vtable Mpris::kRootTable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Raise", "", "", onNothing, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Quit", "", "", onNothing, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_PROPERTY("CanQuit", "b", getRoot, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("CanRaise", "b", getRoot, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("HasTrackList", "b", getRoot, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("Identity", "s", getRoot, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("DesktopEntry", "s", getRoot, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("SupportedUriSchemes", "as", getRoot, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("SupportedMimeTypes", "as", getRoot, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_VTABLE_END};

// The flags have to agree with the code below: sd-bus refuses to signal a change of a property
// that lacks EMITS_CHANGE, so a name that PlayerChanged pushes needs that flag here. CONST
// promises clients a value that stays the same, which lets them cache it; appendPlayer answers
// those with literals.
const sd_bus_vtable Mpris::kPlayerTable[] = {
    SD_BUS_VTABLE_START(0), SD_BUS_METHOD("Next", "", "", onCommand, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Previous", "", "", onCommand, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Pause", "", "", onCommand, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("PlayPause", "", "", onCommand, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Stop", "", "", onCommand, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Play", "", "", onCommand, SD_BUS_VTABLE_UNPRIVILEGED),
    // Nothing can seek (CanSeek is false), and no URI opens.
    SD_BUS_METHOD("Seek", "x", "", onNothing, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("SetPosition", "ox", "", onNothing, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("OpenUri", "s", "", onOpenUri, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_SIGNAL("Seeked", "x", 0),
    SD_BUS_PROPERTY("PlaybackStatus", "s", getPlayer, 0, SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE),
    SD_BUS_PROPERTY("Metadata", "a{sv}", getPlayer, 0, SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE),
    SD_BUS_WRITABLE_PROPERTY("Volume", "d", getPlayer, setVolume, 0,
                             SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE | SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_PROPERTY("Position", "x", getPlayer, 0, 0),  // the engine does not tell it
    SD_BUS_PROPERTY("Rate", "d", getPlayer, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("MinimumRate", "d", getPlayer, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("MaximumRate", "d", getPlayer, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("CanGoNext", "b", getPlayer, 0, SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE),
    SD_BUS_PROPERTY("CanGoPrevious", "b", getPlayer, 0, SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE),
    SD_BUS_PROPERTY("CanPlay", "b", getPlayer, 0, SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE),
    SD_BUS_PROPERTY("CanPause", "b", getPlayer, 0, SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE),
    SD_BUS_PROPERTY("CanSeek", "b", getPlayer, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("CanControl", "b", getPlayer, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_VTABLE_END};

bool Mpris::start() {
  // The object is registered before the name is requested, so a client that sees the name appear
  // finds the interfaces already there. Passing null for the slot ties the registration to the
  // life of the bus.
  if (sd_bus_add_object_vtable(bus_, nullptr, kObject, kRootInterface, kRootTable, this) < 0 ||
      sd_bus_add_object_vtable(bus_, nullptr, kObject, kPlayerInterface, kPlayerTable, this) < 0)
    return false;
  fd_ = sd_bus_get_fd(bus_);
  if (fd_ < 0) return false;
  // Taken before anything can call PlayerChanged, so that the first comparison is with the real
  // state and not with an empty one.
  shown_ = now();
  requestName(kBusName);
  app_.watch(fd_, false, [this] { serve(); });
  afterWrites();
  return true;
}

// Asked without waiting: the program starts at once however slow the bus is.
void Mpris::requestName(const std::string& name) {
  if (sd_bus_request_name_async(bus_, nullptr, name.c_str(), 0, onRequestName, this) < 0) close();
}

// Runs inside sd_bus_process when the bus answers requestName. An error reply or an unreadable one
// leaves the connection up without the name. Process 4242, finding the name taken, would ask for
// "org.mpris.MediaPlayer2.kryla_artpack.instance4242", and that answer arrives here too.
int Mpris::onRequestName(sd_bus_message* m, void* self, sd_bus_error*) {
  auto* me = static_cast<Mpris*>(self);
  uint32_t answer = 0;
  if (sd_bus_message_is_method_error(m, nullptr) || sd_bus_message_read(m, "u", &answer) < 0)
    return 0;
  // Another copy of the program has the name: this one takes an instance name beside it, as
  // the desktops expect of a second player of the same kind.
  if (answer != kPrimaryOwner && answer != kAlreadyOwner)
    me->requestName(std::string(kBusName) + ".instance" + std::to_string(getpid()));
  return 0;
}

void Mpris::serve() {
  if (!bus_) return;
  for (;;) {
    // One call handles at most one step, and sd-bus may already have read several messages into
    // its own queue. The socket would not wake the loop for those again, so this repeats until 0
    // says that nothing is left.
    const int r = sd_bus_process(bus_, nullptr);
    if (r < 0) {
      close();  // the bus went away: the program goes on without it
      return;
    }
    if (r == 0) break;
  }
  // The handlers just run may have queued replies.
  afterWrites();
}

// What sd-bus could not write at once waits for the connection to take it.
void Mpris::afterWrites() {
  if (!bus_) return;
  const int events = sd_bus_get_events(bus_);
  // Writability is watched only while output is pending: a socket is writable nearly all the time
  // and would otherwise keep waking the loop. A negative result, an error, counts as nothing to
  // write.
  app_.setWritable(fd_, events > 0 && (events & POLLOUT) != 0);
}

// May be called repeatedly, as after a lost bus the destructor calls it again; the null bus_ makes
// the later calls do nothing. The watch goes first, while the descriptor is still open, because
// its number can be reused once it is closed.
void Mpris::close() {
  if (!bus_) return;
  if (fd_ >= 0) app_.unwatch(fd_);
  sd_bus_close(bus_);
  sd_bus_unref(bus_);
  bus_ = nullptr;
}

void Mpris::PlayerChanged() {
  if (!bus_) return;
  const MediaState s = now();
  std::vector<const char*> changed;
  if (s.status != shown_.status) changed.push_back("PlaybackStatus");
  if (s.file != shown_.file || s.title != shown_.title || s.url != shown_.url ||
      s.track != shown_.track)
    changed.push_back("Metadata");
  if (s.volume != shown_.volume) changed.push_back("Volume");
  // The four properties share the one flag canPlay (see the end of appendPlayer), so they change
  // together.
  if (s.canPlay != shown_.canPlay)
    for (const char* p : {"CanGoNext", "CanGoPrevious", "CanPlay", "CanPause"})
      changed.push_back(p);
  shown_ = s;
  if (changed.empty()) return;
  // sd-bus takes a list of names ended by null. It fetches the values itself through getPlayer,
  // which asks the window afresh, so shown_ only decides which names are sent.
  changed.push_back(nullptr);
  if (sd_bus_emit_properties_changed_strv(bus_, kObject, kPlayerInterface,
                                          const_cast<char**>(changed.data())) < 0)
    return;
  afterWrites();
}

// Serves six methods and tells them apart by the member name. The reply is sent even when the
// command failed, since guarded has already dealt with the error and the caller would otherwise
// wait for its timeout.
int Mpris::onCommand(sd_bus_message* m, void* self, sd_bus_error*) {
  auto* me = static_cast<Mpris*>(self);
  const std::string member = sd_bus_message_get_member(m);
  const std::pair<const char*, MediaCommand> commands[] = {
      {"PlayPause", MediaCommand::PlayPause}, {"Play", MediaCommand::Play},
      {"Pause", MediaCommand::Pause},         {"Stop", MediaCommand::Stop},
      {"Next", MediaCommand::Next},           {"Previous", MediaCommand::Previous}};
  for (const auto& [name, command] : commands)
    if (member == name) me->app_.guarded([&, c = command] { me->transport_.RunMediaCommand(c); });
  return sd_bus_reply_method_return(m, "");
}

int Mpris::onNothing(sd_bus_message* m, void*, sd_bus_error*) {
  return sd_bus_reply_method_return(m, "");
}

// The negative value returned by sd_bus_error_set makes sd-bus send the error as the reply.
int Mpris::onOpenUri(sd_bus_message*, void*, sd_bus_error* error) {
  return sd_bus_error_set(error, SD_BUS_ERROR_NOT_SUPPORTED, "No URI can be opened");
}

int Mpris::getRoot(sd_bus*, const char*, const char*, const char* property, sd_bus_message* reply,
                   void*, sd_bus_error*) {
  const std::string p = property;
  if (p == "Identity")
    return sd_bus_message_append(reply, "s", std::string(release::kTitle).c_str());
  if (p == "DesktopEntry") return sd_bus_message_append(reply, "s", ARTPACK_APP_ID);
  if (p == "SupportedUriSchemes" || p == "SupportedMimeTypes")
    return sd_bus_message_append_strv(reply, nullptr);
  // sd-bus reads a "b" argument as an int, hence 0 and not a bool type of its own.
  return sd_bus_message_append(reply, "b", 0);  // CanQuit, CanRaise, HasTrackList
}

int Mpris::getPlayer(sd_bus*, const char*, const char*, const char* property, sd_bus_message* reply,
                     void* self, sd_bus_error*) {
  return static_cast<Mpris*>(self)->appendPlayer(reply, property);
}

// Appends one property's value in the type its table entry declares. The fixed answers come first,
// so they do not call into the window.
int Mpris::appendPlayer(sd_bus_message* reply, const std::string& p) {
  if (p == "Rate" || p == "MinimumRate" || p == "MaximumRate")
    return sd_bus_message_append(reply, "d", 1.0);
  // The argument is variadic and "x" reads 64 bits, so a plain 0, an int, would have the wrong
  // size.
  if (p == "Position") return sd_bus_message_append(reply, "x", int64_t{0});
  if (p == "CanSeek") return sd_bus_message_append(reply, "b", 0);
  if (p == "CanControl") return sd_bus_message_append(reply, "b", 1);
  const MediaState s = now();
  if (p == "PlaybackStatus") return sd_bus_message_append(reply, "s", StatusName(s.status));
  // The window counts volume in percent and MPRIS as a fraction: 75 becomes 0.75.
  if (p == "Volume") return sd_bus_message_append(reply, "d", s.volume / 100.0);
  // Any name not handled above ends here as a boolean, so a new property of another type needs its
  // branch before this line.
  if (p != "Metadata") return sd_bus_message_append(reply, "b", s.canPlay ? 1 : 0);  // the Can*
  int r = sd_bus_message_open_container(reply, 'a', "{sv}");
  if (r < 0) return r;
  const std::string track = TrackId(s);
  // The track id is sent even with no file loaded; title and URL follow only when there is one. An
  // entry lists its key, the variant's type and then the value.
  r = sd_bus_message_append(reply, "{sv}", "mpris:trackid", "o", track.c_str());
  if (r >= 0 && !s.file.empty())
    r = sd_bus_message_append(reply, "{sv}{sv}", "xesam:title", "s", s.title.c_str(), "xesam:url",
                              "s", s.url.c_str());
  return r < 0 ? r : sd_bus_message_close_container(reply);
}

// Sends no change signal itself: clients hear of the new volume once PlayerChanged finds it
// different from shown_. A value that cannot be read goes back to the caller as an error.
int Mpris::setVolume(sd_bus*, const char*, const char*, const char*, sd_bus_message* value,
                     void* self, sd_bus_error*) {
  auto* me = static_cast<Mpris*>(self);
  double v = 0;
  const int r = sd_bus_message_read(value, "d", &v);
  if (r < 0) return r;
  me->app_.guarded([&] { me->transport_.SetMediaVolume(BarVolume(v)); });
  return 1;
}

}  // namespace

// Returns null when there is no user bus or the object cannot be registered, and the program then
// runs without media controls. `app` and `transport` are kept by reference and must outlive the
// result.
std::unique_ptr<MediaControls> ConnectMpris(tk::Application& app, MediaTransport& transport) {
  sd_bus* bus = nullptr;
  if (sd_bus_open_user(&bus) < 0) return nullptr;
  // From here the object owns the bus, so a failed start closes it through the destructor.
  auto mpris = std::make_unique<Mpris>(app, transport, bus);
  if (!mpris->start()) return nullptr;
  return mpris;
}

}  // namespace artpack::desktop
