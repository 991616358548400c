#include "caret_notation.h"

namespace {

bool isShownByCaret(unsigned char byte) { return (byte < 0x20 && byte != '\t' && byte != '\n') || byte == 0x7F; }

}  // namespace

std::string caretNotation(const std::string& text) {
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (isShownByCaret(byte)) {
            shown += '^';
            shown += static_cast<char>(byte ^ 0x40);  // 0x1B to '[', 0x7F to '?'
        } else {
            shown += c;
        }
    }
    return shown;
}
