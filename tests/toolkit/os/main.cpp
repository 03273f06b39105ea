// The operating-system seam's tests run in one known locale, C.UTF-8 (code point order, full
// Unicode case), whatever the machine's: the name order is the user's, and these tests are
// about how it is applied, not about any one language's rules.
#include <gtest/gtest.h>
#include <stdlib.h>

int main(int argc, char** argv) {
  setenv("LC_ALL", "C.UTF-8", 1);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
