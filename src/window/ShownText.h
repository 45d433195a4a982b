// Between the bytes that file names are made of and the text the window
// shows: names need not be UTF-8, so each conversion says which way it goes.
#pragma once

#include <QString>
#include <string>

// bytes as the window shows them, in the locale's encoding; a byte that is
// not part of a character shows as U+FFFD, a visible stand-in. For display
// only: the bytes themselves are what is used.
QString ShownText(const std::string& bytes);

// What the user typed, as bytes in the locale's encoding, as a file manager
// names a file the user types.
std::string TypedBytes(const QString& text);
