// The promises brevlin-import makes, checked for the fuzz targets: its
// counts add up, and whatever list it would write, Brevlin's loader accepts,
// with the records it reported. Aborts otherwise.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "import.h"
#include "vocabulary.h"

inline void judgeByLoader(const Imported& imported) {
    // Every row read is written or left out, and a row written gives a record.
    const size_t leftOut = imported.leftOut.total();
    if (imported.rowsRead != imported.rowsWritten + leftOut || imported.records < imported.rowsWritten ||
        (imported.records > 0) != (imported.rowsWritten > 0)) {
        std::fprintf(stderr, "the counts do not add up: %zu rows read, %zu written as %zu records, %zu left out\n",
                     imported.rowsRead, imported.rowsWritten, imported.records, leftOut);
        std::abort();
    }
    if (imported.records == 0) return;  // nothing would be written
    const std::optional<Vocabulary> vocabulary = vocabularyFrom(imported.list);
    if (!vocabulary || vocabulary->size() != imported.records) {
        std::fprintf(stderr, "the loader %s the list: %zu records loaded, %zu reported\n",
                     vocabulary ? "changes" : "refuses", vocabulary ? vocabulary->size() : 0, imported.records);
        std::abort();
    }
}
