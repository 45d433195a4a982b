// Starting another program without waiting for it, its name and arguments
// passed as bytes: a file name that is not UTF-8 reaches it unchanged.
#pragma once

#include <string>
#include <vector>

// Starts program with arguments, detached from this process so that it
// outlives it and never has to be waited for. A program named without a '/'
// is looked for on PATH. True when the program started; false when it could
// not be found or run.
bool StartDetached(const std::string& program, const std::vector<std::string>& arguments);
