// Control bytes made visible: text from outside (a list, data.bin, a typed
// name) shown at a terminal can then neither move the cursor nor change the
// terminal's state.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Whether a terminal takes this byte as control rather than text: 0x00 to
// 0x1F other than tab and line feed, and 0x7F.
bool isControlByte(char c);

// The text with every byte 0x00 to 0x1F other than tab and line feed, and
// 0x7F, written as a caret and a letter: ESC as ^[, CR as ^M, BEL as ^G,
// DEL as ^?. Every other byte is kept.
std::string caretNotation(const std::string& text);

// The C1 controls (0x80 to 0x9F; CSI, OSC, ST among them) as a terminal
// may receive them under its locale's character set: in UTF-8 as the
// characters U+0080 to U+009F, and as stray bytes that are no valid UTF-8;
// as single bytes in every other character set (even where it draws
// something there, as KOI8-R does, a terminal may obey them). None: C0 only.
enum class C1Controls { Utf8, SingleBytes, None };

// Bytes of the control at the start of text (a character's start) that
// visibleControls shows visibly: 1 for a C0 byte, DEL or a C1 byte, 2 for a
// C1 character in UTF-8, 0 when text starts with none.
size_t controlLength(std::string_view text, C1Controls c1);

// caretNotation, and the C1 controls as well: U+009B as <U+009B>, the byte
// 0x9B as cat -v shows it, M-^[.
std::string visibleControls(const std::string& text, C1Controls c1);
