/*
 * Picks the bytes to draw a font file name with, and remembers the pick. find() answers from
 * chosen_ or asks choose(), which weighs the machine's file, mapped by systemFile(), against the
 * entry in known_. Both maps keep failures too, so a name is looked up on disk at most once per
 * locator. The spans handed out may point into the mappings, so mapped_ drops none before the
 * locator goes.
 */
#include "toolkit/fonts/font_locator.h"

#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cstdlib>
#include <utility>

#include "resources/file_digest.h"

#ifndef ARTPACK_SYSTEM_FONT_DIR
#error "ARTPACK_SYSTEM_FONT_DIR comes from CMake (cmake/Dependencies.cmake)"
#endif

namespace tk::fonts {

// A file mapped read-only: its pages are the system's file cache, shared with every other
// program using the font, as the embedded copy's pages are the program file's.
// (Windows has no DejaVu folder: there the embedded copies are the only ones.)
struct FontLocator::Mapped {
  Mapped(void* address, size_t length) : address(address), length(length) {}
#if defined(_WIN32)
  ~Mapped() = default;
#else
  ~Mapped() { munmap(address, length); }
#endif
  // One owner per mapping: a copy would unmap the same pages a second time.
  Mapped(const Mapped&) = delete;
  Mapped& operator=(const Mapped&) = delete;

  std::span<const unsigned char> bytes() const {
    return {static_cast<const unsigned char*>(address), length};
  }

  void* address;
  size_t length;
};

namespace {

constexpr const char* kPackage = "Debian package fonts-dejavu-core";

// "DejaVuSans-Bold.ttf" -> "DejaVuSans.ttf"; empty for a regular face.
std::string regularOf(const std::string& name) {
  const size_t bold = name.find("-Bold");
  if (bold == std::string::npos) return {};
  // The 5 skips "-Bold": "DejaVuSansMono-Bold.ttf" is cut at 14, giving "DejaVuSansMono" and
  // ".ttf".
  return name.substr(0, bold) + name.substr(bold + 5);
}

}  // namespace

FontLocator::FontLocator(std::string folder, std::vector<resources::FontFile> known)
    : folder_(std::move(folder)), known_(std::move(known)) {}

// Defined here because destroying the pointers in mapped_ needs Mapped complete, and the header
// only declares it.
FontLocator::~FontLocator() = default;

const FontLocator::Mapped* FontLocator::systemFile(const std::string& name) {
  if (auto it = mapped_.find(name); it != mapped_.end()) return it->second.get();
  std::unique_ptr<Mapped> file;
#if !defined(_WIN32)
  const std::string path = folder_ + "/" + name;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  // mmap fails for a length of zero, so an empty file is passed over like a missing one.
  if (fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
    void* address = mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (address != MAP_FAILED) file = std::make_unique<Mapped>(address, size_t(st.st_size));
  }
  // The mapping outlives the descriptor, so this can close at once.
  if (fd >= 0) ::close(fd);
#endif
  return mapped_.emplace(name, std::move(file)).first->second.get();
}

const FontChoice& FontLocator::find(std::string_view name) {
  if (auto it = chosen_.find(name); it != chosen_.end()) return it->second;
  const std::string key(name);
  FontChoice choice = choose(key);
  // Map entries stay where they are when others are added, so references returned earlier remain
  // valid.
  return chosen_.emplace(key, std::move(choice)).first->second;
}

FontChoice FontLocator::choose(const std::string& name) {
  const resources::FontFile* built = nullptr;
  for (const resources::FontFile& f : known_)
    if (f.name == name) built = &f;
  const std::string path = folder_ + "/" + name;
  const Mapped* machine = systemFile(name);
  // The size is compared first, so a file of another length is never digested.
  if (machine && built && machine->bytes().size() == built->size &&
      resources::fileDigest(machine->bytes()) == built->digest)
    return {machine->bytes(), FontOrigin::System, path, {}};
  if (built && !built->bytes.empty())
    return {built->bytes, FontOrigin::Embedded, std::string(built->name), {}};
  // Also reached when known_ has no entry for the name: with nothing to compare against, the file
  // counts as another version.
  if (machine)
    return {machine->bytes(), FontOrigin::OtherVersion, path,
            "kryla-artpack: " + path +
                " is another version than the one this program was built with: its text may "
                "look slightly different"};
  // Nowhere to be had: the same family's regular face, else any of the others.
  std::vector<std::string> stand_ins;
  if (std::string regular = regularOf(name); !regular.empty()) stand_ins.push_back(regular);
  // The regular face may get listed twice; its second try just finds the cached null.
  for (const resources::FontFile& f : known_)
    if (f.name != name) stand_ins.emplace_back(f.name);
  for (const std::string& other : stand_ins) {
    const Mapped* file = systemFile(other);
    if (!file) continue;
    std::string note = "kryla-artpack: no " + name + " in " + folder_;
    note += " (";
    note += kPackage;
    note += "): drawing its text with ";
    note += other;
    std::string standIn = folder_;
    standIn += '/';
    standIn += other;
    return {file->bytes(), FontOrigin::Substitute, std::move(standIn), std::move(note)};
  }
  return {{},
          FontOrigin::None,
          {},
          "kryla-artpack: no DejaVu font in " + folder_ + " (" + kPackage + "): text is not shown"};
}

std::string systemFontFolder() {
  // Set but empty still replaces the build's folder: getenv gives null only for an unset variable.
  if (const char* dir = std::getenv("ARTPACK_TEST_FONT_DIR")) return dir;
  return ARTPACK_SYSTEM_FONT_DIR;
}

}  // namespace tk::fonts
