#include "folding.h"

#include <cstdlib>

#include <utf8proc.h>

#include "case_folding.h"

namespace {

std::string mapped(std::string_view text, int options) {
    utf8proc_uint8_t* folded = nullptr;
    const auto length = utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
                                     static_cast<utf8proc_ssize_t>(text.size()), &folded,
                                     static_cast<utf8proc_option_t>(options));
    // Bytes that are no UTF-8 (a single-byte code page) keep Brevlin's own folding.
    if (length < 0) return lettersInLowerCase(std::string(text));
    std::string result(reinterpret_cast<const char*>(folded), static_cast<size_t>(length));
    std::free(folded);
    return result;
}

}  // namespace

std::string foldedCharacter(std::string_view text) {
    return mapped(text, UTF8PROC_DECOMPOSE | UTF8PROC_CASEFOLD | UTF8PROC_STRIPMARK);
}

std::string caseFolded(std::string_view text) { return mapped(text, UTF8PROC_COMPOSE | UTF8PROC_CASEFOLD); }
