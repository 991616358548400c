// Standard output as command-line tools keep it (brevlin-check,
// brevlin-import): never lent to a file, every failed write reported, and
// control bytes in names made visible at a terminal.
#pragma once

#include <string>

// Puts /dev/null, opened for reading only, in place of any of the standard
// descriptors that is closed: a file opened later would take its number
// and receive the program's output or its error messages, while a write to
// this one fails and is reported. Call first. Each platform has its own.
void holdStandardDescriptors();

// Whether standard output is a terminal that acts on control bytes (a
// POSIX terminal; the Windows console shows them as glyphs of its own).
// Each platform has its own.
bool standardOutputObeysControlBytes();

// Lets a write to standard output that a closed pipe refuses fail, to be
// reported by statusAfterOutput, rather than end the program (SIGPIPE)
// before its work is done. Each platform has its own.
void keepRunningWhenOutputCloses();

// Text from an input (a file's name, a value read from the file) as it is
// to be printed: control bytes in caret notation when standard output is a
// terminal, so that a file cannot drive it; unchanged anywhere else.
std::string shownText(const std::string& text);

// A file name from the command line as it is to be printed, as shownText.
std::string shownName(const std::string& name);

// Flushes standard output and returns status; when anything written to it
// was lost (a full disk, a closed descriptor, a pipe closed early), says so
// on standard error after "program: " and returns 2, as grep does.
int statusAfterOutput(const char* program, int status);
