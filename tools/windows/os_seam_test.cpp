// The Win32 side of the toolkit's operating-system seam, run under Wine (or Windows) by
// check_os_seam.sh: UTF-8 names through UTF-16, the user's name order, reading by position,
// listing a folder, the program's folder and large buffers. Prints each failed check and
// exits 1 when any failed.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "toolkit/name_order.h"
#include "toolkit/os/collation.h"
#include "toolkit/os/file.h"
#include "toolkit/os/folder_listing.h"
#include "toolkit/os/large_memory.h"
#include "toolkit/os/native_names.h"
#include "toolkit/os/program_folder.h"
#include "toolkit/os/win32.h"

namespace {

// Only check adds to this, and main turns it into the exit status, so one failed check does not
// stop those after it.
int failures = 0;

void check(bool ok, const std::string& what) {
  if (!ok) {
    std::printf("FAILED: %s\n", what.c_str());
    ++failures;
  }
}

// Two digits a byte; b has room for them and the closing null. The loop variable is unsigned
// because a negative char would widen to ffffffff.
std::string hex(const std::string& s) {
  std::string out;
  char b[4];
  for (unsigned char c : s) {
    std::snprintf(b, sizeof b, "%02x", c);
    out += b;
  }
  return out;
}

void namesTravelThroughUtf16() {
  using tk::os::nativeName, tk::os::utf8Name;
  // The literal is split before "e" because a \x escape swallows every hex digit that follows:
  // "\x9fe" would be one escape. C3 BC becomes U+00FC and C3 9F becomes U+00DF.
  check(nativeName("Gr\xc3\xbc\xc3\x9f" "e") == L"Gr\u00fc\u00dfe", "umlauts become one unit each");
  check(nativeName("\xe6\x97\xa5\xe6\x9c\xac") == L"\u65e5\u672c", "CJK becomes one unit each");
  const std::wstring face = nativeName("\xf0\x9f\x98\x80");
  // U+1F600 less 0x10000 is 0xF600: its upper ten bits, 0x3D, give D83D and its lower ten, 0x200,
  // give DE00.
  check(face.size() == 2 && face[0] == 0xD83D && face[1] == 0xDE00,
        "a character beyond the first plane becomes a surrogate pair");
  check(nativeName("a\xff" "b") == L"a\uFFFDb", "a byte that is no UTF-8 becomes U+FFFD");
  check(nativeName("").empty() && utf8Name(L"").empty(), "empty stays empty");
  for (const char* name : {"plain.png", "Gr\xc3\xbc\xc3\x9f" "e.xm", "\xe6\x97\xa5\xe6\x9c\xac.gif",
                           "\xf0\x9f\x98\x80.mod", "C:\\Artpack\\Music\\"})
    check(utf8Name(nativeName(name)) == name, std::string("round trip of ") + name);
  check(utf8Name(std::wstring(1, wchar_t(0xD800))) == "\xef\xbf\xbd",
        "an unpaired surrogate becomes U+FFFD");
}

// Whether the keys' order is CompareStringEx's, and is what the user expects.
void nameOrderIsTheUsers() {
  using tk::os::userSortKey;
  check(userSortKey("ABC.png") == userSortKey("abc.png"), "case alone is ignored");
  check(userSortKey("\xc3\x84pfel.png") == userSortKey("\xc3\xa4pfel.png"),
        "case of an umlaut is ignored");
  check(tk::compareNames("A.mod", "b.xm") < 0 && tk::compareNames("b.xm", "c.S3M") < 0,
        "A.mod, b.xm, c.S3M");
  check(tk::compareNames("\xc3\xa4pfel.png", "b.png") < 0, "an umlaut sorts with its letter");
  check(tk::compareNames("apfel.png", "\xc3\xa4pfel.png") < 0, "the plain letter first");
  // A stray byte turns into U+FFFD in UTF-16, so a key made from the converted name alone would be
  // the same for both. The keys are shown in hex because their bytes need not be printable.
  check(userSortKey("a\xff.png") != userSortKey("a\xfe.png"),
        "names that differ only in a byte that is no UTF-8 still differ: " +
            hex(userSortKey("a\xff.png")) + " " + hex(userSortKey("a\xfe.png")));
  const std::vector<std::string> names = {
      "a.png", "B.png", "\xc3\xa4pfel.png", "Zebra.png", "zz.png", "\xe6\x97\xa5.png",
      "\xe6\x9c\xac.png", "10.png", "9.png", "_x.png", "\xf0\x9f\x98\x80.png", "apfel.png"};
  // Every ordered pair is tried, each name against itself too, so a comparison that contradicts
  // itself when its arguments are swapped is caught. No two names here differ by case alone.
  for (const auto& a : names)
    for (const auto& b : names) {
      const std::wstring wa = tk::os::nativeName(a), wb = tk::os::nativeName(b);
      const int system = ::CompareStringEx(LOCALE_NAME_USER_DEFAULT, NORM_IGNORECASE, wa.c_str(),
                                           int(wa.size()), wb.c_str(), int(wb.size()), nullptr,
                                           nullptr, 0);
      const int ours = tk::compareNames(a, b);
      const int expected = system == CSTR_LESS_THAN ? -1 : system == CSTR_GREATER_THAN ? 1 : 0;
      // compareNames may return any negative or positive number, so only its sign is compared: -5
      // gives 0 - 1 = -1.
      check((ours > 0) - (ours < 0) == expected, "order of " + a + " and " + b + " as the system's");
    }
}

// A fresh folder with a name beyond ASCII in the system's temporary folder.
std::string scratchFolder() {
  wchar_t temp[MAX_PATH + 1] = {};
  // The returned length leaves out the closing null, and the path ends in a backslash, so the
  // folder's name can follow directly.
  const DWORD n = ::GetTempPathW(MAX_PATH + 1, temp);
  // The process id keeps runs at the same time apart. The name ends in a separator, as makeFolder
  // expects and as the tests need to append file names.
  return tk::os::utf8Name(std::wstring(temp, n)) + "os seam \xc3\xa4\xe6\x97\xa5 " +
         std::to_string(::GetCurrentProcessId()) + "\\";
}
// Only the name is worked out here, before main runs; filesAreReadByPosition makes the folder
// itself.
const std::string kFolder = scratchFolder();

// `folder` ends in a separator, which CreateDirectoryW is not given.
void makeFolder(const std::string& folder) {
  const std::wstring name = tk::os::nativeName(folder.substr(0, folder.size() - 1));
  const bool made = ::CreateDirectoryW(name.c_str(), nullptr);
  // Read at once, before the message is put together, since other calls may change the thread's
  // last error. A folder that already exists fails the check too.
  const DWORD error = ::GetLastError();
  check(made, "making " + folder + ": error " + std::to_string(error));
}

// Replaces a file of that name. Nothing is shared while the handle is open, so it must be closed
// before a test opens the file.
void writeFile(const std::string& path, const std::string& bytes) {
  const HANDLE h = ::CreateFileW(tk::os::nativeName(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                 CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  const DWORD error = ::GetLastError();
  DWORD written = 0;
  check(h != INVALID_HANDLE_VALUE && ::WriteFile(h, bytes.data(), DWORD(bytes.size()), &written,
                                                 nullptr) && written == bytes.size(),
        "writing " + path + ": error " + std::to_string(error));
  ::CloseHandle(h);
}

// Makes kFolder, so it must run before foldersListTheirFiles, which puts its own folder inside.
void filesAreReadByPosition() {
  makeFolder(kFolder);
  const std::string name = kFolder + "Gr\xc3\xbc\xc3\x9f" "e \xe6\x97\xa5.xm";
  writeFile(name, "0123456789");
  // The 100 is the largest size accepted, well above the ten bytes written.
  tk::os::OpenedFile f = tk::os::openRegularFile(name, 100);
  check(f.handle != tk::os::kNoFile && f.size == 10 && f.error.empty(), "opens " + f.error);
  char buf[8] = {};
  check(tk::os::readFileAt(f.handle, 3, buf, 4) == 4 && std::string(buf, 4) == "3456",
        "four bytes from 3");
  // Eight bytes are asked for at 8, but only two of the ten remain.
  check(tk::os::readFileAt(f.handle, 8, buf, 8) == 2 && std::string(buf, 2) == "89",
        "fewer at the end");
  // The reads before this one reached the end of the file, so "01" can only come from the position
  // passed in.
  check(tk::os::readFileAt(f.handle, 0, buf, 2) == 2 && std::string(buf, 2) == "01",
        "back to the start: the position is the call's");
  check(tk::os::readFileAt(f.handle, 10, buf, 1) == 0, "nothing past the end");
  tk::os::willNeed(f.handle, 0, 10);
  tk::os::closeFile(f.handle);
  check(tk::os::isRegularFile(name), "a regular file");

  // A limit of 9 is one below the file's size, the nearest case that must be refused. The error
  // texts here are compared exactly, so a change of wording in the toolkit fails these checks.
  const tk::os::OpenedFile small = tk::os::openRegularFile(name, 9);
  check(small.handle == tk::os::kNoFile && small.error == "File too large", small.error);
  const tk::os::OpenedFile folder = tk::os::openRegularFile(kFolder, 100);
  check(folder.handle == tk::os::kNoFile && folder.error == "Not a regular file", folder.error);
  check(!tk::os::isRegularFile(kFolder), "a folder is not a regular file");
  const tk::os::OpenedFile missing = tk::os::openRegularFile(kFolder + "missing.xm", 100);
  check(missing.handle == tk::os::kNoFile && missing.error == "No such file or directory",
        missing.error);
  check(!tk::os::isRegularFile(kFolder + "missing.xm"), "a missing file is not a regular file");
}

void foldersListTheirFiles() {
  const std::string dir = kFolder + "list\\";
  makeFolder(dir);
  for (const char* n : {"b.png", "\xc3\x84.png", "\xe6\x97\xa5\xe6\x9c\xac.png", ".hidden.png",
                        "skip.txt"})
    writeFile(dir + n, "x");
  // The folder's name passes the filter below, so only its being a folder can keep it out of the
  // list; skip.txt is the file the filter itself must drop.
  makeFolder(dir + "sub.png\\");
  const auto names = tk::os::listFiles(dir, [](std::string_view n) {
    // The size test comes first: for a name shorter than four bytes the subtraction would wrap
    // round and substr would throw.
    return n.size() > 4 && n.substr(n.size() - 4) == ".png";
  });
  const std::set<std::string> got(names.begin(), names.end());
  const std::set<std::string> expected = {"b.png", "\xc3\x84.png", "\xe6\x97\xa5\xe6\x9c\xac.png",
                                          ".hidden.png"};
  // Comparing sets leaves the order of the listing open; comparing the sizes as well catches a
  // name listed twice, which the set would hide.
  check(got == expected && names.size() == expected.size(), "the files, not the folder");
  check(tk::os::listFiles(kFolder + "nowhere\\", [](std::string_view) { return true; }).empty(),
        "a missing folder lists nothing");
}

void theProgramKnowsItsFolder() {
  const std::string folder = tk::os::programFolder();
  check(!folder.empty() && folder.back() == '\\', "ends in a separator: " + folder);
  // The program must be built under this very name, or the check fails.
  check(tk::os::isRegularFile(folder + "os_seam_test.exe"), "holds the program: " + folder);
}

void largeBuffersAreMappedApart() {
  const size_t bytes = size_t(3) << 20;
  auto* p = static_cast<unsigned char*>(tk::os::mapLarge(bytes, size_t(2) << 20));
  check(p != nullptr, "maps 3 MiB");
  if (!p) return;
  check(reinterpret_cast<uintptr_t>(p) % 65536 == 0, "on the allocation granularity");
  bool zero = true;
  // One byte in every 4096 is read, 768 in all for 3 MiB, and the last byte separately.
  for (size_t i = 0; i < bytes; i += 4096) zero = zero && p[i] == 0;
  check(zero && p[bytes - 1] == 0, "fresh memory reads as zero");
  // Neither call gives a result to check; the fill after them shows that the memory can still be
  // written.
  tk::os::adviseHugePages(p, bytes);
  tk::os::faultIn(p, bytes);
  std::memset(p, 0xAB, bytes);
  check(p[bytes - 1] == 0xAB, "writable to its end");
  tk::os::unmapLarge(p, bytes);
  MEMORY_BASIC_INFORMATION info{};
  // Only the address is used here, never the memory behind it. MEM_FREE means the range was given
  // back whole; memory merely decommitted would still be MEM_RESERVE.
  check(::VirtualQuery(p, &info, sizeof info) && info.State == MEM_FREE, "released");
}

}  // namespace

int main() {
  namesTravelThroughUtf16();
  nameOrderIsTheUsers();
  filesAreReadByPosition();
  foldersListTheirFiles();
  theProgramKnowsItsFolder();
  largeBuffersAreMappedApart();
  std::printf("%s\n", failures ? "os seam: checks failed" : "os seam: all checks passed");
  return failures ? 1 : 0;
}
