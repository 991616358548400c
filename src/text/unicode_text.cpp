#include "unicode_text.h"

#include <algorithm>

#include "byte_words.h"
#include "utf8.h"

namespace {

// compare cuts the length to what is there, so bytes shorter than the prefix are merely unequal.
bool startsWith(const std::string& bytes, std::string_view prefix) {
    return bytes.compare(0, prefix.size(), prefix) == 0;
}

bool isHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// UTF-16 after its byte-order mark; a lone surrogate or a last odd byte
// becomes U+FFFD, counted, so that nothing is lost without a trace.
DecodedText fromUtf16(std::string_view bytes, bool bigEndian) {
    // Needs i + 1 inside the bytes. The casts to unsigned char keep a byte such as 0xE9 from
    // turning negative before the two are combined.
    const auto unitAt = [&](size_t i) -> char32_t {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? char32_t(first << 8 | second) : char32_t(second << 8 | first);
    };
    DecodedText decoded;
    const auto replace = [&decoded] {
        // Noted before U+FFFD is appended, so it is an offset into the UTF-8 result, not into the
        // UTF-16 input.
        if (decoded.replaced++ == 0) decoded.firstReplaced = decoded.text.size();
        appendUtf8(decoded.text, 0xFFFD);
    };
    // Starts behind the two bytes of the mark, which the callers have already found.
    size_t i = 2;
    for (; i + 1 < bytes.size(); i += 2) {
        const char32_t unit = unitAt(i);
        if (isHighSurrogate(unit) && i + 3 < bytes.size() && isLowSurrogate(unitAt(i + 2))) {
            // Each surrogate carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600.
            appendUtf8(decoded.text, 0x10000 + ((unit - 0xD800) << 10) + (unitAt(i + 2) - 0xDC00));
            i += 2;
        } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
            // Only this unit is replaced; whatever follows a lone high surrogate is read by itself
            // in the next round.
            replace();
        } else {
            appendUtf8(decoded.text, unit);
        }
    }
    // A byte is left over only when the length is odd.
    if (i < bytes.size()) replace();
    return decoded;
}

bool isUtf16Mark(std::string_view bytes) {
    return bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF";
}

// UTF-16 after its mark, unless what follows the mark is UTF-8 without a
// NUL, which UTF-16 text of more than one line always holds.
DecodedText afterUtf16Mark(std::string_view bytes) {
    const std::string_view rest = bytes.substr(2);
    // Nothing after the mark is no contradiction: fromUtf16 then returns an empty text without a
    // conflict.
    if (!rest.empty() && rest.find('\0') == std::string_view::npos && firstNonUtf8(rest) == std::string_view::npos)
        return {std::string(rest), MarkConflict::Utf16MarkBeforeUtf8};
    return fromUtf16(bytes, bytes[0] == '\xFE');
}

// The mark is cut from the bytes in place: a text of many megabytes is not
// held twice.
DecodedText afterUtf8Mark(std::string bytes) {
    bytes.erase(0, kUtf8ByteOrderMark.size());
    if (isUtf16Mark(bytes)) {
        // After the erase bytes[0] belongs to the second mark, which fromUtf16 skips in its turn.
        DecodedText decoded = fromUtf16(bytes, bytes[0] == '\xFE');
        decoded.conflict = MarkConflict::Utf8MarkBeforeUtf16;
        return decoded;
    }
    MarkConflict conflict = MarkConflict::None;
    // NUL is looked for first because it is valid UTF-8, and firstNonUtf8 would let it pass.
    if (bytes.find('\0') != std::string::npos) conflict = MarkConflict::Utf8MarkBeforeNulBytes;
    else if (firstNonUtf8(bytes) != std::string::npos) conflict = MarkConflict::Utf8MarkBeforeOtherBytes;
    return {std::move(bytes), conflict};
}

}  // namespace

DecodedText decodedText(std::string bytes) {
    if (isUtf16Mark(bytes)) return afterUtf16Mark(bytes);
    if (startsWith(bytes, kUtf8ByteOrderMark)) return afterUtf8Mark(std::move(bytes));
    return {std::move(bytes)};
}

std::string asUtf8(const std::string& bytes) { return decodedText(bytes).text; }

void appendUtf8(std::string& text, char32_t codePoint) {
    if ((codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF) codePoint = 0xFFFD;
    const auto byte = [](char32_t bits) { return static_cast<char>(bits); };
    if (codePoint < 0x80) {
        text += byte(codePoint);
    } else if (codePoint < 0x800) {
        // U+00E9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
        text += byte(0xC0 | codePoint >> 6);
        text += byte(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        text += byte(0xE0 | codePoint >> 12);
        text += byte(0x80 | (codePoint >> 6 & 0x3F));
        text += byte(0x80 | (codePoint & 0x3F));
    } else {
        text += byte(0xF0 | codePoint >> 18);
        text += byte(0x80 | (codePoint >> 12 & 0x3F));
        text += byte(0x80 | (codePoint >> 6 & 0x3F));
        text += byte(0x80 | (codePoint & 0x3F));
    }
}

namespace {

// Where the first byte beyond ASCII stands at or after from; the size when none.
size_t firstNonAscii(std::string_view text, size_t from) {
    size_t i = from;
    while (i + 8 <= text.size() && !byte_words::hasHighByte(byte_words::wordAt(text.data() + i))) i += 8;
    while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80) ++i;
    return i;
}

// Calls stray(at) for each byte that is no part of well-formed UTF-8 and
// character() for each character beyond ASCII; ASCII is passed over, eight
// bytes at a time.
template <typename Stray, typename Character>
void forEachByteBeyondAscii(std::string_view text, Stray stray, Character character) {
    for (size_t i = firstNonAscii(text, 0); i < text.size(); i = firstNonAscii(text, i)) {
        const size_t length = utf8Length(text.substr(i));
        if (length <= 1) {
            stray(i++);
        } else {
            character();
            i += length;
        }
    }
}

}  // namespace

size_t firstNonUtf8(std::string_view text) {
    for (size_t i = firstNonAscii(text, 0); i < text.size(); i = firstNonAscii(text, i)) {
        const size_t length = utf8Length(text.substr(i));
        // One byte above 0x7F starts no sequence; none at all ends unfinished.
        if (length <= 1) return i;
        i += length;
    }
    return std::string_view::npos;
}

bool mostlyUtf8(std::string_view text) {
    size_t strays = 0;
    size_t characters = 0;
    forEachByteBeyondAscii(text, [&](size_t) { ++strays; }, [&] { ++characters; });
    return characters > strays;
}

std::vector<size_t> strayBytesReplaced(std::string& text) {
    std::string mended;
    std::vector<size_t> lines;
    size_t copied = 0;  // text before it is in mended
    size_t line = 1;
    size_t counted = 0;  // line counts the line feeds before it
    forEachByteBeyondAscii(
        text,
        [&](size_t at) {
            line += static_cast<size_t>(std::count(text.begin() + static_cast<long>(counted),
                                                   text.begin() + static_cast<long>(at), '\n'));
            counted = at;
            if (lines.empty() || lines.back() != line) lines.push_back(line);
            mended.append(text, copied, at - copied).append("\xEF\xBF\xBD");
            copied = at + 1;
        },
        [] {});
    if (lines.empty()) return lines;
    mended.append(text, copied, std::string::npos);
    text = std::move(mended);
    return lines;
}

size_t lineAt(std::string_view text, size_t offset) {
    const std::string_view before = text.substr(0, std::min(offset, text.size()));
    return 1 + static_cast<size_t>(std::count(before.begin(), before.end(), '\n'));
}
