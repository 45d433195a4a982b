/* The page's temporary files for the workbook library
 * (web/xlsxwriter/PageTemporaryFiles.c), driven through the C library as the
 * workbook library drives them; temporary-files.js runs each function in a
 * module of its own, with the worker's stores. Each returns "" when the
 * files did what they should, else what went wrong. */
#include <emscripten.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "xlsxwriter/third_party/tmpfileplus.h"

static char problem[200];

static const char* Problem(const char* text, size_t at) {
  snprintf(problem, sizeof problem, "%s (at %zu)", text, at);
  return problem;
}

static unsigned char ByteAt(size_t at) { return (unsigned char)(at * 131 + at / 7); }

static FILE* Make(void) { return tmpfileplus(NULL, NULL, NULL, 0); }

/* Writes size bytes count at a time (one at a time through fputc). */
static const char* Fill(FILE* file, size_t size, size_t count) {
  unsigned char* bytes = malloc(count);
  for (size_t at = 0; at < size;) {
    const size_t length = at + count <= size ? count : size - at;
    for (size_t i = 0; i < length; ++i) bytes[i] = ByteAt(at + i);
    const int failed =
        length == 1 ? fputc(bytes[0], file) == EOF : fwrite(bytes, 1, length, file) != length;
    if (failed) {
      free(bytes);
      return Problem("a write failed", at);
    }
    at += length;
  }
  free(bytes);
  if (ftell(file) != (long)size)
    return Problem("ftell after the writes is not the size", (size_t)ftell(file));
  return "";
}

/* Reads what Fill wrote, count at a time, up to and past its end. */
static const char* Check(FILE* file, size_t size, size_t count) {
  unsigned char* bytes = malloc(count);
  size_t at = 0, differs = SIZE_MAX;
  for (;;) {
    const size_t got = fread(bytes, 1, count, file);
    for (size_t i = 0; i < got && differs == SIZE_MAX; ++i) {
      if (bytes[i] != ByteAt(at + i)) differs = at + i;
    }
    at += got;
    if (got < count) break;
  }
  free(bytes);
  if (differs != SIZE_MAX) return Problem("a byte read back differs", differs);
  if (ferror(file)) return Problem("a read failed", at);
  if (!feof(file)) return Problem("a short read before the end", at);
  if (at != size) return Problem("read back a different size", at);
  return "";
}

/* Bytes written in writes of writeCount, read back in reads of readCount. */
EMSCRIPTEN_KEEPALIVE const char* tessary_test_round_trip(size_t size, size_t writeCount,
                                                         size_t readCount) {
  FILE* file = Make();
  if (file == NULL) return "no file";
  const char* wrong = Fill(file, size, writeCount);
  if (*wrong) return wrong;
  fflush(file);
  rewind(file);
  if (ftell(file) != 0) return Problem("ftell after the rewind is not 0", (size_t)ftell(file));
  wrong = Check(file, size, readCount);
  if (*wrong) return wrong;
  if (fclose(file) != 0) return "fclose failed";
  return "";
}

/* Several files at once, written in turns, read back in turns. */
EMSCRIPTEN_KEEPALIVE const char* tessary_test_interleaved(size_t size) {
  FILE* files[3];
  for (int f = 0; f < 3; ++f) files[f] = Make();
  for (size_t at = 0; at < size; ++at) {
    for (size_t f = 0; f < 3; ++f) fputc(ByteAt(at + f), files[f]);
  }
  for (int f = 0; f < 3; ++f) rewind(files[f]);
  for (size_t at = 0; at < size; ++at) {
    for (size_t f = 0; f < 3; ++f) {
      if (fgetc(files[f]) != ByteAt(at + f)) return Problem("a byte read back differs", at);
    }
  }
  for (int f = 0; f < 3; ++f) {
    if (fgetc(files[f]) != EOF || !feof(files[f])) return "no end after the last byte";
    fclose(files[f]);
  }
  return "";
}

/* Reads to the end of what file gives: true when that ends in an error,
 * never in the end of the file. What the C library had read ahead before a
 * refusal it may still give. */
static int EndsInError(FILE* file) {
  clearerr(file);
  while (fgetc(file) != EOF) {
  }
  return ferror(file) && !feof(file);
}

/* What the files refuse: after it, neither the file nor a new one reads to
 * its end. kind: "back to the start", "into the middle", "past the end",
 * "a write after the rewind". */
EMSCRIPTEN_KEEPALIVE const char* tessary_test_refusal(const char* kind) {
  FILE* file = Make();
  const size_t size = 100;
  const char* wrong = Fill(file, size, 9);
  if (*wrong) return wrong;
  int refused = 0;
  if (strcmp(kind, "into the middle") == 0) {
    refused = fseek(file, (long)size / 2, SEEK_SET) != 0;
  } else if (strcmp(kind, "past the end") == 0) {
    refused = fseek(file, 10, SEEK_END) != 0;
  } else {
    rewind(file);
    unsigned char bytes[10];
    if (fread(bytes, 1, sizeof bytes, file) != sizeof bytes) return "the first bytes were not read";
    if (strcmp(kind, "back to the start") == 0) {
      refused = fseek(file, 0, SEEK_SET) != 0;
    } else if (strcmp(kind, "a write after the rewind") == 0) {
      refused = fputc('x', file) == EOF || fflush(file) != 0;
    } else {
      return "no such kind";
    }
  }
  if (!refused) return "not refused";
  if (!EndsInError(file)) return "the file still reads to its end";
  FILE* other = Make();
  fputc('y', other);
  rewind(other);
  if (!EndsInError(other)) return "a new file still reads to its end";
  fclose(other);
  fclose(file);
  return "";
}

/* A store that fails under a write: the write fails, and so do the reads. */
EMSCRIPTEN_KEEPALIVE const char* tessary_test_failed_store(size_t size) {
  FILE* file = Make();
  Fill(file, size, 1000);
  if (fflush(file) == 0) return "the write did not fail";
  rewind(file);
  if (!EndsInError(file)) return "the file still reads to its end";
  fclose(file);
  return "";
}
