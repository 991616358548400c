#include "standard_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "caret_notation.h"

std::string shownText(const std::string& text) {
    static const bool obeyed = standardOutputObeysControlBytes();
    return obeyed ? caretNotation(text) : text;
}

std::string shownName(const std::string& name) { return shownText(name); }

int statusAfterOutput(const char* program, int status) {
    errno = 0;
    std::cout.flush();
    // std::cout writes through stdout: a failed write shows in either.
    const bool lost = std::fflush(stdout) != 0 || std::ferror(stdout) != 0 || std::cout.fail();
    if (!lost) return status;
    const int error = errno;
    std::cerr << program << ": standard output: " << (error != 0 ? std::strerror(error) : "write error") << '\n';
    return 2;
}
