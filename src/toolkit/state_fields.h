#pragma once
// A part's state as named values, read by the scripted runner and the soak: each part lists
// its fields once, so that a new field is one line in the part that owns it.
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tk {

using StateValue =
    std::variant<bool, int, long long, std::string, std::vector<std::string>, std::vector<int>>;

struct StateField {
  std::string_view name;
  std::function<StateValue()> get;
};

using StateFields = std::vector<StateField>;

// A field that reads `member` as it is when asked (the owner must outlive the field).
template <class T>
StateField field(std::string_view name, const T& member) {
  return {name, [&member] { return StateValue(member); }};
}

}  // namespace tk
