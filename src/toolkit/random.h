#pragma once
// The program's one random generator. Random(n) gives a uniform integer in 0..n-1; tests
// seed it to make every run the same.
#include <cstdint>
#include <random>

namespace tk {

class Random {
 public:
  void seed(uint64_t s) { engine_.seed(s); }
  int operator()(int n) {
    if (n <= 0) return 0;
    return static_cast<int>(std::uniform_int_distribution<int64_t>(0, n - 1)(engine_));
  }

 private:
  std::mt19937_64 engine_{0};
};

}  // namespace tk
