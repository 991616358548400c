// The keyboard reads: every read of the program goes through here, from
// standard input. A token read skips blanks and line ends before its token
// and leaves the rest of the line pending; a line read takes everything up to
// the line feed and trims nothing.
#pragma once

#include <string>

enum class NumberRead { Number, NotANumber, InputEnded };

// Reads one whole number; after NotANumber the rest of the line is pending.
NumberRead readWholeNumber(int& target);

// Token reads of one character that is not white space, and of one word.
// False when input has ended; the target then keeps what it held.
bool readLetter(char& letter);
bool readWord(std::string& word);

// Reads the rest of the line, without its line feed. False when input ended.
bool readLine(std::string& line);

// Drops the rest of the current input line.
void discardLine();

// How much of a pending line a practice answer passes over first. A practice
// answer is a line read that follows a token read (the menu choice, the
// "Practice some more?" letter) whose line end is still pending: unskipped, it
// would be read at once as an empty answer. The bound is a console row, not
// the whole line: a script that puts more than 80 characters after its choice
// has the rest read as its answer, as Brevlin always has, so it stays.
constexpr int kAnswerLeadDiscard = 80;

// Drops up to kAnswerLeadDiscard characters of the pending line, its line
// feed included if it comes within them.
void discardAnswerLead();
