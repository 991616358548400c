// What the files of the POSIX console layer share: the console's one state,
// made when the run starts, and apart from it the flags that signal handlers
// read and write. Private to those files.
#pragma once

#include <csignal>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "caret_notation.h"
#include "described_keys.h"
#include "kept_screen.h"
#include "console_rows.h"
#include "key_decoding.h"
#include "line_editor.h"
#include "screen_layout.h"
#include "terminal.h"

// The attribute the console starts with and clears in ("Color F0").
constexpr int kWindowAttribute = 0xF0;

// Escape sequences written from more than one file.
constexpr char kBlackOnWhiteWindow[] = "\x1b]10;#000000\x07\x1b]11;#ffffff\x07";
constexpr char kFromRowStart[] = "\r\x1b[J";  // erase from the start of the cursor's row down

// The terminal as decided at start.
struct Terminal {
    bool tty = false;      // standard output is a terminal, capable or not: it obeys control bytes
    bool output = false;   // standard output is a capable terminal
    bool input = false;    // standard input is a terminal
    bool colours = false;  // colours may be shown
    bool editing = false;  // both are: Brevlin edits input lines itself
    bool utf8 = false;     // the user's locale encodes characters in UTF-8
    bool wrapsAtOnce = false;  // the cursor leaves a full row by itself (am without xenl)
    C1Controls c1 = C1Controls::None;  // how its character set holds the C1 controls
};

// Bytes read from the terminal, not all used yet.
struct TypedBytes {
    std::string bytes;
    size_t taken = 0;  // how many of them are used
};

// What std::cout has written at a terminal, laid out in 80-column rows.
struct KeptOutput {
    int windowColumns = 0;                      // 0 until read, and after a resize
    ConsoleRows rows;                           // where the output stands in its 80-column row
    std::string line;                           // written since the last line feed, carriage return,
                                                // row break or clearing, escape sequences included
    int lineStartAttribute = kWindowAttribute;  // the colour in force where that line began
    KeptScreen screen;                          // written since the last clearing, as written
    int screenStartAttribute = kWindowAttribute;
};

// What the line editing keeps from one read to the next.
constexpr size_t kReplyKinds = 3;
struct LineEditing {
    LineEditor editor;                // the line being edited
    Reply reply = Reply::Answer;      // what the next line edited is
    History histories[kReplyKinds];   // the lines entered earlier, per kind of reply
    CompletionNames completionNames;  // what Tab completes; null: a Tab is text
};

// The console's whole state for one run: made by ConsoleRun, handed to the
// functions below. The stream buffers put in front of std::cout and std::cin
// belong to it and are taken out again when it ends.
struct ConsoleState {
    Terminal terminal;
    TerminalKeys describedKeys;  // the keys the user's terminal describes, known by their bytes
    TypedBytes typed;
    KeptOutput output;
    LineEditing editing;
    std::unique_ptr<std::streambuf> outputBuffer;  // in front of std::cout's own, at a terminal
    std::unique_ptr<std::streambuf> inputBuffer;   // std::cin's while editing
    std::streambuf* ownOutputBuffer = nullptr;     // std::cout's, put back at the end
    std::streambuf* ownInputBuffer = nullptr;      // std::cin's
    bool screensBegun = false;  // the first screen is drawn: the alternate screen and the window's colours are in force
    bool screensEnded = false;  // endScreens was called: what follows is written plain, on the shell's screen
};

// --- What signal handlers see (terminal_signals_posix.cpp) ---

// The input modes Brevlin sets.
enum InputMode {
    kKeys,       // no echo, no line editing by the kernel, one key at a time
    kRestOfKey,  // the same, a read waiting at most a tenth of a second
    kInputModeCount,
};

// Plain flags, since a handler may touch nothing else: what an ending or a
// resume must put back, and what the signals since the last look ask of a
// read.
struct SignalFlags {
    volatile std::sig_atomic_t modeInForce = -1;  // an InputMode; -1 while the modes are as saved
    volatile std::sig_atomic_t coloursUsed = 0;
    volatile std::sig_atomic_t windowColoursSet = 0;
    volatile std::sig_atomic_t onAlternateScreen = 0;
    volatile std::sig_atomic_t attribute = kWindowAttribute;  // the colour in force
    volatile std::sig_atomic_t resumed = 0;        // continued after a stop: a read shows itself again
    volatile std::sig_atomic_t resized = 0;        // the window changed its size, for a read
    volatile std::sig_atomic_t widthChanged = 0;   // the same, for the output's layout
    // Whether the cursor stands at the start of a row: if not, the ending
    // writes a line end first, so that the shell's prompt starts its own row.
    volatile std::sig_atomic_t cursorAtRowStart = 1;
    int wakePipe[2] = {-1, -1};  // a signal writes a byte to end the wait of a read
};
extern SignalFlags signalFlags;

// Writes to standard output past the stream buffers; async-signal-safe.
void writeAll(const char* bytes, size_t size);
void writeAll(const std::string& text);

// Keeps standard input's modes as the user has them; false when it is no terminal.
bool saveInputModes();
void setInputMode(InputMode mode);
void setSavedInputModes();

// The terminal's alternate screen, its bytes kept for the handlers: to be
// prepared before watchEndings, entered after it. Without one, nothing.
void prepareAlternateScreen(const ScreenCapabilities& screen);
void enterAlternateScreen();
// Puts the shell's screen back as it was, its colours and the row ended,
// input modes untouched: for the ending of the interactive screens before
// the program's last words.
void leaveScreens();

// Every ending and every suspend puts the terminal back; a resize or a resume
// wakes a read waiting on the wake pipe.
void watchEndings();
void watchResizes();
// Every ending goes through here; a second call changes nothing.
void restoreTerminal();

// What the signals since the last look ask of a read: a resume, which shows
// the read anew whatever the size, or a resize; or a read's time is up.
enum class Wake { Key, Resumed, Resized, Ended, TimedOut };
Wake takeSignal();

// --- Keys from the terminal (terminal_keys_posix.cpp) ---

// The next key, or what came first: a resume, a resize, the terminal gone,
// or timeoutMs without a key (below 0: no end).
Wake readKey(ConsoleState& console, DecodedKey& key, std::string_view& bytes, int timeoutMs = -1);
// Whether a whole key has been typed already.
bool keyWaiting(ConsoleState& console);
// Reads the bytes of one key press in the key mode, none of the rest left
// behind, its first byte put in key when given; false when nothing more can
// be read.
bool readKeyPress(char* key);

// --- The output kept (terminal_output_posix.cpp) ---

// std::cout laid out for an 80-column console, its current row and screen kept.
void startKeepingOutput(ConsoleState& console);
// The window's width, and the width a listing below the edited line fits:
// the window's, at most 80.
int windowColumns(ConsoleState& console);
int editingColumns(ConsoleState& console);
// The cursor is at the start of a row written by others: a line entered.
void beginOutputLine(ConsoleState& console);
// A line typed and entered is on the screen too.
void keepEnteredLine(ConsoleState& console, const std::string& text);
// The screen has just been cleared.
void beginScreen(ConsoleState& console);
// Where the current row's output ends in rows of this width.
ScreenPoint promptEnd(const ConsoleState& console, int columns);
// The current row's output again, in the colours it was written in.
std::string lineOutputAgain(const ConsoleState& console);
// The screen cleared and written again as it was shown since its clearing.
std::string screenAgain(ConsoleState& console);
// What a read resumed after a stop shows before itself: the whole screen
// where the alternate screen was left meanwhile, else the current row.
std::string shownAfterResume(ConsoleState& console);
// What a resize shows again: on the alternate screen the whole screen, laid
// out for the new width at once (a terminal clips the rows it holds there);
// nothing on the shell's screen, which the terminal reflows itself.
std::string shownAfterResize(ConsoleState& console);
// Erases the screen in the window's colours, and its scrollback where it
// has one (not the alternate screen).
std::string clearingSequence(bool colours);

// --- The edited input stream (edited_input_posix.cpp) ---

// The line editor under std::cin.
void startEditing(ConsoleState& console);
