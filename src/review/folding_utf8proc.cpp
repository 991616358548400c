#include "folding.h"

#include <cstdlib>

#include <utf8proc.h>

#include "case_folding.h"

std::string foldedCharacter(std::string_view character) {
    utf8proc_uint8_t* folded = nullptr;
    const auto length =
        utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(character.data()),
                     static_cast<utf8proc_ssize_t>(character.size()), &folded,
                     static_cast<utf8proc_option_t>(UTF8PROC_DECOMPOSE | UTF8PROC_CASEFOLD | UTF8PROC_STRIPMARK));
    // Bytes that are no UTF-8 (a single-byte code page) keep Brevlin's own folding.
    if (length < 0) return lettersInLowerCase(std::string(character));
    std::string text(reinterpret_cast<const char*>(folded), static_cast<size_t>(length));
    std::free(folded);
    return text;
}
