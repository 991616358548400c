/*
 * Checks decodeKey against tables of byte strings, each paired with the key and length it must
 * report. One helper decodes each row once, from its first byte, so bytes after the first key only
 * show where that key ends. No terminal description is passed, so the default empty one sends
 * every row down the generic path. The tables go from usable keys to dropped sequences, then
 * characters with and without UTF-8, then input that ends early.
 */
#include "key_decoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
    std::string bytes;
    Key key;
    // Bytes the first key takes, which may be fewer than the row holds; 0 means the decoder waits
    // for more.
    size_t length;
};

void expectDecoded(const Case& c, bool utf8, bool moreMayFollow) {
    const DecodedKey decoded = decodeKey(c.bytes, utf8, moreMayFollow);
    // The rows of a table share this line, so the bytes are printed to tell which one failed, with
    // control bytes in readable form.
    EXPECT_EQ(decoded.key, c.key) << testing::PrintToString(c.bytes);
    EXPECT_EQ(decoded.length, c.length) << testing::PrintToString(c.bytes);
}

}  // namespace

TEST(KeyDecoding, EveryKeyInEachOfItsEncodings) {
    // Where b, d or f follows the escape byte the literal is split in two, since a hex escape
    // would take that letter as another of its digits.
    const Case cases[] = {
        {"a", Key::Text, 1},          {"\t", Key::Text, 1},           {"\x1b[D", Key::Left, 3},
        {"\x1bOD", Key::Left, 3},     {"\x1b[1D", Key::Left, 4},      {"\x02", Key::Left, 1},
        {"\x1b[C", Key::Right, 3},    {"\x1bOC", Key::Right, 3},      {"\x06", Key::Right, 1},
        {"\x1b[H", Key::Home, 3},     {"\x1bOH", Key::Home, 3},       {"\x1b[1~", Key::Home, 4},
        {"\x1b[7~", Key::Home, 4},    {"\x01", Key::Home, 1},         {"\x1b[F", Key::End, 3},
        {"\x1bOF", Key::End, 3},      {"\x1b[4~", Key::End, 4},       {"\x1b[8~", Key::End, 4},
        {"\x05", Key::End, 1},        {"\x1b[A", Key::Up, 3},         {"\x1bOA", Key::Up, 3},
        {"\x1b[B", Key::Down, 3},     {"\x1bOB", Key::Down, 3},       {"\x7f", Key::Backspace, 1},
        {"\x08", Key::Backspace, 1},  {"\x1b[3~", Key::Delete, 4},    {"\x15", Key::DeleteToStart, 1},
        {"\x0b", Key::DeleteToEnd, 1}, {"\x17", Key::DeleteWord, 1},  {"\x0c", Key::Redisplay, 1},
        {"\r", Key::Enter, 1},        {"\n", Key::Enter, 1},          {"\x04", Key::EndOfInput, 1},
        // Keypad Enter in application mode; the sun terminal's Home and End.
        {"\x1bOM", Key::Enter, 3},    {"\x1b[214z", Key::Home, 6},    {"\x1b[220z", Key::End, 6},
        // With Shift the same key; with Ctrl or Alt, Left and Right go by words.
        {"\x1b[1;2D", Key::Left, 6},  {"\x1b[d", Key::Left, 3},       {"\x1b[1;5D", Key::WordLeft, 6},
        {"\x1b[1;3D", Key::WordLeft, 6}, {"\x1bOd", Key::WordLeft, 3}, {"\x1bO5D", Key::WordLeft, 4},
        {"\x1b" "b", Key::WordLeft, 2},  {"\x1b[1;5C", Key::WordRight, 6}, {"\x1b" "f", Key::WordRight, 2},
        {"\x1b[1;5A", Key::Up, 6},    {"\x1b[1;5H", Key::Home, 6},    {"\x1b[3;5~", Key::Delete, 6},
        // The readline keys.
        {"\x10", Key::Up, 1},         {"\x0e", Key::Down, 1},         {"\x1b\x7f", Key::DeleteWord, 2},
        {"\x1b\x08", Key::DeleteWord, 2}, {"\x1b" "d", Key::DeleteWordAfter, 2}, {"\x14", Key::Transpose, 1},
        {"\x19", Key::Yank, 1},       {"\x1f", Key::Undo, 1},
    };
    // More input may follow here, yet a complete key must be reported at once and not held back
    // with length 0.
    for (const Case& c : cases) expectDecoded(c, true, true);
}

TEST(KeyDecoding, OtherSequencesAreDroppedWhole) {
    // The length matters as much as None: it says where decoding resumes. ESC [ 5 D has number 5,
    // not 1, so it is no arrow, but all 4 bytes go and no stray D is left to be typed as text.
    const Case cases[] = {
        {"\x1b[1;5P", Key::None, 6},  // Ctrl-F1
        {"\x1b[[A", Key::None, 4},    // the Linux console's F1
        {"\x1b[[E", Key::None, 4},    // and F5
        {"\x1b[224z", Key::None, 6},  // the sun terminal's F1
        {"\x1bO\xc3\xa9", Key::None, 2},  // Alt-O: the character after it is a key of its own
        {"\x1b[5D", Key::None, 4},
        {"\x1b[2~", Key::None, 4},    // Insert
        {"\x1b[5~", Key::None, 4},    // Page Up
        {"\x1b[15~", Key::None, 5},   // F5
        {"\x1bOP", Key::None, 3},     // F1
        {"\x1b[200~x", Key::None, 6}, // a pasted block's start
        {"\x1bx", Key::None, 2},      // Alt-x
        {"\x1b\xc3\xa9", Key::None, 3},  // Alt-é
        {"\x1b\x1b[A", Key::None, 1}, // Escape, then an arrow of its own
        {"\x1b[\x1b[A", Key::None, 2},  // broken off by the next sequence
        {"\x07", Key::None, 1},
        {"\x12", Key::None, 1},
        {"\x1a", Key::None, 1},
    };
    for (const Case& c : cases) expectDecoded(c, true, true);
}

TEST(KeyDecoding, CharactersAreUtf8SequencesOrSingleBytes) {
    // C3 followed by x cannot form a character, so C3 is taken alone with length 1 and x stays for
    // the next call.
    const Case utf8[] = {
        {"\xc3\xa9!", Key::Text, 2}, {"\xe6\x97\xa5", Key::Text, 3}, {"\xf0\x9f\x98\x80", Key::Text, 4},
        {"\xff", Key::Text, 1},      {"\xc3x", Key::Text, 1},
    };
    for (const Case& c : utf8) expectDecoded(c, true, true);
    // Without UTF-8 each byte from 0x80 up is a character of its own, so the two bytes of é take
    // two calls.
    const Case bytes[] = {{"\xc3\xa9", Key::Text, 1}, {"\xe9", Key::Text, 1}, {"\xe6\x97\xa5", Key::Text, 1}};
    for (const Case& c : bytes) expectDecoded(c, false, true);
}

TEST(KeyDecoding, AKeyCutShortWaitsForMoreOrIsTakenAsItStands) {
    const struct {
        std::string bytes;
        // Expected while more input may follow.
        DecodedKey waiting;
        // Expected once nothing more follows: an escape sequence goes with all its bytes, but E6
        // 97 gives up just its first byte as text.
        DecodedKey final;
    } cases[] = {
        {"\x1b", {Key::None, 0}, {Key::None, 1}},
        {"\x1b[", {Key::None, 0}, {Key::None, 2}},
        {"\x1b[1", {Key::None, 0}, {Key::None, 3}},
        {"\x1b[1;5", {Key::None, 0}, {Key::None, 5}},
        {"\x1bO", {Key::None, 0}, {Key::None, 2}},
        {"\x1bO5", {Key::None, 0}, {Key::None, 3}},
        {"\x1b[[", {Key::None, 0}, {Key::None, 3}},
        {"\x1b\xc3", {Key::None, 0}, {Key::None, 2}},
        {"\xc3", {Key::Text, 0}, {Key::Text, 1}},
        {"\xe6\x97", {Key::Text, 0}, {Key::Text, 1}},
    };
    for (const auto& c : cases) {
        expectDecoded({c.bytes, c.waiting.key, c.waiting.length}, true, true);
        expectDecoded({c.bytes, c.final.key, c.final.length}, true, false);
    }
}
