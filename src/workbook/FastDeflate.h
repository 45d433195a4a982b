// The workbook's parts compressed at zlib's fastest level. The workbook
// library compresses through minizip at zlib's default level and has no
// option for it; at the default, deflate takes about half of the workbook's
// time, and the fastest level writes a somewhat larger file in less than
// half of that time.
#pragma once

namespace tessary {

// From now on, the zip members that the workbook library, loaded as
// workbookLibrary (a handle from dlopen), opens in this process are deflated
// at zlib's fastest level. Harmless where the level cannot be set this way
// (see FastDeflate.cpp): the workbook is the same sheet, written more slowly.
void UseFastDeflate(void* workbookLibrary);

}  // namespace tessary
