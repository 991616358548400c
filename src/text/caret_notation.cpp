#include "caret_notation.h"

#include <algorithm>

#include "utf8.h"

bool isControlByte(char c) {
    const auto byte = static_cast<unsigned char>(c);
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

// U+009B as <U+009B>; a byte as cat -v shows it: ESC as ^[, 0x9B as M-^[.
void appendVisible(std::string& shown, std::string_view control) {
    const char last = control.back();
    if (control.size() == 2) return appendCodePoint(shown, last);
    if (isC1(last)) shown += "M-";
    appendCaret(shown, last);
}

}  // namespace

size_t controlLength(std::string_view text, C1Controls c1) {
    if (text.empty()) return 0;
    if (isControlByte(text[0])) return 1;
    if (c1 == C1Controls::None) return 0;
    // Under UTF-8 a byte 0x80 to 0x9F where a character starts begins no
    // valid sequence: a stray byte, which some terminals take as a C1 control.
    if (isC1(text[0])) return 1;
    const bool utf8C1 = static_cast<unsigned char>(text[0]) == kUtf8C1Lead && text.size() > 1 && isC1(text[1]);
    return c1 == C1Controls::Utf8 && utf8C1 ? 2 : 0;
}

std::string visibleControls(const std::string& text, C1Controls c1) {
    std::string shown;
    shown.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const std::string_view rest = std::string_view(text).substr(i);
        const size_t length = controlLength(rest, c1);
        if (length == 0) {
            // A whole UTF-8 sequence, so that its continuation bytes are not
            // taken for stray ones.
            const size_t kept = c1 == C1Controls::Utf8 ? std::max<size_t>(utf8Length(rest), 1) : 1;
            shown.append(rest.substr(0, kept));
            i += kept;
            continue;
        }
        appendVisible(shown, std::string_view(text).substr(i, length));
        i += length;
    }
    return shown;
}

std::string caretNotation(const std::string& text) { return visibleControls(text, C1Controls::None); }
