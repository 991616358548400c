// The records of an import's list, one a line, as a test compares them.
#pragma once

#include <string>
#include <vector>

#include "import.h"

inline std::vector<std::string> recordsOf(const Imported& imported) {
    std::vector<std::string> records;
    if (imported.list.empty()) return records;
    for (size_t start = 0;;) {
        const size_t end = imported.list.find('\n', start);
        records.push_back(imported.list.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos) return records;
        start = end + 1;
    }
}
