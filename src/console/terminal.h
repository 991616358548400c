// The console layer: the run of the console and the services Brevlin asks of it.
// Each platform has its own file; all keep one contract, so that the program
// behaves the same at a terminal and in a script.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The console's state for one run, as each platform keeps it.
struct ConsoleState;

// The console for the whole run of a program that draws on it, made at the
// top of main before anything is written: it decides once what standard
// input and output are. The whole window turns black on bright white at once
// on Windows, and at a POSIX terminal when the first screen is drawn (see
// endScreens). Its end puts the terminal back as the user had it; so does
// every ending that never returns from main (a signal, a crash).
class ConsoleRun {
public:
    ConsoleRun();
    ~ConsoleRun();
    ConsoleRun(const ConsoleRun&) = delete;
    ConsoleRun& operator=(const ConsoleRun&) = delete;

private:
    std::unique_ptr<ConsoleState> state_;
};

// The services below act on the console of the run; with none, as on a
// console that is no terminal.

// Sets the colour of what is written next (a Windows console attribute:
// foreground in the low four bits, background in the next four).
void setTextAttribute(int attribute);

// Ends the interactive screens: at a terminal the shell's own screen comes
// back, with its colours, and what is written after it stays there, plain
// (a session's summary, the words of an ending). Colours and clearing do
// nothing after it. The screens begin by themselves with the first colour
// set or screen cleared.
void endScreens();

// Erases the screen and its scrollback (the alternate screen has none),
// cursor to the top left.
void clearScreen();

// What the next line read is: each kind recalls only its own earlier lines
// where the console offers recall, and a choice recalls none.
enum class Reply { Answer, ListName, Choice };
void expectReply(Reply reply);

// Prints "Press any key to continue . . . ", waits for one key and ends the
// line; key, when given, receives the key's first byte. Returns false when
// input has ended and no key can be read.
bool waitForKey(char* key = nullptr);

// At a person's console: waits milliseconds for one key, which is taken,
// printing nothing; a stop or a resize meanwhile shows the screen again and
// starts the wait anew. Anywhere else it returns Ended at once: no one is
// there to press a key.
enum class KeyWait { Pressed, TimeUp, Ended };
KeyWait waitForKeyWithin(int milliseconds);

// Text from outside (a term, a definition, a path from data.bin, a typed
// name) as it is to be written: at a POSIX terminal, TERM=dumb included, its
// control bytes show in caret notation, so that no list can drive the
// terminal; written unchanged anywhere else.
std::string visibleText(const std::string& text);

// Whether a person is there to read what only a person needs: input and
// output both a console. Decided once at start.
bool personAtConsole();

// Whether output alone is a console, whatever input is: for what is drawn
// for the eye and never read back. Decided once at start.
bool outputAtConsole();

// The names that Tab completes in the lines read from now on, asked for at
// each Tab; a second Tab in a row shows them all. Null: a Tab is typed as
// itself. Only where Brevlin edits lines itself (a POSIX terminal).
using CompletionNames = std::function<std::vector<std::string>()>;
void completeFrom(CompletionNames names);
