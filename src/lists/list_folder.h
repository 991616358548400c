// Where lists live: Brevlin's prompt takes a list's name and reads
// notes/NAME.txt, and the companions name lists the same way.
#pragma once

#include <string>

constexpr char kListFolder[] = "notes";

// The file of the list a person names at the prompt.
inline std::string listFileOfName(const std::string& name) { return std::string(kListFolder) + "/" + name + ".txt"; }
