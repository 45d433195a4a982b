// A temporary folder for a test, with helpers to write and read files byte for byte.
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace tessary::testing {

// A fresh folder for each instance, removed with everything in it when the instance goes; copying
// is deleted, so exactly one object removes the tree.
class TempFolder {
 public:
  TempFolder() {
    // mkdtemp swaps the trailing XXXXXX in place, which is why pattern is a mutable string; the
    // folder exists once the constructor returns, or it throws.
    std::string pattern = (std::filesystem::temp_directory_path() / "tessary-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    // The error_code overload keeps remove_all from throwing out of a destructor; a tree that
    // cannot be removed is left behind without a word.
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return path_; }
  // Joins with a plain slash and touches nothing on disk, so names with subfolders, such as
  // "small/notes.xlsx", pass through as they are.
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  void Write(const std::string& name, const std::string& bytes) const {
    std::filesystem::path file = std::filesystem::path(path_) / name;
    // Missing parent folders are made first, so a name like "run/grammar.txt" can be written into
    // a folder that is still empty.
    std::filesystem::create_directories(file.parent_path());
    WriteFile(file.string(), bytes);
  }
  std::string Read(const std::string& name) const { return ReadFile(path_ + "/" + name); }

  static void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The stream state is checked only after the write, so a file that cannot be opened and a
    // write that fails both throw here.
    if (!out) throw std::runtime_error("cannot write " + path);
  }
  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    // Reads every byte to the end, CR and NUL included, with no newline translation, which is what
    // the byte-exact comparisons in the tests rely on.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  bool Exists(const std::string& name) const {
    return std::filesystem::exists(std::filesystem::path(path_) / name);
  }
  void MakeFolder(const std::string& name) const {
    std::filesystem::create_directories(std::filesystem::path(path_) / name);
  }
  // Names of everything in the folder, sorted, separated by spaces.
  std::string Listing() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
      names.push_back(entry.path().filename().string());
    }
    // directory_iterator yields entries in an unspecified order, so sorting makes the result
    // comparable: entries b and a give "a b". Hidden names such as ".~lock.out.xlsx#" are listed
    // too.
    std::sort(names.begin(), names.end());
    std::string joined;
    for (const std::string& name : names) joined += (joined.empty() ? "" : " ") + name;
    return joined;
  }

 private:
  std::string path_;
};

}  // namespace tessary::testing
