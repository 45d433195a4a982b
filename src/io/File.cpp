/*
 * Closes an owned descriptor when the File dies or takes another; -1 means none held.
 */
#include "io/File.h"

#include <unistd.h>

namespace tessary {

File::~File() {
  if (descriptor_ >= 0) close(descriptor_);
}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    if (descriptor_ >= 0) close(descriptor_);
    descriptor_ = other.Release();
  }
  return *this;
}

}  // namespace tessary
