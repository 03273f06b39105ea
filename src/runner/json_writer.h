/*
 * Builds JSON by appending to one string as the calls arrive, with no tree in between. The writing
 * calls return the writer, so they chain. Opening a container pushes an entry on a stack and
 * closing it pops one, so begins and ends must pair up.
 */
#pragma once
// A minimal JSON writer for the runner's one-line state.
#include <string>
#include <string_view>
#include <vector>

namespace artpack {

class JsonWriter {
 public:
  JsonWriter& beginObject() {
    // Called before the push, while the enclosing container's entry is still on top of the stack.
    sep();
    out_ += '{';
    first_.push_back(true);
    return *this;
  }
  JsonWriter& endObject() {
    out_ += '}';
    first_.pop_back();
    return *this;
  }
  JsonWriter& beginArray() {
    sep();
    out_ += '[';
    first_.push_back(true);
    return *this;
  }
  JsonWriter& endArray() {
    out_ += ']';
    first_.pop_back();
    return *this;
  }
  JsonWriter& key(std::string_view k) {
    sep();
    str(k);
    out_ += ':';
    pendingValue_ = true;
    return *this;
  }
  JsonWriter& value(std::string_view s) {
    sep();
    str(s);
    return *this;
  }
  JsonWriter& value(const char* s) { return value(std::string_view(s)); }
  JsonWriter& value(const std::string& s) { return value(std::string_view(s)); }
  JsonWriter& value(bool b) {
    sep();
    out_ += b ? "true" : "false";
    return *this;
  }
  JsonWriter& value(long long n) {
    sep();
    out_ += std::to_string(n);
    return *this;
  }
  JsonWriter& value(int n) { return value(static_cast<long long>(n)); }
  JsonWriter& value(unsigned n) { return value(static_cast<long long>(n)); }
  // An empty list gives []: the loop adds nothing between the brackets.
  JsonWriter& strings(const std::vector<std::string>& list) {
    beginArray();
    for (const auto& s : list) value(s);
    return endArray();
  }
  const std::string& text() const { return out_; }

 private:
  void sep();
  void str(std::string_view s);
  std::string out_;
  std::vector<bool> first_;
  bool pendingValue_ = false;
};

}  // namespace artpack
