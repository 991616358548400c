// The key reader of the POSIX console layer: bytes from the terminal, cut
// into whole keys.
//
// The grammar accepted is what terminals send for one key press: a single
// byte (a control or a character, a UTF-8 character whole), ESC [ followed
// by parameter bytes and one final byte (CSI: arrows, Home, End, Delete,
// function keys, keys with modifiers; ESC [ [ and a letter, the Linux
// console's F1 to F5), ESC O, perhaps a modifier, and one final byte (SS3:
// the same keys in application mode, keypad Enter), or ESC and one character
// (Alt and a key); and
// before these, the keys the user's terminal describes in terminfo. A
// terminal writes all bytes of one key at once, so a key cut short waits a
// tenth of a second for the rest and is then taken as it stands; without
// that wait, the rest of an arrow would be typed as text, and without its
// end a lone Escape would hold the next key back.
#include "terminal_posix_internal.h"

#include <cerrno>
#include <string>

#include <poll.h>
#include <unistd.h>

#include "characters.h"
#include "described_keys.h"

namespace {

// The rest of an escape sequence arrives at once; a lone Escape does not
// continue.
constexpr int kEscapeWaitMs = 100;
// Longer than any key's escape sequence.
constexpr int kLongestKey = 16;

std::string_view untaken(const TypedBytes& typed) { return std::string_view(typed.bytes).substr(typed.taken); }

bool readTyped(TypedBytes& state) {
    state.bytes.erase(0, state.taken);
    state.taken = 0;
    char chunk[4096];
    for (;;) {
        const ssize_t got = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (got > 0) {
            state.bytes.append(chunk, static_cast<size_t>(got));
            return true;
        }
        if (got < 0 && errno == EINTR) continue;
        return false;  // the terminal is gone
    }
}

// What ended a wait for input: bytes, a signal, the time, or the terminal.
enum class Readiness { Bytes, Signal, TimedOut, Ended };

// timeoutMs below 0 waits without end.
Readiness waitForInput(TypedBytes& typed, int timeoutMs) {
    const int wake = signalFlags.wakePipe[0];
    pollfd watched[2] = {{STDIN_FILENO, POLLIN, 0}, {wake, POLLIN, 0}};
    const int ready = ::poll(watched, 2, timeoutMs);
    if (ready < 0) return errno == EINTR ? Readiness::Signal : Readiness::Ended;
    if (ready == 0) return Readiness::TimedOut;
    if (watched[1].revents != 0) {
        // Emptied each time: what the signals ask is in their flags, which a
        // new output line may have cleared already.
        char wakes[64];
        while (::read(wake, wakes, sizeof wakes) > 0) continue;
        return Readiness::Signal;
    }
    return readTyped(typed) ? Readiness::Bytes : Readiness::Ended;
}

Wake take(TypedBytes& typed, const DecodedKey& key, std::string_view& bytes) {
    bytes = untaken(typed).substr(0, key.length);
    typed.taken += key.length;
    return Wake::Key;
}

// Reads one byte from the terminal; false when nothing more can be read.
bool readByte(unsigned char& byte) {
    for (;;) {
        const ssize_t got = ::read(STDIN_FILENO, &byte, 1);
        if (got == 1) return true;
        if (got < 0 && errno == EINTR) continue;
        return false;
    }
}

// Drops up to count bytes, fewer if the input runs dry first.
void dropBytes(int count) {
    unsigned char byte = 0;
    while (count-- > 0 && readByte(byte)) continue;
}

// The bytes that follow the first byte of one key press: the rest of an escape
// sequence (arrows, function keys) or of a UTF-8 character.
void consumeRestOfKey(unsigned char first) {
    if (first == static_cast<unsigned char>(kEscape)) {
        setInputMode(kRestOfKey);
        dropBytes(kLongestKey);
        return;
    }
    dropBytes((first >= 0xF0) ? 3 : (first >= 0xE0) ? 2 : (first >= 0xC0) ? 1 : 0);
}

// The next whole key of what was typed, or none (length 0).
DecodedKey typedKey(const ConsoleState& console, bool moreMayFollow) {
    return decodeKey(untaken(console.typed), console.terminal.utf8, moreMayFollow, console.describedKeys);
}

}  // namespace

// A signal that interrupts the wait is never taken as a key.
Wake readKey(ConsoleState& console, DecodedKey& key, std::string_view& bytes, int timeoutMs) {
    TypedBytes& typed = console.typed;
    for (;;) {
        if (signalFlags.resumed || signalFlags.resized) return takeSignal();
        if (!untaken(typed).empty()) {
            key = typedKey(console, true);
            if (key.length > 0) return take(typed, key, bytes);
        }
        const bool keyBegun = !untaken(typed).empty();
        switch (waitForInput(typed, keyBegun ? kEscapeWaitMs : timeoutMs)) {
        case Readiness::Bytes:
        case Readiness::Signal: break;
        case Readiness::TimedOut:
            if (!keyBegun) return Wake::TimedOut;
            key = typedKey(console, false);
            return take(typed, key, bytes);
        case Readiness::Ended: return Wake::Ended;
        }
    }
}

bool keyWaiting(ConsoleState& console) {
    return !untaken(console.typed).empty() && typedKey(console, true).length > 0;
}

bool readKeyPress(char* key) {
    unsigned char first = 0;
    if (!readByte(first)) return false;
    if (key) *key = static_cast<char>(first);
    consumeRestOfKey(first);
    return true;
}
