#include <cstdlib>

#include <utf8proc.h>

#include "case_folding.h"
#include "unicase.h"

std::string unicaseFolded(std::string_view text) {
    utf8proc_uint8_t* folded = nullptr;
    const auto length = utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
                                     static_cast<utf8proc_ssize_t>(text.size()), &folded, UTF8PROC_CASEFOLD);
    if (length < 0) return lettersInLowerCase(std::string(text));
    std::string result(reinterpret_cast<const char*>(folded), static_cast<size_t>(length));
    std::free(folded);
    return result;
}
