#pragma once
// Names for parameterised cases taken from each case's own description, so that a failure
// reads ".../case_ignored_in_sorting" rather than ".../3".
#include <cctype>
#include <string>
#include <string_view>

namespace artpack::testing_support {

// Letters and digits kept, every run of anything else one '_', none at either end.
inline std::string caseName(std::string_view what) {
  std::string name;
  bool gap = false;
  for (unsigned char ch : what) {
    if (!std::isalnum(ch)) {
      gap = !name.empty();
      continue;
    }
    if (gap) name += '_';
    gap = false;
    name += char(ch);
  }
  return name;
}

// The name generator of INSTANTIATE_TEST_SUITE_P for cases that carry a `what`.
struct NamedByWhat {
  template <class ParamInfo>
  std::string operator()(const ParamInfo& info) const {
    return caseName(info.param.what);
  }
};

}  // namespace artpack::testing_support
