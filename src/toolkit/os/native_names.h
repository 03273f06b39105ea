#pragma once
// File names are UTF-8 throughout the program. At the system's API they are the system's own:
// the same bytes on POSIX (where a name need not be UTF-8 at all, and passes unchanged either
// way), UTF-16 on Windows.
#include <string>
#include <string_view>

namespace tk::os {

#ifdef _WIN32
using NativeName = std::wstring;
#else
using NativeName = std::string;
#endif

// The system's form of a UTF-8 name. On Windows a byte that is not part of valid UTF-8 becomes
// U+FFFD.
NativeName nativeName(std::string_view utf8);
// The UTF-8 form of a name the system gave. On Windows an unpaired surrogate becomes U+FFFD.
std::string utf8Name(const NativeName& native);

// An absolute path (UTF-8, as the system writes it) as the path of a file URL: separated by
// '/' and starting with one. The same on POSIX; on Windows "C:\a\b" becomes "/C:/a/b".
std::string urlPath(std::string_view absolutePath);

}  // namespace tk::os
