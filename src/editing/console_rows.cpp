/*
 * Follows the cursor's column through output that arrives in pieces, and puts a row break before a
 * character that would overrun the row. withRowBreaks cuts the bytes into units by unitLength and
 * hands each to afterEscape, control or character, which move the shared ConsoleRows on. An
 * unfinished unit waits in pending and is put before the next bytes, so one output needs the same
 * ConsoleRows for each write, in order.
 */
#include "console_rows.h"

#include <algorithm>

#include "characters.h"

namespace {

constexpr char kBell = '\x07';
constexpr int kTabStop = 8;

void startRow(ConsoleRows& rows, size_t at) {
    rows.column = 0;
    rows.rowStart = at;
    rows.newRow = true;
}

// A cursor home (ESC [ H, as clearing writes it) starts a row.
void afterEscape(ConsoleRows& rows, std::string_view sequence, const std::string& out) {
    if (sequence.size() >= 3 && sequence[1] == '[' && sequence.back() == 'H') {
        startRow(rows, out.size());
        rows.wrapped = false;
    }
}

void control(ConsoleRows& rows, char byte, std::string& out) {
    // A line feed left out here still starts a row below, so column and rowStart stay right.
    if (byte != '\n' || !rows.wrapped) out += byte;
    // A carriage return keeps wrapped, so that in a CR LF after a full row the line feed is still
    // left out.
    if (byte != '\r') rows.wrapped = false;
    if (byte == '\r' || byte == '\n') startRow(rows, out.size());
    // A full row's cursor stands on its last column.
    if (byte == '\b') rows.column = std::max(std::min(rows.column, kConsoleColumns - 1) - 1, 0);
    if (byte == '\t') rows.column = columnAfterTab(rows.column, kConsoleColumns);
}

void character(ConsoleRows& rows, std::string_view bytes, bool utf8, std::string_view rowBreak, std::string& out) {
    const int width = characterWidth(bytes, utf8);
    // Width 0 never breaks, so a combining mark stays with a full row. A wide character at column
    // 79 breaks early, as 79 + 2 is past 80.
    if (width > 0 && rows.column + width > kConsoleColumns) {
        out += rowBreak;
        startRow(rows, out.size());
    }
    rows.column += width;
    rows.wrapped = rowBreak.empty() && rows.column == kConsoleColumns;
    out += bytes;
}

// Bytes of the unit (escape sequence, character or control byte) at the
// start of text, or 0 while it is unfinished.
size_t unitLength(std::string_view text, bool utf8) {
    // Unsigned, as a byte from 0x80 up could be negative in a plain char and pass for a control
    // below 0x20.
    const auto byte = static_cast<unsigned char>(text[0]);
    if (byte == kEscape) return escapeLength(text);
    if (byte < 0x20 || byte == 0x7F || !utf8) return 1;
    return utf8Length(text);
}

}  // namespace

int columnAfterTab(int column, int columns) {
    if (column >= columns - 1) return column;
    // From column 10 this gives 16; from 78 it would give 80, so it is held to 79.
    return std::min((column / kTabStop + 1) * kTabStop, columns - 1);
}

size_t escapeLength(std::string_view text) {
    if (text.size() < 2) return 0;
    if (text[1] == '[') {
        // Starts past the '[', which is itself within the range of final bytes.
        for (size_t end = 2; end < text.size(); ++end)
            if (text[end] >= 0x40 && text[end] <= 0x7E) return end + 1;
        return 0;
    }
    if (text[1] == ']') {
        for (size_t end = 2; end < text.size(); ++end) {
            if (text[end] == kBell) return end + 1;
            if (text[end] == kEscape) return end + 1 < text.size() ? end + 2 : 0;
        }
        return 0;
    }
    return 2;
}

std::string withRowBreaks(ConsoleRows& rows, std::string_view bytes, bool utf8, std::string_view rowBreak) {
    std::string text = rows.pending;
    text.append(bytes);
    rows.pending.clear();
    // newRow and rowStart speak of this call's output alone.
    rows.newRow = false;
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const std::string_view rest = std::string_view(text).substr(i);
        const size_t length = unitLength(rest, utf8);
        if (length == 0) {
            rows.pending = std::string(rest);
            break;
        }
        const std::string_view unit = rest.substr(0, length);
        const auto byte = static_cast<unsigned char>(unit[0]);
        if (byte == kEscape) {
            out += unit;
            afterEscape(rows, unit, out);
        } else if (byte < 0x20 || byte == 0x7F) {
            control(rows, unit[0], out);
        } else {
            character(rows, unit, utf8, rowBreak, out);
        }
        i += length;
    }
    return out;
}
