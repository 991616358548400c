// Why a vocabulary list is refused, or loads other than meant: findings by
// line, read from the list's bytes by the loader's own rules, and the mends
// that have one sound reading. Pure: no files, no console.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

struct Finding {
    size_t line = 0;     // from 1
    bool error = false;  // an error refuses the list; a warning does not
    std::string text;    // what is wrong, then a hint of the mend
};

using FindingSink = std::function<void(const Finding&)>;

// Tells found every finding in a list of these bytes, in line order, each as
// soon as it is known, so that the findings of a list of millions of lines
// are never all held at once. An error among them exactly when the loader
// refuses the bytes. Besides the bytes it holds one offset per record.
void forEachFinding(const std::string& bytes, const FindingSink& found);

struct Mend {
    std::string bytes;                 // the list with the mends made
    std::vector<std::string> changes;  // what was changed, one phrase each
};

// Drops a byte-order mark, blank lines and the line ends after the last
// record; everything else stays byte for byte.
Mend mended(const std::string& bytes);
