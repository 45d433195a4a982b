// The window's own command-line options, --help and --version, and the
// refusal of any argument that neither it nor Qt knows.
#pragma once

#include <optional>

namespace tessary::window {

// Where argv holds --help, -h or --version, prints the answer of the first
// of them on stdout and returns the exit status: 0, or 1 when stdout could
// not be written. Called before Qt starts, so that the answer needs no
// display.
std::optional<int> AnswerOwnOptions(int argc, char** argv);

// Where argv still holds an argument after QApplication has taken out Qt's
// own options (-platform NAME, -style NAME ...), says so in one line on
// stderr and returns the exit status 2.
std::optional<int> RefuseLeftOverArguments(int argc, char** argv);

}  // namespace tessary::window
