// How the review tells a slip from a wrong answer: a text without its case,
// and without its case and its accents. Built with utf8proc, Unicode's full
// case folding (composed, so that é typed in two code points is é), with
// combining marks removed for the second; without it (the Windows build),
// the letters A to Z alone lose their case.
#pragma once

#include <string>
#include <string_view>

// The text case-folded and without combining marks.
std::string foldedCharacter(std::string_view text);

// The text case-folded, its accents kept.
std::string caseFolded(std::string_view text);
