#pragma once
// Setting and clearing environment variables in a test, the same on Windows (whose C library
// has no setenv) and elsewhere.
#include <stdlib.h>

#include <string>

namespace artpack::testing_support {

inline void setEnv(const char* name, const std::string& value) {
#ifdef _WIN32
  _putenv_s(name, value.c_str());
#else
  setenv(name, value.c_str(), 1);
#endif
}

inline void unsetEnv(const char* name) {
#ifdef _WIN32
  _putenv_s(name, "");  // an empty value removes the variable there
#else
  unsetenv(name);
#endif
}

}  // namespace artpack::testing_support
