// Text from other programs' files made UTF-8: the encodings spreadsheets and
// trainers save in, and the checks an XML reader owes its input. Pure.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// How a file's byte-order mark and the text after it agree.
enum class MarkConflict {
    None,
    Utf16MarkBeforeUtf8,       // read as the UTF-8 it is
    Utf8MarkBeforeUtf16,       // a UTF-16 mark follows: read as UTF-16
    Utf8MarkBeforeOtherBytes,  // text not UTF-8: kept as its bytes
    Utf8MarkBeforeNulBytes,    // UTF-16 without its own mark, as it seems: kept as its bytes
};

struct DecodedText {
    std::string text;                   // without the mark; UTF-8 unless the conflict says otherwise
    MarkConflict conflict = MarkConflict::None;
    size_t replaced = 0;                // UTF-16 that is no character (a lone surrogate, an odd last byte)
    size_t firstReplaced = std::string::npos;  // where the first U+FFFD put for one stands in text
};

// The bytes as UTF-8: UTF-16 with a byte-order mark (either order) is
// converted, a UTF-8 byte-order mark dropped, anything else kept as it is;
// a mark that the content contradicts gives way to the content.
DecodedText decodedText(std::string bytes);

// The text of decodedText alone.
std::string asUtf8(const std::string& bytes);

// Appends the UTF-8 form of a code point; one that cannot be a character (a
// surrogate, beyond U+10FFFF) becomes U+FFFD.
void appendUtf8(std::string& text, char32_t codePoint);

// Where the first byte stands that is no part of well-formed UTF-8; npos
// when there is none.
size_t firstNonUtf8(std::string_view text);

// Whether text that holds bytes which are no part of well-formed UTF-8 is
// UTF-8 but for them: its characters beyond ASCII outnumber them. Text in
// another encoding seldom forms a character of UTF-8 at all.
bool mostlyUtf8(std::string_view text);

// Each byte that is no part of well-formed UTF-8 written as U+FFFD; the
// lines, from 1, where such bytes stood, each once.
std::vector<size_t> strayBytesReplaced(std::string& text);

// The line, from 1, on which the byte at offset stands.
size_t lineAt(std::string_view text, size_t offset);
