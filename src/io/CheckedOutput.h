// Standard output and standard error as the CLI writes them: through a buffer,
// with every write, the final flush and the close checked, so that a full
// disk, a closed stream or a broken pipe is never taken for success.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tessary {

class CheckedOutput {
 public:
  // Writes to the open descriptor fd; streamName stands for it in messages,
  // such as "standard output".
  CheckedOutput(int fd, std::string streamName);
  CheckedOutput(const CheckedOutput&) = delete;
  CheckedOutput& operator=(const CheckedOutput&) = delete;

  // Appends text, writing the buffer out whenever it fills. After the first
  // failed write nothing more is written.
  void Write(std::string_view text);

  // Writes out what is buffered. Returns false once any write has failed.
  bool Flush();

  // Flushes and, when anything was written, closes the descriptor. Returns
  // false when a write or the close failed.
  bool Close();

  // The first failure, as the run words its own: "Disk full: standard output".
  // REQUIRES: a write or the close failed.
  std::string FailureMessage() const;

 private:
  void WriteOut(const char* data, size_t size);

  int fd_;
  std::string streamName_;
  std::vector<char> buffer_;
  size_t used_ = 0;
  bool written_ = false;  // whether any text was given to Write
  int error_ = 0;         // errno of the first failure; 0 while all is well
};

}  // namespace tessary
