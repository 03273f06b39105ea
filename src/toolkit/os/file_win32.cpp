#include "toolkit/os/file.h"

#include <algorithm>

#include "toolkit/os/native_names.h"
#include "toolkit/os/win32.h"

namespace tk::os {
namespace {

HANDLE handleOf(FileHandle file) { return reinterpret_cast<HANDLE>(file); }

// The system's own words for an error, without the full stop and line end it puts after them;
// the two met most often read as they do on POSIX.
std::string systemMessage(DWORD code) {
  if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND)
    return "No such file or directory";
  wchar_t* text = nullptr;
  const DWORD n = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string message = n ? utf8Name(NativeName(text, n)) : "Error " + std::to_string(code);
  if (text) ::LocalFree(text);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                              message.back() == '.' || message.back() == ' '))
    message.pop_back();
  return message;
}

}  // namespace

bool isRegularFile(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesW(nativeName(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES &&
         !(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE));
}

OpenedFile openRegularFile(const std::string& path, uint64_t maxBytes) {
  OpenedFile opened;
  // FILE_FLAG_BACKUP_SEMANTICS lets a folder open, so that it is refused as one below rather
  // than as "access denied"; the sharing lets others write, rename and delete meanwhile, as
  // on POSIX.
  const HANDLE h = ::CreateFileW(nativeName(path).c_str(), GENERIC_READ,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    opened.error = systemMessage(::GetLastError());
    return opened;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (::GetFileType(h) != FILE_TYPE_DISK || !::GetFileInformationByHandle(h, &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    opened.error = "Not a regular file";
  } else if (const uint64_t size = (uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
             size > maxBytes) {
    opened.error = "File too large";
  } else {
    opened.handle = reinterpret_cast<FileHandle>(h);
    opened.size = size;
    return opened;
  }
  ::CloseHandle(h);
  return opened;
}

void closeFile(FileHandle file) noexcept {
  if (file != kNoFile) ::CloseHandle(handleOf(file));
}

size_t readFileAt(FileHandle file, uint64_t offset, void* out, size_t n) {
  size_t done = 0;
  while (done < n) {
    // A positioned read: the offset travels with the call, as with pread.
    OVERLAPPED at{};
    const uint64_t from = offset + done;
    at.Offset = static_cast<DWORD>(from);
    at.OffsetHigh = static_cast<DWORD>(from >> 32);
    const DWORD want = static_cast<DWORD>(std::min<size_t>(n - done, size_t(1) << 30));
    DWORD got = 0;
    if (!::ReadFile(handleOf(file), static_cast<char*>(out) + done, want, &got, &at) || got == 0)
      break;
    done += got;
  }
  return done;
}

// Windows reads ahead on its own for a file read from the start on; it takes no hint for a
// range of a file read by handle.
void willNeed(FileHandle, uint64_t, uint64_t) noexcept {}

}  // namespace tk::os
