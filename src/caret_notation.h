// Control bytes made visible: text from outside (a list, data.bin, a typed
// name) shown at a terminal can then neither move the cursor nor change the
// terminal's state.
#pragma once

#include <string>

// Whether a terminal takes this byte as control rather than text: 0x00 to
// 0x1F other than tab and line feed, and 0x7F.
bool isControlByte(char c);

// The text with every byte 0x00 to 0x1F other than tab and line feed, and
// 0x7F, written as a caret and a letter: ESC as ^[, CR as ^M, BEL as ^G,
// DEL as ^?. Every other byte is kept.
std::string caretNotation(const std::string& text);
