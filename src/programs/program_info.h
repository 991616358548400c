// What brevlin answers to --help and --version, the GNU way: as the only
// argument each prints and ends the program; every other argument is
// ignored, as it always was.
#pragma once

#include <string>

// The text that argument asks for; empty for an argument that is ignored.
std::string programInfo(const std::string& argument);
