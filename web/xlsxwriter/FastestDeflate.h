/* Included first into the page's build of libxlsxwriter's packager: its
 * zip members are deflated at zlib's fastest level, as the programs have
 * Debian's copy do through their hook on minizip (src/workbook/FastDeflate.*):
 * the same sheet, in about half the time. zlib.h's guard keeps the
 * packager's own include of it from undoing this. */
#include <zlib.h>
#undef Z_DEFAULT_COMPRESSION
#define Z_DEFAULT_COMPRESSION Z_BEST_SPEED
