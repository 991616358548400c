#include "rows_at_blanks.h"

std::vector<std::string> rowsAtBlanks(const std::string& text, size_t width) {
    std::vector<std::string> rows;
    size_t start = 0;
    while (text.size() - start > width) {
        size_t blank = text.rfind(' ', start + width);
        if (blank == std::string::npos || blank <= start) blank = text.find(' ', start + width);
        if (blank == std::string::npos) break;
        rows.push_back(text.substr(start, blank - start));
        start = blank + 1;
    }
    rows.push_back(text.substr(start));
    return rows;
}
