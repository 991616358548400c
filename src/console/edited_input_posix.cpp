// The edited input stream of the POSIX console layer: when input and output
// are both a terminal, std::cin reads through the line editor. Each kind of
// reply keeps its own history.
#include "terminal.h"
#include "terminal_posix_internal.h"

#include <functional>
#include <iostream>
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

constexpr size_t kReplyKinds = 3;

// Everything the line editing keeps from one read to the next. Made on first
// use and never destroyed, since the console is used from the first static
// object to the last flush.
struct EditingState {
    LineEditor editor;                                 // the line being edited
    Reply reply = Reply::Answer;                       // what the next line edited is
    std::vector<std::string> histories[kReplyKinds];  // the lines entered earlier, per kind of reply
    std::function<std::vector<std::string>()> completionNames;  // what Tab completes; null: a Tab is text
};

EditingState& editing() {
    static EditingState& state = *new EditingState;
    return state;
}

std::vector<std::string>& historyOf(Reply reply) { return editing().histories[static_cast<size_t>(reply)]; }

// The editor lays out by the 80-column rule, as the screens are: a window of
// another width is told, and a narrower one folds each row.
int layoutColumns() {
    editing().editor.window = windowColumns();
    return kConsoleColumns;
}

// Writes lead, which shows the prompt anew, then the line.
void showLineAgain(const std::string& lead) {
    const int columns = layoutColumns();
    writeAll(lead + drawAgain(editing().editor, columns, promptEnd(columns).column));
}

void showLineAfterResize(const Terminal& t) {
    const int columns = layoutColumns();
    const ScreenPoint prompt = promptEnd(columns);
    showLineAgain(eraseAfterResize(editing().editor, columns, prompt.column, prompt.row) + lineOutputAgain(t.colours));
}

void startEditedLine() {
    const int columns = layoutColumns();
    writeAll(startLine(editing().editor, columns, promptEnd(columns).column));
}

bool isTab(const DecodedKey& key, std::string_view bytes) { return key.key == Key::Text && bytes == "\t"; }

void insertText(LineEditor& editor, std::string_view text) {
    for (size_t at = 0; at < text.size();) {
        const size_t length = characterLength(text.substr(at), editor.utf8);
        applyKey(editor, Key::Text, text.substr(at, length));
        at += length;
    }
}

// Shows the fitting names below the line, then the prompt and the line anew.
void showNames(const Terminal& t, const std::vector<std::string>& names) {
    LineEditor& editor = editing().editor;
    const size_t cursor = editor.cursor;
    editor.cursor = editor.text.size();
    std::vector<std::string> shown;
    for (const std::string& name : names) shown.push_back(visibleText(name));
    const std::string listing = refresh(editor) + "\n" + nameColumns(shown, editingColumns(), editor.utf8);
    editor.cursor = cursor;
    showLineAgain(listing + lineOutputAgain(t.colours));
}

// The first Tab adds what every fitting name has in common; a second Tab in
// a row shows them all.
void complete(const Terminal& t, bool again) {
    LineEditor& editor = editing().editor;
    const Completion found = completion(editor.text, editor.cursor, editing().completionNames());
    if (!found.added.empty()) insertText(editor, found.added);
    else if (again && found.fitting.size() > 1) showNames(t, found.fitting);
}

// Edits one line with the history in the editor; false when input ends
// (Ctrl-D on an empty line, or the terminal is gone).
bool editKeys(const Terminal& t, std::string& line) {
    LineEditor& editor = editing().editor;
    startEditedLine();
    bool tabBefore = false;
    for (;;) {
        // Keys already typed are all taken in before the screen is updated
        // once: a long paste costs one update per read.
        if (!keyWaiting(t.utf8)) writeAll(refresh(editor));
        DecodedKey key;
        std::string_view bytes;
        switch (readKey(key, bytes, t.utf8)) {
        case Wake::Key: break;
        case Wake::Resumed: showLineAgain(kFromRowStart + lineOutputAgain(t.colours)); continue;
        case Wake::Resized: showLineAfterResize(t); continue;
        case Wake::Ended: return false;
        }
        const bool tab = isTab(key, bytes) && editing().completionNames;
        if (tab) complete(t, tabBefore);
        tabBefore = tab;
        if (tab) continue;
        switch (applyKey(editor, key.key, bytes)) {
        case LineEvent::Editing: break;
        case LineEvent::Entered:
            writeAll(finishLine(editor));
            keepEnteredLine(drawnText(editor.text, editor.utf8, editor.c1));
            beginOutputLine();
            line = editor.text;
            return true;
        case LineEvent::InputEnded: return false;
        case LineEvent::ShowAgain: showLineAgain(screenAgain(t.colours)); break;
        }
    }
}

// Each kind of reply recalls its own lines; a menu choice or a yes/no reply
// keeps none.
bool editLine(const Terminal& t, std::string& line) {
    std::cout.flush();
    forgetResize();
    const Reply reply = editing().reply;
    std::vector<std::string>& history = historyOf(reply);
    editing().editor.history.swap(history);
    const bool entered = editKeys(t, line);
    editing().editor.history.swap(history);
    if (reply == Reply::Choice) history.clear();
    return entered;
}

// std::cin's buffer at a terminal: when a read needs more, one line is
// edited and handed over with its line feed.
class EditedInput : public std::streambuf {
public:
    explicit EditedInput(const Terminal& t) : terminal_(t) {}

protected:
    int_type underflow() override {
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        if (!editLine(terminal_, line_)) return traits_type::eof();
        line_ += '\n';
        setg(line_.data(), line_.data(), line_.data() + line_.size());
        return traits_type::to_int_type(line_[0]);
    }

private:
    const Terminal terminal_;
    std::string line_;
};

}  // namespace

void startEditing(const Terminal& t) {
    editing().editor.utf8 = t.utf8;
    editing().editor.c1 = t.c1;
    // Never destroyed: std::cin uses it until the very end.
    std::cin.rdbuf(new EditedInput(t));
    // For the whole run, so that keys typed while Brevlin is busy are
    // neither echoed nor lost.
    setInputMode(kKeys);
}

void expectReply(Reply reply) { editing().reply = reply; }

void completeFrom(CompletionNames names) { editing().completionNames = std::move(names); }
