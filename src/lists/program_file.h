// The file this program runs from, to find what was installed beside it.
// Each platform has its own.
#pragma once

#include <string>

// The program's own file; empty where the system does not tell.
std::string programFile();
