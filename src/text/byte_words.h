// Text looked at eight bytes at a time: long stretches of plain bytes are
// passed over a word at a time rather than a byte at a time.
#pragma once

#include <cstdint>
#include <cstring>

namespace byte_words {

constexpr std::uint64_t kOnes = 0x0101010101010101;
constexpr std::uint64_t kHighBits = 0x8080808080808080;

// The eight bytes from at, in whatever order the machine keeps them: the
// tests below ask only whether some byte is such.
inline std::uint64_t wordAt(const char* at) {
    std::uint64_t word = 0;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// Whether some byte of the word is above 0x7F.
constexpr bool hasHighByte(std::uint64_t word) { return (word & kHighBits) != 0; }

// Whether some byte of the word is zero (exactly: a borrow can move where
// the test finds one, never whether it does).
constexpr bool hasZeroByte(std::uint64_t word) { return ((word - kOnes) & ~word & kHighBits) != 0; }

// Whether some byte of the word is c.
constexpr bool hasByte(std::uint64_t word, char c) {
    return hasZeroByte(word ^ (kOnes * static_cast<unsigned char>(c)));
}

}  // namespace byte_words
