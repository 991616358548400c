// Turns the bytes a terminal sends into keys, apart from acting on them: the
// line editor acts on the keys.
#pragma once

#include <cstddef>
#include <string_view>

enum class Key {
    None,          // a key the editor does not use, or an escape sequence dropped whole
    Text,          // one character, to be inserted
    Left,          // Left arrow, Ctrl-B
    Right,         // Right arrow, Ctrl-F
    Home,          // Home, Ctrl-A
    End,           // End, Ctrl-E
    Up,            // Up arrow
    Down,          // Down arrow
    Backspace,     // DEL, Ctrl-H
    Delete,        // Delete
    DeleteToStart, // Ctrl-U
    DeleteToEnd,   // Ctrl-K
    DeleteWord,    // Ctrl-W
    Redisplay,     // Ctrl-L
    Enter,         // Enter, Ctrl-J
    EndOfInput,    // Ctrl-D
};

struct DecodedKey {
    Key key = Key::None;
    size_t length = 0;  // bytes of the key; 0 when they end inside it and more may follow
};

// The key that bytes (not empty) start with. When moreMayFollow, a key cut
// short has length 0; otherwise it is taken as it stands: an unfinished
// escape sequence is dropped, an unfinished UTF-8 character is taken byte by
// byte.
DecodedKey decodeKey(std::string_view bytes, bool utf8, bool moreMayFollow);
