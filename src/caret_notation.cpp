#include "caret_notation.h"

bool isControlByte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && c != '\t' && c != '\n') || byte == 0x7F;
}

std::string caretNotation(const std::string& text) {
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        if (isControlByte(c)) {
            shown += '^';
            shown += static_cast<char>(c ^ 0x40);  // 0x1B to '[', 0x7F to '?'
        } else {
            shown += c;
        }
    }
    return shown;
}
