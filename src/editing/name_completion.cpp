/*
 * Completes the word before a cursor from a list of names, and lays names out in aligned columns.
 * Completion compares bytes, while the listing measures each name in screen columns. The two share
 * no state and work from their arguments alone.
 */
#include "name_completion.h"

#include <algorithm>

#include "characters.h"

namespace {

size_t commonLength(std::string_view a, std::string_view b) {
    size_t length = 0;
    while (length < a.size() && length < b.size() && a[length] == b[length]) ++length;
    return length;
}

size_t columnsOf(std::string_view name, bool utf8) {
    size_t columns = 0;
    for (size_t at = 0; at < name.size();) {
        const size_t length = characterLength(name.substr(at), utf8);
        columns += static_cast<size_t>(characterWidth(name.substr(at, length), utf8));
        at += length;
    }
    return columns;
}

}  // namespace

Completion completion(std::string_view text, size_t cursor, const std::vector<std::string>& names) {
    const std::string_view before = text.substr(0, cursor);
    // A blank right before the cursor leaves an empty word, which every name fits.
    const size_t blank = before.find_last_of(" \t");
    const std::string_view word = before.substr(blank == std::string_view::npos ? 0 : blank + 1);
    Completion found;
    for (const std::string& name : names)
        if (name.size() >= word.size() && name.compare(0, word.size(), word) == 0) found.fitting.push_back(name);
    std::sort(found.fitting.begin(), found.fitting.end());
    if (found.fitting.empty()) return found;
    size_t common = found.fitting.front().size();
    for (const std::string& name : found.fitting) common = std::min(common, commonLength(found.fitting.front(), name));
    // Every fitting name begins with the word, so common is at least word.size() and the
    // subtraction cannot wrap.
    found.added = found.fitting.front().substr(word.size(), common - word.size());
    return found;
}

std::string nameColumns(const std::vector<std::string>& names, int width, bool utf8) {
    std::vector<size_t> columns;
    for (const std::string& name : names) columns.push_back(columnsOf(name, utf8));
    const size_t widest = columns.empty() ? 0 : *std::max_element(columns.begin(), columns.end());
    const size_t columnWidth = widest + 2;
    // The last column needs no gap, hence the 2 added to the width: names up to 4 wide in a window
    // of 17 give 19 / 6 = 3 per row. The outer max keeps a window too narrow for one name from
    // dividing by zero below.
    const size_t perRow = std::max<size_t>(1, (static_cast<size_t>(std::max(width, 1)) + 2) / columnWidth);
    const size_t rows = (names.size() + perRow - 1) / perRow;
    std::string listing;
    // Down the columns first, as ls lists.
    for (size_t row = 0; row < rows; ++row) {
        for (size_t i = row; i < names.size(); i += rows) {
            const bool lastInRow = i + rows >= names.size();
            listing += names[i];
            if (!lastInRow) listing += std::string(columnWidth - columns[i], ' ');
        }
        listing += '\n';
    }
    return listing;
}
