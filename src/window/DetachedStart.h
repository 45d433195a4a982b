// Starting another program without waiting for it, its name and arguments
// passed as bytes: a file name that is not UTF-8 reaches it unchanged.
#pragma once

#include <optional>
#include <string>
#include <vector>

// The file that starting program runs: program itself when it holds a '/',
// else the first executable file of that name in a folder of PATH (an empty
// entry is the working folder). Nothing when there is no such program.
std::optional<std::string> FindProgram(const std::string& program);

// Starts program with arguments, detached from this process so that it
// outlives it and never has to be waited for, as FindProgram finds it. True when the program
// started; false when it could not be found or run, or an argument holds a
// NUL byte.
bool StartDetached(const std::string& program, const std::vector<std::string>& arguments);
