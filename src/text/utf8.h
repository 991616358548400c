// The rules of UTF-8 that every layer reads text by: where a sequence ends
// and which bytes continue one.
#pragma once

#include <cstddef>
#include <string_view>

// Whether a byte continues a multi-byte sequence (10xxxxxx).
constexpr bool isUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Bytes of the UTF-8 character that bytes start with: 1 for a byte that
// starts no valid sequence, 0 when bytes end inside a sequence valid so far.
size_t utf8Length(std::string_view bytes);

// The byte-order mark that some editors put before UTF-8 text.
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
