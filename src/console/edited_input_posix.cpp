// The edited input stream of the POSIX console layer: when input and output
// are both a terminal, std::cin reads through the line editor. Each kind of
// reply keeps its own history.
#include "terminal.h"
#include "terminal_posix_internal.h"

#include <cstdlib>
#include <iostream>
#include <memory>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include "characters.h"
#include "console_rows.h"
#include "drawn_characters.h"
#include "line_editor.h"
#include "name_completion.h"

namespace {

History& historyOf(LineEditing& editing) { return editing.histories[static_cast<size_t>(editing.reply)]; }

// The editor lays out by the 80-column rule, as the screens are: a window of
// another width is told, and a narrower one folds each row.
void tellWindowWidth(ConsoleState& console) { console.editing.editor.shown.window = windowColumns(console); }

// Writes lead, which shows the prompt anew, then the line.
void showLineAgain(ConsoleState& console, const std::string& lead) {
    tellWindowWidth(console);
    const int promptColumn = promptEnd(console, kConsoleColumns).column;
    writeAll(lead + drawAgain(console.editing.editor, kConsoleColumns, promptColumn));
}

void showLineAfterResize(ConsoleState& console) {
    const std::string screen = shownAfterResize(console);
    if (!screen.empty()) return showLineAgain(console, screen);
    tellWindowWidth(console);
    const ScreenPoint prompt = promptEnd(console, kConsoleColumns);
    const std::string erased = eraseAfterResize(console.editing.editor, kConsoleColumns, prompt.column, prompt.row);
    showLineAgain(console, erased + lineOutputAgain(console));
}

void startEditedLine(ConsoleState& console) {
    tellWindowWidth(console);
    const int promptColumn = promptEnd(console, kConsoleColumns).column;
    LineEditing& editing = console.editing;
    writeAll(startLine(editing.editor, historyOf(editing), kConsoleColumns, promptColumn));
}

bool isTab(const DecodedKey& key, std::string_view bytes) { return key.key == Key::Text && bytes == "\t"; }

void insertText(LineEditor& editor, std::string_view text) {
    for (size_t at = 0; at < text.size();) {
        const size_t length = characterLength(text.substr(at), editor.utf8);
        applyKey(editor, History(), Key::Text, text.substr(at, length));
        at += length;
    }
}

// Shows the fitting names below the line, then the prompt and the line anew.
void showNames(ConsoleState& console, const std::vector<std::string>& names) {
    LineEditor& editor = console.editing.editor;
    const size_t cursor = editor.cursor;
    editor.cursor = editor.text.size();
    std::vector<std::string> shown;
    for (const std::string& name : names) shown.push_back(visibleText(name));
    const std::string listing = refresh(editor) + "\n" + nameColumns(shown, editingColumns(console), editor.utf8);
    editor.cursor = cursor;
    showLineAgain(console, listing + lineOutputAgain(console));
}

// The first Tab adds what every fitting name has in common; a second Tab in
// a row shows them all.
void complete(ConsoleState& console, bool again) {
    LineEditor& editor = console.editing.editor;
    const Completion found = completion(editor.text, editor.cursor, console.editing.completionNames());
    if (!found.added.empty()) insertText(editor, found.added);
    else if (again && found.fitting.size() > 1) showNames(console, found.fitting);
}

// Edits one line, recalling the history of its kind of reply; false when
// input ends (Ctrl-D on an empty line, or the terminal is gone).
bool editKeys(ConsoleState& console, History& history, std::string& line) {
    LineEditor& editor = console.editing.editor;
    startEditedLine(console);
    bool tabBefore = false;
    for (;;) {
        // Keys already typed are all taken in before the screen is updated
        // once: a long paste costs one update per read.
        if (!keyWaiting(console)) writeAll(refresh(editor));
        DecodedKey key;
        std::string_view bytes;
        switch (readKey(console, key, bytes)) {
        case Wake::Key: break;
        case Wake::Resumed: showLineAgain(console, shownAfterResume(console)); continue;
        case Wake::Resized: showLineAfterResize(console); continue;
        case Wake::Ended:
        case Wake::TimedOut: return false;
        }
        const bool tab = isTab(key, bytes) && console.editing.completionNames;
        if (tab) complete(console, tabBefore);
        tabBefore = tab;
        if (tab) continue;
        switch (applyKey(editor, history, key.key, bytes)) {
        case LineEvent::Editing: break;
        case LineEvent::Entered:
            writeAll(finishLine(editor, history));
            keepEnteredLine(console, drawnText(editor.text, editor.utf8, editor.c1));
            beginOutputLine(console);
            line = editor.text;
            return true;
        case LineEvent::InputEnded: return false;
        case LineEvent::ShowAgain: showLineAgain(console, screenAgain(console)); break;
        }
    }
}

// Each kind of reply recalls its own lines; a menu choice or a yes/no reply
// keeps none.
bool editLine(ConsoleState& console, std::string& line) {
    std::cout.flush();
    signalFlags.resized = 0;  // the width is read now
    History& history = historyOf(console.editing);
    const bool entered = editKeys(console, history, line);
    if (console.editing.reply == Reply::Choice) history.clear();
    return entered;
}

// std::cin's buffer at a terminal: when a read needs more, one line is
// edited and handed over with its line feed.
class EditedInput : public std::streambuf {
public:
    explicit EditedInput(ConsoleState& console) : console_(console) {}

protected:
    int_type underflow() override {
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        if (!editLine(console_, line_)) return traits_type::eof();
        line_ += '\n';
        setg(line_.data(), line_.data(), line_.data() + line_.size());
        return traits_type::to_int_type(line_[0]);
    }

private:
    ConsoleState& console_;
    std::string line_;
};

}  // namespace

void startEditing(ConsoleState& console) {
    const Terminal& t = console.terminal;
    console.editing.editor.utf8 = t.utf8;
    console.editing.editor.c1 = t.c1;
    console.editing.editor.breaksFullRows = !t.wrapsAtOnce;
    console.describedKeys = terminalKeys(keyCapabilitiesOf(std::getenv("TERM")));
    console.ownInputBuffer = std::cin.rdbuf();
    console.inputBuffer = std::make_unique<EditedInput>(console);
    std::cin.rdbuf(console.inputBuffer.get());
    // For the whole run, so that keys typed while Brevlin is busy are
    // neither echoed nor lost.
    setInputMode(kKeys);
}
