// Text from other programs' files made UTF-8: the encodings spreadsheets and
// trainers save in, and the checks an XML reader owes its input. Pure.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The bytes as UTF-8: UTF-16 with a byte-order mark (either order) is
// converted, a UTF-8 byte-order mark dropped, anything else kept as it is.
std::string asUtf8(const std::string& bytes);

// Appends the UTF-8 form of a code point; one that cannot be a character (a
// surrogate, beyond U+10FFFF) becomes U+FFFD.
void appendUtf8(std::string& text, char32_t codePoint);

// Where the first byte stands that is no part of well-formed UTF-8; npos
// when there is none.
size_t firstNonUtf8(std::string_view text);

// The line, from 1, on which the byte at offset stands.
size_t lineAt(std::string_view text, size_t offset);
