// Turns the bytes a terminal sends into keys, apart from acting on them: the
// line editor acts on the keys.
#pragma once

#include <bitset>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

enum class Key {
    None,             // a key the editor does not use, or an escape sequence dropped whole
    Text,             // one character, to be inserted
    Left,             // Left arrow, Ctrl-B
    Right,            // Right arrow, Ctrl-F
    WordLeft,         // Ctrl-Left, Alt-b
    WordRight,        // Ctrl-Right, Alt-f
    Home,             // Home, Ctrl-A
    End,              // End, Ctrl-E
    Up,               // Up arrow, Ctrl-P
    Down,             // Down arrow, Ctrl-N
    Backspace,        // DEL, Ctrl-H
    Delete,           // Delete
    DeleteToStart,    // Ctrl-U
    DeleteToEnd,      // Ctrl-K
    DeleteWord,       // Ctrl-W, Alt-Backspace
    DeleteWordAfter,  // Alt-d
    Transpose,        // Ctrl-T
    Yank,             // Ctrl-Y
    Undo,             // Ctrl-_
    Redisplay,        // Ctrl-L
    Enter,            // Enter, Ctrl-J, keypad Enter
    EndOfInput,       // Ctrl-D
};

// The keys one terminal describes by their bytes, on top of the sequences
// that every terminal of the ANSI kind sends.
struct TerminalKeys {
    std::vector<std::pair<std::string, Key>> keys;  // bytes and what they do
    std::bitset<256> firstBytes;                    // the bytes some key of them starts with
};

struct DecodedKey {
    Key key = Key::None;
    size_t length = 0;  // bytes of the key; 0 when they end inside it and more may follow
};

// The key that bytes (not empty) start with. When moreMayFollow, a key cut
// short has length 0; otherwise it is taken as it stands: an unfinished
// escape sequence is dropped, an unfinished UTF-8 character is taken byte by
// byte.
DecodedKey decodeKey(std::string_view bytes, bool utf8, bool moreMayFollow, const TerminalKeys& terminal = {});

// What a single byte does when no longer key starts with it: None for a byte
// without a job of its own.
Key keyOfByte(unsigned char byte);
