// What the platform files of the console layer share: the decisions taken at
// start and the colour sequences, pure and tested without a console; the
// stream buffer both put in front of std::cout; the wait for a key when input
// is no console, which reads std::cin.
#pragma once

#include <cstddef>
#include <functional>
#include <streambuf>
#include <string>
#include <string_view>
#include <utility>

#include "caret_notation.h"
#include "locale_characters.h"

// The SGR escape sequence that shows a console attribute on an ANSI terminal.
std::string sgrSequence(int attribute);

// The same sequence written into a buffer, as a signal handler may: no
// memory is allocated. Returns its length.
constexpr size_t kSgrSize = 16;
size_t formatSgr(int attribute, char (&sequence)[kSgrSize]);

// Whether a terminal of this TERM can take escape sequences.
bool isCapableTerminal(bool isTty, const char* term);

// Whether NO_COLOR (given its value, or null) leaves colours on.
bool coloursAllowed(const char* noColor);


// In front of std::cout's own buffer: every write passes through rewrite,
// which may flush out first, and what it returns is sent on.
class RewrittenOutput : public std::streambuf {
public:
    using Rewrite = std::function<std::string(std::streambuf& out, std::string_view bytes)>;
    RewrittenOutput(std::streambuf* out, Rewrite rewrite) : out_(out), rewrite_(std::move(rewrite)) {}

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* bytes, std::streamsize count) override;
    int sync() override { return out_->pubsync(); }

private:
    bool pass(std::string_view bytes);

    std::streambuf* out_;
    Rewrite rewrite_;
};

// What the wait for a key prints first.
extern const char kKeyPrompt[];

// The wait for a key when input is not a console: one character from the
// same stream as every other read, so that nothing typed ahead is lost.
bool takeOneCharacter(char* key);
