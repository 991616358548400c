#include "key_decoding.h"

#include "characters.h"

namespace {

constexpr char kEscape = '\x1b';

constexpr char control(char letter) { return static_cast<char>(letter & 0x1F); }

Key controlKey(char byte) {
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
    case control('U'): return Key::DeleteToStart;
    case control('W'): return Key::DeleteWord;
    case '\x7f': return Key::Backspace;
    default: return Key::None;
    }
}

// Arrows, Home and End as CSI or SS3 end: ESC [ A and ESC O A alike.
Key keyOfFinal(char final) {
    switch (final) {
    case 'A': return Key::Up;
    case 'B': return Key::Down;
    case 'C': return Key::Right;
    case 'D': return Key::Left;
    case 'H': return Key::Home;
    case 'F': return Key::End;
    default: return Key::None;
    }
}

// ESC [ n ~: Home is 1 (and 7 on rxvt), End 4 (and 8), Delete 3.
Key keyOfNumber(std::string_view number) {
    if (number == "1" || number == "7") return Key::Home;
    if (number == "4" || number == "8") return Key::End;
    if (number == "3") return Key::Delete;
    return Key::None;
}

// Keys with modifiers (ESC [ 1 ; 5 D) are other keys: none of them is used.
Key csiKey(std::string_view parameters, char final) {
    if (final == '~') return keyOfNumber(parameters);
    if (parameters.empty() || parameters == "1") return keyOfFinal(final);
    return Key::None;
}

bool isParameterOrIntermediate(char byte) { return byte >= 0x20 && byte <= 0x3F; }

bool isFinal(char byte) { return byte >= 0x40 && byte <= 0x7E; }

DecodedKey cutShort(std::string_view bytes, bool moreMayFollow) {
    return {Key::None, moreMayFollow ? 0 : bytes.size()};
}

DecodedKey decodeCsi(std::string_view bytes, bool moreMayFollow) {
    size_t end = 2;
    while (end < bytes.size() && isParameterOrIntermediate(bytes[end])) ++end;
    if (end == bytes.size()) return cutShort(bytes, moreMayFollow);
    // A byte that cannot end the sequence breaks it off: what came so far is dropped.
    if (!isFinal(bytes[end])) return {Key::None, end};
    return {csiKey(bytes.substr(2, end - 2), bytes[end]), end + 1};
}

DecodedKey decodeEscape(std::string_view bytes, bool utf8, bool moreMayFollow) {
    if (bytes.size() == 1) return cutShort(bytes, moreMayFollow);
    switch (bytes[1]) {
    case '[': return decodeCsi(bytes, moreMayFollow);
    case 'O':
        if (bytes.size() == 2) return cutShort(bytes, moreMayFollow);
        return {keyOfFinal(bytes[2]), 3};
    case kEscape: return {Key::None, 1};  // a lone Escape, then a new sequence
    default: {
        // Alt and a key: the Escape and the character, dropped together.
        const size_t character = utf8 ? utf8Length(bytes.substr(1)) : 1;
        if (character == 0) return cutShort(bytes, moreMayFollow);
        return {Key::None, 1 + character};
    }
    }
}

}  // namespace

DecodedKey decodeKey(std::string_view bytes, bool utf8, bool moreMayFollow) {
    const char first = bytes[0];
    if (first == kEscape) return decodeEscape(bytes, utf8, moreMayFollow);
    const auto byte = static_cast<unsigned char>(first);
    if (byte < 0x20 || byte == 0x7F) return {controlKey(first), 1};
    if (!utf8) return {Key::Text, 1};
    const size_t length = utf8Length(bytes);
    if (length == 0) return moreMayFollow ? DecodedKey{Key::Text, 0} : DecodedKey{Key::Text, 1};
    return {Key::Text, length};
}
