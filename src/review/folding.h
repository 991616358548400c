// How the review tells a slip from a wrong answer: a character's text
// without its case and its accents. Built with utf8proc, Unicode's case
// folding with combining marks removed; without it (the Windows build),
// the letters A to Z alone lose their case.
#pragma once

#include <string>
#include <string_view>

// The character's text case-folded and without combining marks.
std::string foldedCharacter(std::string_view character);
