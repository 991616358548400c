#include "byte_words.h"

#include <gtest/gtest.h>

#include <string>

#include "unicode_text.h"

namespace {

// Every byte value at every place in a word of 'a's: found exactly where it
// is the byte asked for, whatever stands beside it.
TEST(ByteWords, FindEachByteAtEachPlace) {
    for (const char asked : {'\0', '\t', '\n', '\r', '"', '|', '\x7f', '\x80', '\xff'})
        for (size_t place = 0; place < 8; ++place)
            for (int value = 0; value < 256; ++value) {
                std::string bytes(8, 'a');
                bytes[place] = static_cast<char>(value);
                const std::uint64_t word = byte_words::wordAt(bytes.data());
                EXPECT_EQ(byte_words::hasByte(word, asked), static_cast<char>(value) == asked)
                    << "byte " << value << " at " << place << ", asked " << static_cast<int>(asked);
                EXPECT_EQ(byte_words::hasHighByte(word), value >= 0x80) << value << " at " << place;
            }
}

// The word-at-a-time pass finds the first byte that is no UTF-8 wherever it
// falls against the words, and passes over whole characters.
TEST(ByteWords, FirstNonUtf8AcrossWordBoundaries) {
    for (size_t place = 0; place < 20; ++place) {
        std::string text(24, 'a');
        text[place] = '\xff';
        EXPECT_EQ(firstNonUtf8(text), place) << place;
        std::string marked(24, 'a');
        marked.replace(place, 2, "\xC3\xA9");  // é
        EXPECT_EQ(firstNonUtf8(marked), std::string::npos) << place;
    }
}

}  // namespace
