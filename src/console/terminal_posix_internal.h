// What the files of the POSIX console layer share: the terminal as decided at
// start, the signal state behind the input modes and colours, the key reader
// and the edited input stream. Private to those files.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "caret_notation.h"
#include "key_decoding.h"
#include "screen_layout.h"

// The attribute the console starts with and clears in ("Color F0").
constexpr int kWindowAttribute = 0xF0;

// Escape sequences written from more than one file.
constexpr char kBlackOnWhiteWindow[] = "\x1b]10;#000000\x07\x1b]11;#ffffff\x07";
constexpr char kFromRowStart[] = "\r\x1b[J";  // erase from the start of the cursor's row down

struct Terminal {
    bool output = false;   // standard output is a capable terminal
    bool input = false;    // standard input is a terminal
    bool colours = false;  // colours may be shown
    bool editing = false;  // both are: Brevlin edits input lines itself
    bool utf8 = false;     // the user's locale encodes characters in UTF-8
    C1Controls c1 = C1Controls::None;  // how its character set holds the C1 controls
};

// --- Signals, endings and input modes (terminal_signals_posix.cpp) ---

// The input modes Brevlin sets.
enum InputMode {
    kKeys,       // no echo, no line editing by the kernel, one key at a time
    kRestOfKey,  // the same, a read waiting at most a tenth of a second
    kInputModeCount,
};

// Writes to standard output past the stream buffers; async-signal-safe.
void writeAll(const char* bytes, size_t size);
void writeAll(const std::string& text);

// Keeps standard input's modes as the user has them; false when it is no terminal.
bool saveInputModes();
void setInputMode(InputMode mode);
void setSavedInputModes();

// Every ending and every suspend puts the terminal back.
void watchEndings();
// A resize or a resume wakes a read waiting on wakeDescriptor().
void watchResizes();
int wakeDescriptor();
// Whether the window has changed its size since the last look.
bool takeWidthChange();
// Whether the cursor stands at the start of a row: if not, the ending
// writes a line end first, so that the shell's prompt starts its own row.
void noteCursorAtRowStart(bool atRowStart);

// What an ending or a resume must put back.
void noteAttribute(int attribute);
int attributeInForce();
void noteColoursUsed();
void noteWindowColoursSet();

// What the signals since the last look ask of a read: a resume, which shows
// the read anew whatever the size, or a resize.
enum class Wake { Key, Resumed, Resized, Ended };
bool signalWaiting();
Wake takeSignal();
void forgetResume();  // a line begun after a resume is all on the screen
void forgetResize();  // the width is read now

// --- Keys from the terminal (terminal_keys_posix.cpp) ---

// The next key, or what came first: a resume, a resize, the terminal gone.
Wake readKey(DecodedKey& key, std::string_view& bytes, bool utf8);
// Whether a whole key has been typed already.
bool keyWaiting(bool utf8);
// Reads the bytes of one key press in the key mode, none of the rest left
// behind, its first byte put in key when given; false when nothing more can
// be read.
bool readKeyPress(char* key);

// --- The output kept (terminal_output_posix.cpp) ---

// std::cout laid out for an 80-column console, its current row and screen kept.
void startKeepingOutput(const Terminal& t);
// The window's width, and the width a listing below the edited line fits:
// the window's, at most 80.
int windowColumns();
int editingColumns();
// The cursor is at the start of a row written by others: a line entered.
void beginOutputLine();
// A line typed and entered is on the screen too.
void keepEnteredLine(const std::string& text);
// The screen has just been cleared.
void beginScreen();
// Where the current row's output ends in rows of this width.
ScreenPoint promptEnd(int columns);
// The current row's output again, in the colours it was written in.
std::string lineOutputAgain(bool colours);
// The screen cleared and written again as it was shown since its clearing.
std::string screenAgain(bool colours);

// --- The edited input stream (edited_input_posix.cpp) ---

// The line editor under std::cin.
void startEditing(const Terminal& t);

// --- Console services (terminal_posix.cpp) ---

// Erases the screen and its scrollback in the window's colours.
std::string clearingSequence(bool colours);
