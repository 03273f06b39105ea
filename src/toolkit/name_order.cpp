/*
 * Compares two names through freshly built collation keys, so both functions order by the same key
 * bytes.
 */
#include "toolkit/name_order.h"

#include "toolkit/os/collation.h"

namespace tk {

std::string nameSortKey(std::string_view name) { return os::userSortKey(name); }

int compareNames(std::string_view a, std::string_view b) {
  const std::string ka = nameSortKey(a), kb = nameSortKey(b);
  return ka < kb ? -1 : kb < ka ? 1 : 0;
}

}  // namespace tk
