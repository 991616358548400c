// The edited input stream of the POSIX console layer: when input and output
// are both a terminal, std::cin reads through the line editor, and what is
// written on the current output line is kept so that the prompt can be shown
// again.
#include "terminal_posix_internal.h"

#include <iostream>
#include <streambuf>
#include <string>
#include <utility>

#include <sys/ioctl.h>
#include <unistd.h>

#include "caret_notation.h"
#include "characters.h"
#include "line_editor.h"
#include "name_completion.h"
#include "screen_layout.h"
#include "terminal_common.h"

namespace {

constexpr int kDefaultColumns = 80;

// Everything the line editing keeps from one read to the next. Made on first
// use and never destroyed, since the console is used from the first static
// object to the last flush.
struct EditingState {
    LineEditor editor;                          // the line being edited and the lines before it
    std::string lineOutput;                     // written since the last line feed, carriage return or
                                                // clearing, escape sequences included: the prompt
    int lineStartAttribute = kWindowAttribute;  // the colour in force where that line began
    std::function<std::vector<std::string>()> completionNames;  // what Tab completes; null: a Tab is text
};

EditingState& editing() {
    static EditingState& state = *new EditingState;
    return state;
}

void keepOutput(const char* bytes, size_t size) {
    for (size_t i = size; i > 0; --i) {
        if (bytes[i - 1] == '\n' || bytes[i - 1] == '\r') {
            beginOutputLine();
            bytes += i;
            size -= i;
            break;
        }
    }
    editing().lineOutput.append(bytes, size);
}

// In front of std::cout's own buffer: everything passes through unchanged
// and the current line is kept.
class LineKeeper : public std::streambuf {
public:
    explicit LineKeeper(std::streambuf* out) : out_(out) {}

protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        const char byte = traits_type::to_char_type(c);
        keepOutput(&byte, 1);
        return out_->sputc(byte);
    }
    std::streamsize xsputn(const char* bytes, std::streamsize count) override {
        keepOutput(bytes, static_cast<size_t>(count));
        return out_->sputn(bytes, count);
    }
    int sync() override { return out_->pubsync(); }

private:
    std::streambuf* out_;
};

int windowColumns() {
    winsize size{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return kDefaultColumns;
}

ScreenPoint promptEnd(int columns, bool utf8) { return pointAfterOutput(editing().lineOutput, utf8, columns); }

// Writes the prompt and the line anew once lead has made room for them.
void showLineAgain(const Terminal& t, const std::string& lead) {
    const int columns = windowColumns();
    const int startColumn = promptEnd(columns, t.utf8).column;
    writeAll(lead + lineOutputAgain(t.colours) + drawAgain(editing().editor, columns, startColumn));
}

void showLineAfterResize(const Terminal& t) {
    const int columns = windowColumns();
    const ScreenPoint prompt = promptEnd(columns, t.utf8);
    showLineAgain(t, eraseAfterResize(editing().editor, columns, prompt.column, prompt.row));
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
    const std::string listing = refresh(editor) + "\n" + caretNotation(nameColumns(names, windowColumns()));
    editor.cursor = cursor;
    showLineAgain(t, listing);
}

// The first Tab adds what every fitting name has in common; a second Tab in
// a row shows them all.
void complete(const Terminal& t, bool again) {
    const Completion found = completion(editing().editor.text, editing().editor.cursor, editing().completionNames());
    if (!found.added.empty()) insertText(editing().editor, found.added);
    else if (again && found.fitting.size() > 1) showNames(t, found.fitting);
}

// Edits one line; false when input ends (Ctrl-D on an empty line, or the
// terminal is gone).
bool editLine(const Terminal& t, std::string& line) {
    std::cout.flush();
    forgetResize();
    const int columns = windowColumns();
    writeAll(startLine(editing().editor, columns, promptEnd(columns, t.utf8).column));
    bool tabBefore = false;
    for (;;) {
        // Keys already typed are all taken in before the screen is updated
        // once: a long paste costs one update per read.
        if (!keyWaiting(t.utf8)) writeAll(refresh(editing().editor));
        DecodedKey key;
        std::string_view bytes;
        switch (readKey(key, bytes, t.utf8)) {
        case Wake::Key: break;
        case Wake::Resumed: showLineAgain(t, kFromRowStart); continue;
        case Wake::Resized: showLineAfterResize(t); continue;
        case Wake::Ended: return false;
        }
        const bool tab = isTab(key, bytes) && editing().completionNames;
        if (tab) complete(t, tabBefore);
        tabBefore = tab;
        if (tab) continue;
        switch (applyKey(editing().editor, key.key, bytes)) {
        case LineEvent::Editing: break;
        case LineEvent::Entered:
            writeAll(finishLine(editing().editor));
            beginOutputLine();
            line = editing().editor.text;
            return true;
        case LineEvent::InputEnded: return false;
        case LineEvent::ShowAgain: showLineAgain(t, clearingSequence(t.colours)); break;
        }
    }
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

void beginOutputLine() {
    editing().lineOutput.clear();
    editing().lineStartAttribute = attributeInForce();
    forgetResume();
}

std::string lineOutputAgain(bool colours) {
    return (colours ? sgrSequence(editing().lineStartAttribute) : "") + editing().lineOutput;
}

void setCompletionNames(std::function<std::vector<std::string>()> names) {
    editing().completionNames = std::move(names);
}

void startEditing(const Terminal& t) {
    watchResizes();
    editing().editor.utf8 = t.utf8;
    beginOutputLine();
    // Never destroyed: std::cout and std::cin use them until the very end.
    std::cout.rdbuf(new LineKeeper(std::cout.rdbuf()));
    std::cin.rdbuf(new EditedInput(t));
    // For the whole run, so that keys typed while Brevlin is busy are
    // neither echoed nor lost.
    setInputMode(kKeys);
}
