#include "generated_lists.h"

#include <iterator>

namespace {

size_t below(std::mt19937& generator, size_t bound) { return std::uniform_int_distribution<size_t>(0, bound - 1)(generator); }

const char* lineEnd(std::mt19937& generator) { return below(generator, 3) == 0 ? "\r\n" : "\n"; }

}  // namespace

std::string generatedList(std::mt19937& generator) {
    static const char* const pieces[] = {"a|1", "b|2", "a|9", "", " ", "note", "|x", "b|", "x|y|z", " c | 3 ",
                                         "\x1b|esc", "d|\r", "e", "\r", "f|6\r"};
    std::string list = below(generator, 4) == 0 ? "\xEF\xBB\xBF" : "";
    const size_t lines = below(generator, 7);
    for (size_t line = 0; line < lines; ++line) {
        if (line > 0) list += lineEnd(generator);
        list += pieces[below(generator, std::size(pieces))];
    }
    for (size_t end = below(generator, 5); end > 2; --end) list += lineEnd(generator);
    return list;
}
