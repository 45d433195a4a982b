// The size of the buffers that line input and output read and write through.
#pragma once

#include <cstddef>

namespace tessary {

// Large enough that reads and writes cost little per byte. The fuzzing build
// makes it tiny so that lines cross buffer boundaries all the time.
#ifdef TESSARY_IO_BUFFER_SIZE
inline constexpr size_t kIoBufferSize = TESSARY_IO_BUFFER_SIZE;
#else
inline constexpr size_t kIoBufferSize = size_t{1} << 18;
#endif

}  // namespace tessary
