#include "characters.h"

#include <string>

#include "graphemes.h"
#include "utf8.h"

namespace {

bool isAscii(char byte) { return static_cast<unsigned char>(byte) < 0x80; }

// Bytes of the UTF-8 sequence at the start of bytes; 0 for a byte that is
// none, which stands alone.
size_t validSequenceLength(std::string_view bytes) {
    const size_t length = utf8Length(bytes);
    return length == 1 && !isAscii(bytes[0]) ? 0 : length;
}

char32_t decode(std::string_view character) {
    const auto lead = static_cast<unsigned char>(character[0]);
    if (character.size() == 1) return lead;
    char32_t codePoint = lead & (0x7F >> character.size());
    for (size_t i = 1; i < character.size(); ++i)
        codePoint = (codePoint << 6) | (static_cast<unsigned char>(character[i]) & 0x3F);
    return codePoint;
}

// Where the code point (or the byte that stands alone) that holds byte `at` starts.
size_t codePointStartAtOrBefore(std::string_view text, size_t at) {
    for (size_t back = 1; back <= 3 && back <= at; ++back)
        if (validSequenceLength(text.substr(at - back)) > back) return at - back;
    return at;
}

// Where the code point (or the byte that stands alone) that ends at `end` starts.
size_t codePointStartBefore(std::string_view text, size_t end) {
    for (size_t back = end < 4 ? end : 4; back > 1; --back)
        if (validSequenceLength(text.substr(end - back)) == back) return end - back;
    return end - 1;
}

// Whether a character starts at the code point at `at` whatever came before
// the code point in front of it. A byte that is no UTF-8 stands alone.
bool surelyStartsCharacter(std::string_view text, size_t at) {
    const size_t before = codePointStartBefore(text, at);
    const size_t length = validSequenceLength(text.substr(at));
    if (length == 0 || validSequenceLength(text.substr(before)) != at - before) return true;
    return breaksRegardless(decode(text.substr(before, at - before)), decode(text.substr(at, length)));
}

}  // namespace

size_t characterLength(std::string_view text, bool utf8) {
    if (!utf8) return 1;
    size_t end = validSequenceLength(text);
    if (end == 0) return 1;
    // The common case, plain text: ASCII before ASCII always parts.
    if (end == 1 && (text.size() == 1 || (isAscii(text[1]) && text[0] != '\r'))) return 1;
    std::int32_t state = 0;
    char32_t before = decode(text.substr(0, end));
    while (end < text.size()) {
        const size_t next = validSequenceLength(text.substr(end));
        if (next == 0) break;
        const char32_t after = decode(text.substr(end, next));
        if (breaksBetween(before, after, state)) break;
        before = after;
        end += next;
    }
    return end;
}

size_t previousCharacterStart(std::string_view text, size_t end, bool utf8) {
    return utf8 ? characterStartAtOrBefore(text, end - 1, true) : end - 1;
}

size_t characterStartAtOrBefore(std::string_view text, size_t at, bool utf8) {
    if (!utf8 || at >= text.size()) return at;
    // Back to where a character surely starts, then characters lead to the
    // last start at or before `at`.
    size_t from = codePointStartAtOrBefore(text, at);
    while (from > 0 && !surelyStartsCharacter(text, from)) from = codePointStartBefore(text, from);
    size_t start = from;
    for (size_t next = from; next <= at; next += characterLength(text.substr(next), true)) start = next;
    return start;
}

int characterWidth(std::string_view character, bool utf8) {
    if (!utf8 || character.size() == 1) return 1;
    std::u32string codePoints;
    for (size_t at = 0; at < character.size();) {
        const size_t length = validSequenceLength(character.substr(at));
        if (length == 0) return 1;  // a byte that stands alone
        codePoints += decode(character.substr(at, length));
        at += length;
    }
    return characterWidthOf(codePoints);
}
