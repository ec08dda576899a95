#pragma once
// Where the running program lives, for the files kept beside it.

#include <string>

// The directory of the program file, without a trailing separator.
std::string ApplicationDirectory();
