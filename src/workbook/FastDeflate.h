// The workbook's parts compressed at zlib's fastest level. The workbook
// library compresses through minizip at zlib's default level and has no
// option for it; at the default, deflate takes about half of the workbook's
// time, and the fastest level writes a somewhat larger file in a fraction of
// that time.
#pragma once

namespace tessary {

// From now on, the zip members that the workbook library opens in this
// process are deflated at zlib's fastest level. Harmless where the level
// cannot be set (see FastDeflateInForce): the workbook is the same sheet,
// written more slowly.
void UseFastDeflate();

// Whether the level is set in this process: the library's call to minizip
// reaches this unit, which finds minizip's own function behind it.
bool FastDeflateInForce();

}  // namespace tessary
