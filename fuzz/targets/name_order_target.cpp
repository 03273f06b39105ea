// The name order on random bytes: two names split from the input. The order must be a
// consistent one (antisymmetric, every name equal to itself) and the sort key must agree
// with the comparison, whatever the bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <string>
#include <string_view>

#include "toolkit/name_order.h"

namespace {
int sign(int v) { return (v > 0) - (v < 0); }
void require(bool ok) {
  if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A UTF-8 collation where the environment names none, as on a desktop.
  static const bool localeSet = ::setenv("LC_ALL", "C.UTF-8", 0) == 0;
  (void)localeSet;
  if (size == 0) return 0;
  const size_t cut = data[0] % size;
  const std::string_view all(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string_view a = all.substr(0, cut), b = all.substr(std::min(cut, all.size()));
  const int ab = sign(tk::compareNames(a, b)), ba = sign(tk::compareNames(b, a));
  require(ab == -ba);
  require(tk::compareNames(a, a) == 0);
  const std::string ka = tk::nameSortKey(a), kb = tk::nameSortKey(b);
  require(sign(ka.compare(kb)) == ab);
  return 0;
}
