// Sorts names as Windows' collation for the user's locale orders them, case ignored
// (CompareStringEx with NORM_IGNORECASE), names equal there by their UTF-8 bytes: the order
// the catalogue must give, asked of the system without the program's code.
//   collate_names.exe IN OUT      IN, OUT: UTF-8 names, one a line
// Prints the user's locale name.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::wstring wide(const std::string& utf8) {
  const int n =
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), int(utf8.size()), nullptr, 0);
  std::wstring w(size_t(std::max(n, 0)), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), int(utf8.size()), w.data(), n);
  return w;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: collate_names IN OUT\n");
    return 2;
  }
  std::vector<std::string> names;
  std::ifstream in(argv[1], std::ios::binary);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) names.push_back(line);
  std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const std::wstring wa = wide(a), wb = wide(b);
    const int order = CompareStringEx(LOCALE_NAME_USER_DEFAULT, NORM_IGNORECASE, wa.data(),
                                      int(wa.size()), wb.data(), int(wb.size()), nullptr, nullptr,
                                      0);
    if (order == 0) std::exit(3);  // the call failed
    return order != CSTR_EQUAL ? order == CSTR_LESS_THAN : a < b;
  });
  std::ofstream out(argv[2], std::ios::binary);
  for (const std::string& n : names) out << n << '\n';
  wchar_t locale[LOCALE_NAME_MAX_LENGTH] = {};
  GetUserDefaultLocaleName(locale, LOCALE_NAME_MAX_LENGTH);
  std::printf("user locale: %ls\n", locale);
  return out ? 0 : 1;
}
