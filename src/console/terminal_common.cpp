/*
 * Turns console attributes into colour sequences, judges a terminal from the values passed in, and
 * carries output through a rewrite. formatSgr works in the caller's array alone, and sgrSequence
 * wraps its result in a string. In the stream buffer, overflow and xsputn both end in pass, so
 * single bytes and blocks are rewritten alike.
 */
#include "terminal_common.h"

#include <cstring>
#include <iostream>

#include "characters.h"

namespace {

// Console attributes count blue 1, green 2, red 4; ANSI counts red 1, green 2,
// blue 4.
int ansiColour(int nibble) {
    // Nibble 6, red and green, gives 1 + 2 = 3. The bright bit, 8, is left to isBright.
    return ((nibble & 4) ? 1 : 0) + ((nibble & 2) ? 2 : 0) + ((nibble & 1) ? 4 : 0);
}

bool isBright(int nibble) { return (nibble & 8) != 0; }

// Appends the decimal digits of a number of at most three digits.
size_t appendNumber(int number, char* out) {
    size_t length = 0;
    if (number >= 100) out[length++] = static_cast<char>('0' + number / 100);
    if (number >= 10) out[length++] = static_cast<char>('0' + number / 10 % 10);
    out[length++] = static_cast<char>('0' + number % 10);
    return length;
}

}  // namespace

size_t formatSgr(int attribute, char (&sequence)[kSgrSize]) {
    // The longest result, such as ESC[97;107m, takes 9 bytes of the 16. No zero byte ends it, so
    // callers must use the length.
    const int foreground = attribute & 0x0F;
    const int background = (attribute >> 4) & 0x0F;
    size_t length = 0;
    sequence[length++] = kEscape;
    sequence[length++] = '[';
    length += appendNumber((isBright(foreground) ? 90 : 30) + ansiColour(foreground), sequence + length);
    sequence[length++] = ';';
    length += appendNumber((isBright(background) ? 100 : 40) + ansiColour(background), sequence + length);
    sequence[length++] = 'm';
    return length;
}

std::string sgrSequence(int attribute) {
    char sequence[kSgrSize];
    return std::string(sequence, formatSgr(attribute, sequence));
}

bool isCapableTerminal(bool isTty, const char* term) {
    return isTty && !(term != nullptr && std::strcmp(term, "dumb") == 0);
}

bool coloursAllowed(const char* noColor) { return noColor == nullptr || noColor[0] == '\0'; }

RewrittenOutput::int_type RewrittenOutput::overflow(int_type c) {
    // Returning eof would report failure, so a call without a byte succeeds through not_eof.
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char byte = traits_type::to_char_type(c);
    return pass(std::string_view(&byte, 1)) ? c : traits_type::eof();
}

std::streamsize RewrittenOutput::xsputn(const char* bytes, std::streamsize count) {
    // A rewrite may change the length, so bytes sent can't be matched to bytes given: the answer
    // is all or none.
    return pass(std::string_view(bytes, static_cast<size_t>(count))) ? count : 0;
}

bool RewrittenOutput::pass(std::string_view bytes) {
    const std::string sent = rewrite_(*out_, bytes);
    const auto length = static_cast<std::streamsize>(sent.size());
    return out_->sputn(sent.data(), length) == length;
}

const char kKeyPrompt[] = "Press any key to continue . . . ";

bool takeOneCharacter(char* key) {
    std::cout << kKeyPrompt;
    const auto character = std::cin.get();
    const bool taken = character != std::char_traits<char>::eof();
    if (taken && key) *key = static_cast<char>(character);
    std::cout << '\n';
    return taken;
}
