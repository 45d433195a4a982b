/* The workbook library's temporary files in the page, in place of its own
 * (third_party/tmpfileplus), which would keep them in the module's file
 * system, that is in memory: the rows of a sheet of a million lines are
 * some 400 MB of XML, written once into one file and copied once into the
 * next. Here each file's bytes go out of the module as they are written, to
 * the worker's Module.temporaryFiles (worker.js), which keeps them where its
 * host keeps large bytes and gives back what has been read.
 *
 * The library writes a file whole, rewinds it, reads it once to its end
 * and closes it; that is all these files can do. A write after the rewind,
 * or a seek anywhere but the start or where the file already is, fails. So
 * does any later read of any of these files: the library checks the reads
 * of the parts it zips and nothing else, and a part cut short must fail the
 * workbook, not go into it. */
#define _GNU_SOURCE
#include <emscripten.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/types.h>

#include "xlsxwriter/third_party/tmpfileplus.h"

/* Each gives 0 or more on success and -1 on failure. */
EM_JS(int, tessary_temporary_make, (void), { return Module.temporaryFiles.make(); });
EM_JS(int, tessary_temporary_write, (int id, const char* data, size_t size),
      { return Module.temporaryFiles.write(id, HEAPU8.subarray(data, data + size)); });
EM_JS(int, tessary_temporary_read, (int id, char* data, size_t size),
      { return Module.temporaryFiles.read(id, HEAPU8.subarray(data, data + size)); });
EM_JS(void, tessary_temporary_close, (int id), { Module.temporaryFiles.close(id); });

/* Every write to a file is a call out to JavaScript: a megabyte at a time
 * rather than the C library's kilobyte. */
enum { kBufferSize = 1 << 20 };

enum Phase { kWriting, kReading };

struct TemporaryFile {
  int id;
  enum Phase phase;
  off_t size;     /* written */
  off_t position; /* read, once reading */
  char* buffer;   /* the stream's */
};

/* Whether any of the files failed; the module lives for one run. */
static int failed = 0;

static int Refuse(int error) {
  failed = 1;
  errno = error;
  return -1;
}

static ssize_t ReadFile(void* cookie, char* data, size_t size) {
  struct TemporaryFile* file = cookie;
  if (failed) return Refuse(EIO);
  /* While writing, the file is read where it is, at its end. */
  if (file->phase == kWriting || size == 0) return 0;
  const int got = tessary_temporary_read(file->id, data, size);
  if (got < 0) return Refuse(EIO);
  file->position += got;
  return got;
}

static ssize_t WriteFile(void* cookie, const char* data, size_t size) {
  struct TemporaryFile* file = cookie;
  if (size == 0) return 0;
  if (failed) return Refuse(EIO);
  if (file->phase != kWriting) return Refuse(EBADF);
  if (tessary_temporary_write(file->id, data, size) < 0) return Refuse(ENOSPC);
  file->size += (off_t)size;
  return (ssize_t)size;
}

static int SeekFile(void* cookie, off_t* offset, int whence) {
  struct TemporaryFile* file = cookie;
  const off_t here = file->phase == kWriting ? file->size : file->position;
  off_t target = -1;
  if (whence == SEEK_SET) target = *offset;
  if (whence == SEEK_CUR) target = here + *offset;
  if (whence == SEEK_END) target = file->size + *offset;
  if (target == here) {
    *offset = here;
    return 0;
  }
  if (target == 0 && file->phase == kWriting) {
    file->phase = kReading;
    file->position = 0;
    *offset = 0;
    return 0;
  }
  return Refuse(ESPIPE);
}

static int CloseFile(void* cookie) {
  struct TemporaryFile* file = cookie;
  tessary_temporary_close(file->id);
  free(file->buffer);
  free(file);
  return 0;
}

/* The one form the library asks for: an unnamed file, gone once closed. */
FILE* tmpfileplus(const char* dir, const char* prefix, char** pathname, int keep) {
  (void)dir;
  (void)prefix;
  if (pathname != NULL || keep) {
    errno = EINVAL;
    return NULL;
  }
  struct TemporaryFile* file = calloc(1, sizeof *file);
  char* buffer = malloc(kBufferSize);
  if (file == NULL || buffer == NULL) {
    free(file);
    free(buffer);
    errno = ENOMEM;
    return NULL;
  }
  file->id = tessary_temporary_make();
  file->buffer = buffer;
  if (file->id < 0) {
    free(file);
    free(buffer);
    errno = ENOMEM;
    return NULL;
  }
  static const cookie_io_functions_t kFunctions = {ReadFile, WriteFile, SeekFile, CloseFile};
  FILE* stream = fopencookie(file, "w+", kFunctions);
  if (stream == NULL) {
    CloseFile(file);
    errno = ENOMEM;
    return NULL;
  }
  setvbuf(stream, buffer, _IOFBF, kBufferSize);
  return stream;
}
