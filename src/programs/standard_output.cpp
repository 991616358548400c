/*
 * Makes input text printable and settles a tool's exit status once its output is flushed.
 */
#include "standard_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "caret_notation.h"
#include "locale_characters.h"

std::string shownText(const std::string& text) {
    // Found at the first call and kept for the run.
    static const bool obeyed = standardOutputObeysControlBytes();
    static const C1Controls c1 = c1ControlsOfEnvironment();
    return obeyed ? visibleControls(text, c1) : text;
}

std::string shownName(const std::string& name) { return shownText(name); }

int statusAfterOutput(const char* program, int status) {
    // Cleared so that a loss from an earlier write is not blamed on a stale errno; zero gives
    // "write error".
    errno = 0;
    std::cout.flush();
    // std::cout writes through stdout: a failed write shows in either.
    const bool lost = std::fflush(stdout) != 0 || std::ferror(stdout) != 0 || std::cout.fail();
    if (!lost) return status;
    const int error = errno;
    std::cerr << program << ": standard output: " << (error != 0 ? std::strerror(error) : "write error") << '\n';
    return 2;
}
