// A temporary folder that lives as long as the fuzzing process, with helpers
// to write an input's bytes into files and to count a file's lines.
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "text/LineReader.h"

namespace tessary::fuzz {

class FuzzFolder {
 public:
  FuzzFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tessary-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
  }
  ~FuzzFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }

  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  void Write(const std::string& name, const uint8_t* data, size_t size) const {
    std::FILE* file = std::fopen((*this / name).c_str(), "wb");
    if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) {
      std::abort();
    }
  }
  void Write(const std::string& name, const std::string& bytes) const {
    Write(name, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  }

 private:
  std::string path_;
};

// The number of lines in the file at path, by the reader's own rules.
inline size_t Lines(const std::string& path) {
  LineReader reader(path);
  size_t lines = 0;
  for (; !reader.AtEnd(); reader.ReadLine()) ++lines;
  return lines;
}

// The process's one folder; destroyed at exit.
inline const FuzzFolder& Folder() {
  static FuzzFolder folder;
  return folder;
}

}  // namespace tessary::fuzz
