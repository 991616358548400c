/*
 * Rewrites text so that control characters show as printable ones instead of acting on a terminal.
 * One pass over the bytes replaces the ASCII controls in every mode, and the C1 controls as single
 * bytes or as UTF-8 pairs when the caller asks for it. All other bytes are copied unchanged.
 */
#include "caret_notation.h"

bool isControlByte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    // Compared as unsigned, since a signed char would put bytes from 0x80 up below 0x20. Carriage
    // return counts as a control and shows as ^M.
    return (byte < 0x20 && c != '\t' && c != '\n') || byte == 0x7F;
}

namespace {

constexpr unsigned char kC1First = 0x80;
constexpr unsigned char kC1Last = 0x9F;
constexpr unsigned char kUtf8C1Lead = 0xC2;  // U+0080 to U+009F are C2 80 to C2 9F

bool isC1(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= kC1First && byte <= kC1Last;
}

void appendCaret(std::string& shown, char c) {
    shown += '^';
    shown += static_cast<char>((c & 0x7F) ^ 0x40);  // 0x1B to '[', 0x7F to '?'
}

void appendCodePoint(std::string& shown, char c) {
    constexpr char kHex[] = "0123456789ABCDEF";
    const auto byte = static_cast<unsigned char>(c);
    shown += "<U+00";
    shown += kHex[byte >> 4];
    shown += kHex[byte & 0x0F];
    shown += '>';
}

}  // namespace

std::string visibleControls(const std::string& text, C1Controls c1) {
    std::string shown;
    shown.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (isControlByte(c)) {
            appendCaret(shown, c);
        } else if (c1 == C1Controls::SingleBytes && isC1(c)) {
            // 0x9B becomes M-^[, as appendCaret drops the high bit.
            shown += "M-";
            appendCaret(shown, c);
        } else if (c1 == C1Controls::Utf8 && static_cast<unsigned char>(c) == kUtf8C1Lead && i + 1 < text.size() &&
                   isC1(text[i + 1])) {
            // C2 85 becomes <U+0085>, and ++i steps over the second byte.
            appendCodePoint(shown, text[++i]);
        } else {
            shown += c;
        }
    }
    return shown;
}

std::string caretNotation(const std::string& text) { return visibleControls(text, C1Controls::None); }
