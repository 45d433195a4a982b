// An open file of the system's, owned: closed when its owner lets it go.
// The rooms above io pass it along and hand it back to System; only the io
// room looks at the descriptor behind it.
#pragma once

namespace tessary {

class File {
 public:
  File() = default;
  // Takes over descriptor, which this File closes.
  explicit File(int descriptor) : descriptor_(descriptor) {}
  // Closes what it holds; a close here loses nothing that System::Close or a
  // sync had not already checked.
  ~File();
  File(File&& other) noexcept : descriptor_(other.Release()) {}
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  bool IsOpen() const { return descriptor_ >= 0; }

  // For the io room's own calls. REQUIRES: IsOpen().
  int Descriptor() const { return descriptor_; }

  // Gives up the descriptor without closing it; the File is then closed.
  int Release() {
    const int descriptor = descriptor_;
    descriptor_ = -1;
    return descriptor;
  }

 private:
  int descriptor_ = -1;
};

}  // namespace tessary
