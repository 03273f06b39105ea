#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "toolkit/name_order.h"
#include "toolkit/os/collation.h"

namespace tk {
namespace {

struct SameName {
  const char* what;
  const char* a;
  const char* b;
};

class NamesEqualButForCase : public testing::TestWithParam<SameName> {};

TEST_P(NamesEqualButForCase, CompareEqualWithTheSameKey) {
  const SameName& c = GetParam();
  EXPECT_EQ(compareNames(c.a, c.b), 0) << c.what;
  EXPECT_EQ(nameSortKey(c.a), nameSortKey(c.b)) << c.what;
  EXPECT_EQ(os::userSortKey(c.a), nameSortKey(c.a)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    NameOrder, NamesEqualButForCase,
    testing::Values(SameName{"ascii", "ABC.png", "abc.png"},
                    SameName{"umlauts", "\xc3\x84PFEL.PNG", "\xc3\xa4pfel.png"},
                    SameName{"o umlaut", "\xc3\x96L.xm", "\xc3\xb6l.XM"},
                    SameName{"greek", "\xce\xa3\xce\x91.mod", "\xcf\x83\xce\xb1.mod"},
                    SameName{"cyrillic", "\xd0\xaf.it", "\xd1\x8f.it"}),
    [](const testing::TestParamInfo<SameName>& info) {
      std::string name = info.param.what;
      std::replace(name.begin(), name.end(), ' ', '_');
      return name;
    });

// In C.UTF-8 the order is the characters' code points, case set aside.
TEST(NameOrder, SortsByTheUsersOrderWithCaseIgnored) {
  const std::vector<std::string> sorted = {
      "A.mod",
      "b.xm",
      "c.S3M",
      "Zebra.png",
      "\xc3\xa4pfel.png",           // ä after z
      "\xc3\xb6l.png",              // ö after ä
      "\xe6\x97\xa5.png",           // 日 (U+65E5)
      "\xe6\x9c\xac.png",           // 本 (U+672C)
      "\xf0\x9f\x98\x80.png",       // beyond the first plane
  };
  for (size_t i = 0; i < sorted.size(); ++i)
    for (size_t j = 0; j < sorted.size(); ++j) {
      const int c = compareNames(sorted[i], sorted[j]);
      EXPECT_EQ((c > 0) - (c < 0), (i > j) - (i < j)) << sorted[i] << " / " << sorted[j];
      EXPECT_EQ(nameSortKey(sorted[i]) < nameSortKey(sorted[j]), i < j)
          << sorted[i] << " / " << sorted[j];
    }
  // The keys sort a shuffled list back into that order.
  std::vector<std::string> shuffled = {sorted[5], sorted[0], sorted[8], sorted[3], sorted[1],
                                       sorted[7], sorted[2], sorted[6], sorted[4]};
  std::sort(shuffled.begin(), shuffled.end(), [](const std::string& a, const std::string& b) {
    return nameSortKey(a) < nameSortKey(b);
  });
  EXPECT_EQ(shuffled, sorted);
}

TEST(NameOrder, IgnoresCaseAndKeepsInvalidUtf8Apart) {
  // Two names that differ only in an invalid byte still differ, and don't crash.
  EXPECT_NE(compareNames("a\xff.png", "a\xfe.png"), 0);
  EXPECT_NE(nameSortKey("a\xff.png"), nameSortKey("a.png"));
  EXPECT_NE(nameSortKey("caf\xe9.png"), nameSortKey("cafe.png"));
  // A truncated sequence orders as its bytes, not as the character it began.
  EXPECT_NE(nameSortKey("\xc3"), nameSortKey("\xc3\xa4"));
  EXPECT_EQ(nameSortKey(""), nameSortKey(""));
  EXPECT_LT(compareNames("", "a"), 0);
}

}  // namespace
}  // namespace tk
