#include "key_decoding.h"

#include "characters.h"

namespace {

constexpr unsigned char control(char letter) { return static_cast<unsigned char>(letter & 0x1F); }

// Arrows, Home and End as CSI or SS3 end: ESC [ A and ESC O A alike; with
// Ctrl or Alt held, Left and Right go by words.
Key keyOfFinal(char final, bool byWord) {
    switch (final) {
    case 'A': return Key::Up;
    case 'B': return Key::Down;
    case 'C': return byWord ? Key::WordRight : Key::Right;
    case 'D': return byWord ? Key::WordLeft : Key::Left;
    case 'H': return Key::Home;
    case 'F': return Key::End;
    default: return Key::None;
    }
}

// rxvt's arrows with Shift (ESC [ a) and with Ctrl (ESC O a).
Key keyOfLowerFinal(char final, bool byWord) {
    return final >= 'a' && final <= 'd' ? keyOfFinal(static_cast<char>(final - 'a' + 'A'), byWord) : Key::None;
}

// ESC [ n ~: Home is 1 (and 7 on rxvt), End 4 (and 8), Delete 3. ESC [ n z:
// the sun terminal's Home 214 and End 220.
Key keyOfNumber(int number, char final) {
    if (final == 'z') return number == 214 ? Key::Home : number == 220 ? Key::End : Key::None;
    if (number == 1 || number == 7) return Key::Home;
    if (number == 4 || number == 8) return Key::End;
    if (number == 3) return Key::Delete;
    return Key::None;
}

// The parameters of a key sequence: a number and xterm's modifiers
// (ESC [ 1 ; 5 D is Ctrl-Left). Anything else makes the key one of no use.
struct Parameters {
    int number = 1;
    int modifiers = 1;  // 1 + Shift 1 + Alt 2 + Ctrl 4 + Meta 8
    bool plain = true;  // digits and at most one ';' only
};

Parameters parametersOf(std::string_view text) {
    Parameters parameters;
    int* field = &parameters.number;
    int value = -1;
    for (const char byte : text) {
        if (byte >= '0' && byte <= '9' && value < 10000) {
            value = (value < 0 ? 0 : value * 10) + (byte - '0');
        } else if (byte == ';' && field == &parameters.number) {
            if (value >= 0) *field = value;
            field = &parameters.modifiers;
            value = -1;
        } else {
            parameters.plain = false;
        }
    }
    if (value >= 0) *field = value;
    return parameters;
}

bool byWord(const Parameters& parameters) { return ((parameters.modifiers - 1) & (2 | 4 | 8)) != 0; }

Key csiKey(std::string_view text, char final) {
    const Parameters parameters = parametersOf(text);
    if (!parameters.plain) return Key::None;
    if (final == '~' || final == 'z') return keyOfNumber(parameters.number, final);
    if (parameters.number != 1) return Key::None;
    if (final >= 'a' && final <= 'd') return keyOfLowerFinal(final, false);
    return keyOfFinal(final, byWord(parameters));
}

bool isParameterOrIntermediate(char byte) { return byte >= 0x20 && byte <= 0x3F; }

bool isFinal(char byte) { return byte >= 0x40 && byte <= 0x7E; }

DecodedKey cutShort(std::string_view bytes, bool moreMayFollow) {
    return {Key::None, moreMayFollow ? 0 : bytes.size()};
}

DecodedKey decodeCsi(std::string_view bytes, bool moreMayFollow) {
    // The Linux console's F1 to F5: ESC [ [ A to ESC [ [ E.
    if (bytes.size() > 2 && bytes[2] == '[')
        return bytes.size() > 3 ? DecodedKey{Key::None, 4} : cutShort(bytes, moreMayFollow);
    size_t end = 2;
    while (end < bytes.size() && isParameterOrIntermediate(bytes[end])) ++end;
    if (end == bytes.size()) return cutShort(bytes, moreMayFollow);
    // A byte that cannot end the sequence breaks it off: what came so far is dropped.
    if (!isFinal(bytes[end])) return {Key::None, end};
    return {csiKey(bytes.substr(2, end - 2), bytes[end]), end + 1};
}

// SS3: ESC O, perhaps a modifier (ESC O 5 D), and a final byte. Keypad
// Enter in application mode is ESC O M.
DecodedKey decodeSs3(std::string_view bytes, bool moreMayFollow) {
    size_t end = 2;
    while (end < bytes.size() && bytes[end] >= '0' && bytes[end] <= '9') ++end;
    if (end == bytes.size()) return cutShort(bytes, moreMayFollow);
    const char final = bytes[end];
    // Alt-O and then a key of its own: only what came so far goes.
    if (!isFinal(final)) return {Key::None, end};
    if (final == 'M') return {Key::Enter, end + 1};
    if (final >= 'a' && final <= 'd') return {keyOfLowerFinal(final, true), end + 1};
    Parameters parameters;
    parameters.modifiers = parametersOf(bytes.substr(2, end - 2)).number;
    return {keyOfFinal(final, byWord(parameters)), end + 1};
}

// Alt and a key, as readline reads it: b and f move by words, d and
// Backspace delete one; the others are dropped with their character.
Key altKey(char byte) {
    switch (byte) {
    case 'b': return Key::WordLeft;
    case 'f': return Key::WordRight;
    case 'd': return Key::DeleteWordAfter;
    case '\x7f':
    case '\b': return Key::DeleteWord;
    default: return Key::None;
    }
}

DecodedKey decodeEscape(std::string_view bytes, bool utf8, bool moreMayFollow) {
    if (bytes.size() == 1) return cutShort(bytes, moreMayFollow);
    switch (bytes[1]) {
    case '[': return decodeCsi(bytes, moreMayFollow);
    case 'O': return decodeSs3(bytes, moreMayFollow);
    case kEscape: return {Key::None, 1};  // a lone Escape, then a new sequence
    default: {
        const size_t character = utf8 ? utf8Length(bytes.substr(1)) : 1;
        if (character == 0) return cutShort(bytes, moreMayFollow);
        return {character == 1 ? altKey(bytes[1]) : Key::None, 1 + character};
    }
    }
}

DecodedKey decodeGeneric(std::string_view bytes, bool utf8, bool moreMayFollow) {
    const char first = bytes[0];
    if (first == kEscape) return decodeEscape(bytes, utf8, moreMayFollow);
    const auto byte = static_cast<unsigned char>(first);
    if (byte < 0x20 || byte == 0x7F) return {keyOfByte(byte), 1};
    if (!utf8) return {Key::Text, 1};
    const size_t length = utf8Length(bytes);
    if (length == 0) return moreMayFollow ? DecodedKey{Key::Text, 0} : DecodedKey{Key::Text, 1};
    return {Key::Text, length};
}

// The longest of the terminal's own keys that bytes start with; length 0
// when there is none or when bytes may still grow into a longer one.
DecodedKey decodeDescribed(std::string_view bytes, bool moreMayFollow, const TerminalKeys& terminal, bool& waiting) {
    DecodedKey found;
    for (const auto& [sequence, key] : terminal.keys) {
        if (bytes.size() < sequence.size()) {
            if (sequence.compare(0, bytes.size(), bytes) == 0) waiting = moreMayFollow;
        } else if (sequence.size() > found.length && bytes.compare(0, sequence.size(), sequence) == 0) {
            found = {key, sequence.size()};
        }
    }
    return found;
}

}  // namespace

Key keyOfByte(unsigned char byte) {
    switch (byte) {
    case control('A'): return Key::Home;
    case control('B'): return Key::Left;
    case control('D'): return Key::EndOfInput;
    case control('E'): return Key::End;
    case control('F'): return Key::Right;
    case control('H'): return Key::Backspace;
    case '\t': return Key::Text;
    case '\n':
    case '\r': return Key::Enter;
    case control('K'): return Key::DeleteToEnd;
    case control('L'): return Key::Redisplay;
    case control('N'): return Key::Down;
    case control('P'): return Key::Up;
    case control('T'): return Key::Transpose;
    case control('U'): return Key::DeleteToStart;
    case control('W'): return Key::DeleteWord;
    case control('Y'): return Key::Yank;
    case control('_'): return Key::Undo;
    case 0x7F: return Key::Backspace;
    default: return Key::None;
    }
}

DecodedKey decodeKey(std::string_view bytes, bool utf8, bool moreMayFollow, const TerminalKeys& terminal) {
    if (!terminal.firstBytes[static_cast<unsigned char>(bytes[0])]) return decodeGeneric(bytes, utf8, moreMayFollow);
    bool waiting = false;
    const DecodedKey described = decodeDescribed(bytes, moreMayFollow, terminal, waiting);
    if (waiting) return {Key::None, 0};
    // A key of the terminal's own wins, save that a single byte of it (a
    // lone Escape) never cuts a longer sequence short.
    if (described.length >= 2) return described;
    const DecodedKey generic = decodeGeneric(bytes, utf8, moreMayFollow);
    return described.length == 1 && generic.length == 1 ? described : generic;
}
