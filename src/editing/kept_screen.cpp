#include "kept_screen.h"

#include "characters.h"
#include "console_rows.h"
#include "utf8.h"

namespace {

// Where the escape sequence that starts at `at` ends: one past its final
// byte, or the text's end while it is unfinished.
size_t escapeEnd(std::string_view text, size_t at) {
    const size_t length = escapeLength(text.substr(at));
    return length == 0 ? text.size() : at + length;
}

// A place at or after `from` that starts a row, else a character outside
// every escape sequence.
size_t cutPoint(std::string_view text, size_t from) {
    const size_t rowEnd = text.find('\n', from);
    if (rowEnd != std::string_view::npos) return rowEnd + 1;
    const size_t escape = text.rfind(kEscape, from);
    if (escape != std::string_view::npos && escapeEnd(text, escape) > from) from = escapeEnd(text, escape);
    while (from < text.size() && isUtf8Continuation(text[from])) ++from;
    return from;
}

// The last colour set within text.
void noteLastColour(std::string& colour, std::string_view text) {
    for (size_t at = text.find(kEscape); at != std::string_view::npos; at = text.find(kEscape, at + 1)) {
        const size_t end = escapeEnd(text, at);
        if (text[end - 1] == 'm' && text.substr(at, 2) == "\x1b[") colour = std::string(text.substr(at, end - at));
    }
}

}  // namespace

void keepWritten(KeptScreen& screen, std::string_view bytes, size_t limit) {
    screen.text.append(bytes);
    if (screen.text.size() <= limit) return;
    // Down to three quarters, so that the next writes need no cut.
    const size_t cut = cutPoint(screen.text, screen.text.size() - limit / 4 * 3);
    noteLastColour(screen.colour, std::string_view(screen.text).substr(0, cut));
    screen.text.erase(0, cut);
}

std::string keptAgain(const KeptScreen& screen) { return screen.colour + screen.text; }
