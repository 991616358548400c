#include "line_editor.h"

#include <algorithm>

#include "blanks.h"
#include "characters.h"
#include "drawn_characters.h"

namespace {

// Every sequence the editor writes.
constexpr char kEraseBelow[] = "\x1b[J";
// After text that ends at the window's edge: a space starts the next row
// whether or not the terminal defers its wrap, and the backspace returns to
// that row's start.
constexpr char kToNextRow[] = " \b";
// A new row where the window does not start one itself.
constexpr char kRowBreak[] = "\r\n";
// The lines recalled are bounded in bytes; the oldest go first.
constexpr size_t kHistoryBytes = 64 * 1024;

Fold foldOf(const LineEditor& editor) { return {editor.shown.columns, editor.shown.window}; }

// Where the window does not wrap after the rows' last column, or the
// terminal would hold two rows as one wrapped line, the editor starts each
// new row itself.
bool breaksRows(const LineEditor& editor) { return editor.breaksFullRows || !wrapsAtRowEnd(foldOf(editor)); }

// What takes the cursor off the last column written, where the text or the
// prompt ends at the end of a row or of a window's row inside it.
std::string leaveRowEnd(const LineEditor& editor, ScreenPoint end) {
    if (end.column >= editor.shown.columns) return breaksRows(editor) ? kRowBreak : kToNextRow;
    return atFoldEdge(end, foldOf(editor)) ? kToNextRow : "";
}

std::string cursorSequence(int count, char direction) {
    return "\x1b[" + std::to_string(count) + direction;  // CUU A, CUD B, CUF C, CUB D
}

std::string windowMoves(ScreenPoint from, ScreenPoint to) {
    std::string moves;
    if (to.row < from.row) moves += cursorSequence(from.row - to.row, 'A');
    if (to.row > from.row) moves += cursorSequence(to.row - from.row, 'B');
    if (to.column == from.column) return moves;
    if (to.column == 0) return moves + '\r';
    if (to.column > from.column) return moves + cursorSequence(to.column - from.column, 'C');
    return moves + cursorSequence(from.column - to.column, 'D');
}

std::string cursorMoves(const LineEditor& editor, ScreenPoint from, ScreenPoint to) {
    return windowMoves(windowPoint(from, foldOf(editor)), windowPoint(to, foldOf(editor)));
}

// --- Characters of the text ---

std::string_view characterAt(const LineEditor& editor, size_t at) {
    const std::string_view rest = std::string_view(editor.text).substr(at);
    return rest.substr(0, characterLength(rest, editor.utf8));
}

int widthOf(const LineEditor& editor, std::string_view character) {
    return drawnWidth(character, editor.utf8, editor.c1);
}

// --- Layout ---

ScreenPoint origin(const LineEditor& editor) { return {0, editor.shown.startColumn}; }

// The point after the characters of the text before `end`.
ScreenPoint pointAfter(const LineEditor& editor, size_t end) {
    ScreenPoint at = origin(editor);
    for (size_t i = 0; i < end;) {
        const std::string_view character = characterAt(editor, i);
        at = after(at, widthOf(editor, character), foldOf(editor));
        i += character.size();
    }
    return at;
}

// Where the terminal's cursor shows when it stands before character `at`.
ScreenPoint cursorPoint(const LineEditor& editor, size_t at) {
    const ScreenPoint before = pointAfter(editor, at);
    if (at == editor.text.size()) return shownAt(before, editor.shown.columns);
    return shownAt(placeOf(before, widthOf(editor, characterAt(editor, at)), foldOf(editor)), editor.shown.columns);
}

// The first byte where the text and the screen differ, moved back to where a
// character starts in both.
size_t firstChange(const LineEditor& editor) {
    const std::string& shown = editor.shown.text;
    const std::string& text = editor.text;
    size_t same = 0;
    if (text.size() >= shown.size() && text.compare(0, shown.size(), shown) == 0)
        same = shown.size();  // the common case of typing at the end, found fast
    else
        same = static_cast<size_t>(std::mismatch(shown.begin(), shown.end(), text.begin(), text.end()).first -
                                   shown.begin());
    for (;;) {
        const size_t start = std::min(characterStartAtOrBefore(text, same, editor.utf8),
                                      characterStartAtOrBefore(shown, same, editor.utf8));
        if (start == same) return same;
        same = start;
    }
}

// Writes the characters from `from` on, the first at `at`; returns where
// they end. A wide character that does not fit the row's end, or the
// window's, is put on the next row by padding the rest with blanks.
ScreenPoint writeFrom(LineEditor& editor, size_t from, ScreenPoint at, std::string& out) {
    if (breaksRows(editor)) at = shownAt(at, editor.shown.columns);  // where the cursor has been put
    for (size_t i = from; i < editor.text.size();) {
        const std::string_view character = characterAt(editor, i);
        const int width = widthOf(editor, character);
        editor.shown.lastCharacter = {i, at};
        const ScreenPoint place = placeOf(at, width, foldOf(editor));
        const int padEnd = place.row > at.row ? editor.shown.columns : place.column;
        if (at.column < padEnd) out.append(static_cast<size_t>(padEnd - at.column), ' ');
        if (place.row > at.row && breaksRows(editor)) out += kRowBreak;
        appendDrawn(out, character, editor.c1);
        at = after(at, width, foldOf(editor));
        i += character.size();
    }
    return at;
}

// Where the character at `offset` of the text begins on the screen, found
// without measuring the text from its start where that is known.
ScreenPoint pointBefore(const LineEditor& editor, size_t offset) {
    if (offset == editor.shown.text.size()) return editor.shown.end;
    // A mark typed after its letter, or a read that ended inside a character.
    if (offset == editor.shown.lastCharacter.offset) return editor.shown.lastCharacter.at;
    return pointAfter(editor, offset);
}

// Rewrites the text from its first change; returns where the text now ends.
ScreenPoint rewriteChanged(LineEditor& editor, size_t changed, std::string& out) {
    const ScreenPoint at = pointBefore(editor, changed);
    editor.shown.lastCharacter = {};
    out += cursorMoves(editor, editor.shown.cursor, shownAt(at, editor.shown.columns));
    const ScreenPoint end = writeFrom(editor, changed, at, out);
    out += leaveRowEnd(editor, end);
    editor.shown.cursor = shownAt(end, editor.shown.columns);
    if (editor.shown.cursor < shownAt(editor.shown.end, editor.shown.columns)) out += kEraseBelow;
    editor.shown.text.resize(changed);
    editor.shown.text.append(editor.text, changed, std::string::npos);
    editor.shown.end = end;
    return end;
}

// --- Editing ---

// Enough to undo a whole session of typing, never the memory of a paste per key.
constexpr size_t kUndoSteps = 1000;

// Every change of the text passes here and is kept for undoing; characters
// typed one after another are undone together.
void replaceText(LineEditor& editor, size_t from, size_t to, std::string_view with, size_t cursorAfter) {
    auto& changes = editor.changes;
    const bool typedOn = from == to && !changes.empty() && changes.back().removed.empty() &&
                         changes.back().at + changes.back().inserted == from;
    if (typedOn) {
        changes.back().inserted += with.size();
    } else {
        if (changes.size() == kUndoSteps) changes.erase(changes.begin());
        changes.push_back({from, editor.text.substr(from, to - from), with.size(), editor.cursor});
    }
    editor.text.replace(from, to - from, with);
    editor.cursor = cursorAfter;
}

void undo(LineEditor& editor) {
    if (editor.changes.empty()) return;
    const TextChange change = std::move(editor.changes.back());
    editor.changes.pop_back();
    editor.text.replace(change.at, change.inserted, change.removed);
    editor.cursor = change.cursor;
}

void insert(LineEditor& editor, std::string_view bytes) {
    if (!bytes.empty()) replaceText(editor, editor.cursor, editor.cursor, bytes, editor.cursor + bytes.size());
}

void removeBetween(LineEditor& editor, size_t from, size_t to) {
    if (from < to) replaceText(editor, from, to, "", from);
}

// Removed, and kept for Ctrl-Y.
void kill(LineEditor& editor, size_t from, size_t to) {
    if (from == to) return;
    editor.killed = editor.text.substr(from, to - from);
    removeBetween(editor, from, to);
}

void removeBeforeCursor(LineEditor& editor) {
    if (editor.cursor > 0)
        removeBetween(editor, previousCharacterStart(editor.text, editor.cursor, editor.utf8), editor.cursor);
}

void removeUnderCursor(LineEditor& editor) {
    if (editor.cursor < editor.text.size())
        removeBetween(editor, editor.cursor, editor.cursor + characterAt(editor, editor.cursor).size());
}


// Words are what blanks part. Bytes of UTF-8 characters are never blanks, so
// bytes serve in both modes; a mark on a blank keeps the two together.
size_t previousWordStart(const LineEditor& editor) {
    size_t start = editor.cursor;
    while (start > 0 && isBlank(editor.text[start - 1])) --start;
    while (start > 0 && !isBlank(editor.text[start - 1])) --start;
    return characterStartAtOrBefore(editor.text, start, editor.utf8);
}

size_t nextWordEnd(const LineEditor& editor) {
    size_t end = editor.cursor;
    while (end < editor.text.size() && isBlank(editor.text[end])) ++end;
    while (end < editor.text.size() && !isBlank(editor.text[end])) ++end;
    return end;
}

// The character before the cursor and the one under it change places, and
// the cursor goes past both; at the end of the line, the last two.
void transpose(LineEditor& editor) {
    if (editor.cursor == 0 || editor.text.size() < 2) return;
    const size_t middle = editor.cursor == editor.text.size()
                              ? previousCharacterStart(editor.text, editor.cursor, editor.utf8)
                              : editor.cursor;
    if (middle == 0) return;
    const size_t start = previousCharacterStart(editor.text, middle, editor.utf8);
    const size_t end = middle + characterAt(editor, middle).size();
    const std::string swapped = editor.text.substr(middle, end - middle) + editor.text.substr(start, middle - start);
    replaceText(editor, start, end, swapped, end);
}

void showRecalled(LineEditor& editor, const History& history, size_t entry) {
    if (editor.recalled == history.size()) editor.draft = editor.text;
    editor.recalled = entry;
    editor.text = entry == history.size() ? editor.draft : history[entry];
    editor.cursor = editor.text.size();
    editor.changes.clear();  // a recalled line is undone on its own
}

void recallEarlier(LineEditor& editor, const History& history) {
    if (editor.recalled > 0) showRecalled(editor, history, editor.recalled - 1);
}

void recallLater(LineEditor& editor, const History& history) {
    if (editor.recalled < history.size()) showRecalled(editor, history, editor.recalled + 1);
}

void moveLeft(LineEditor& editor) {
    if (editor.cursor > 0) editor.cursor = previousCharacterStart(editor.text, editor.cursor, editor.utf8);
}

void moveRight(LineEditor& editor) {
    if (editor.cursor < editor.text.size()) editor.cursor += characterAt(editor, editor.cursor).size();
}

size_t historyBytes(const History& history) {
    size_t bytes = 0;
    for (const std::string& line : history) bytes += line.size();
    return bytes;
}

void remember(LineEditor& editor, History& history) {
    if (!editor.text.empty() && (history.empty() || history.back() != editor.text)) history.push_back(editor.text);
    while (!history.empty() && historyBytes(history) > kHistoryBytes) history.erase(history.begin());
    editor.recalled = history.size();
    editor.draft.clear();
}

}  // namespace

LineEvent applyKey(LineEditor& editor, const History& history, Key key, std::string_view keyBytes) {
    switch (key) {
    case Key::Text: insert(editor, keyBytes); break;
    case Key::Left: moveLeft(editor); break;
    case Key::Right: moveRight(editor); break;
    case Key::WordLeft: editor.cursor = previousWordStart(editor); break;
    case Key::WordRight: editor.cursor = nextWordEnd(editor); break;
    case Key::Home: editor.cursor = 0; break;
    case Key::End: editor.cursor = editor.text.size(); break;
    case Key::Up: recallEarlier(editor, history); break;
    case Key::Down: recallLater(editor, history); break;
    case Key::Backspace: removeBeforeCursor(editor); break;
    case Key::Delete: removeUnderCursor(editor); break;
    case Key::DeleteToStart: kill(editor, 0, editor.cursor); break;
    case Key::DeleteToEnd: kill(editor, editor.cursor, editor.text.size()); break;
    case Key::DeleteWord: kill(editor, previousWordStart(editor), editor.cursor); break;
    case Key::DeleteWordAfter: kill(editor, editor.cursor, nextWordEnd(editor)); break;
    case Key::Transpose: transpose(editor); break;
    case Key::Yank: insert(editor, editor.killed); break;
    case Key::Undo: undo(editor); break;
    case Key::Redisplay: return LineEvent::ShowAgain;
    case Key::Enter: return LineEvent::Entered;
    case Key::EndOfInput:
        if (editor.text.empty()) return LineEvent::InputEnded;
        removeUnderCursor(editor);
        break;
    case Key::None: break;
    }
    return LineEvent::Editing;
}

std::string startLine(LineEditor& editor, const History& history, int columns, int startColumn) {
    editor.text.clear();
    editor.cursor = 0;
    editor.recalled = history.size();
    editor.draft.clear();
    editor.changes.clear();
    return drawAgain(editor, columns, startColumn);
}

std::string drawAgain(LineEditor& editor, int columns, int startColumn) {
    editor.shown.columns = columns;
    editor.shown.startColumn = startColumn;
    editor.shown.text.clear();
    editor.shown.end = origin(editor);
    editor.shown.lastCharacter = {};
    editor.shown.cursor = shownAt(origin(editor), columns);
    return leaveRowEnd(editor, origin(editor)) + refresh(editor);
}

std::string eraseAfterResize(LineEditor& editor, int columns, int startColumn, int promptRows) {
    editor.shown.columns = columns;
    editor.shown.startColumn = startColumn;
    const ScreenPoint cursor = cursorPoint(editor, editor.cursor);
    return cursorMoves(editor, cursor, {-promptRows, 0}) + kEraseBelow;
}

std::string refresh(LineEditor& editor) {
    std::string out;
    const size_t changed = firstChange(editor);
    const bool textChanged = changed < editor.shown.text.size() || changed < editor.text.size();
    const ScreenPoint end = textChanged ? rewriteChanged(editor, changed, out) : editor.shown.end;
    const ScreenPoint cursor =
        editor.cursor == editor.text.size() ? shownAt(end, editor.shown.columns) : cursorPoint(editor, editor.cursor);
    out += cursorMoves(editor, editor.shown.cursor, cursor);
    editor.shown.cursor = cursor;
    return out;
}

std::string finishLine(LineEditor& editor, History& history) {
    editor.cursor = editor.text.size();
    std::string out = refresh(editor);
    // A line that filled its last row has put the cursor on the next row.
    const ScreenPoint cursor = windowPoint(editor.shown.cursor, foldOf(editor));
    const bool onNextRow = cursor.column == 0 && cursor.row > 0;
    if (!onNextRow) out += '\n';
    remember(editor, history);
    return out;
}
