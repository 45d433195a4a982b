/* Included first into the page's build of libxlsxwriter's temporary files:
 * in the page every write to a file is a call out to JavaScript, so the
 * rows that the library keeps in its temporary files are written a
 * megabyte at a time rather than the C library's kilobyte. The buffer lives
 * as long as the module, which the page makes afresh for each run. */
#include <stdio.h>
#include <stdlib.h>

static FILE* tessary_buffered_fdopen(int fd, const char* mode) {
  FILE* file = fdopen(fd, mode);
  const size_t size = (size_t)1 << 20;
  char* buffer = file ? (char*)malloc(size) : NULL;
  if (buffer) setvbuf(file, buffer, _IOFBF, size);
  return file;
}
#define fdopen tessary_buffered_fdopen
