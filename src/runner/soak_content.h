#pragma once
// A content folder for the soak: good, broken and vanishing files, changed while the program
// runs (files deleted, put back, swapped for other bytes; now and then the whole folder gone).
#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/random.h"

namespace artpack::soak {

class SoakContent {
 public:
  // Builds <root>/Artpack/{GFX,ASCII,Music} from the small files of `artpack` plus broken ones.
  SoakContent(std::string root, const std::string& artpack);
  ~SoakContent();
  const std::string& root() const { return root_; }

  // One random change; returns what it did, for the log.
  std::string churn(tk::Random& random);
  // Puts every file back as it was first made.
  void restoreAll();

 private:
  struct File {
    std::string path;            // relative to root
    std::vector<uint8_t> bytes;  // as first made
  };
  void write(const File& f, const std::vector<uint8_t>& bytes) const;

  std::string root_;
  std::vector<File> files_;
};

}  // namespace artpack::soak
