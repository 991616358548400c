// The one promise brevlin-import makes, checked for the fuzz targets:
// whatever list it would write, Brevlin's loader accepts, with the records
// it reported. Aborts otherwise.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "import.h"
#include "vocabulary.h"

inline void judgeByLoader(const Imported& imported) {
    if (imported.records == 0) return;  // nothing would be written
    const std::optional<Vocabulary> vocabulary = vocabularyFrom(imported.list);
    if (!vocabulary || vocabulary->size() != imported.records) {
        std::fprintf(stderr, "the loader %s the list: %zu records loaded, %zu reported\n",
                     vocabulary ? "changes" : "refuses", vocabulary ? vocabulary->size() : 0, imported.records);
        std::abort();
    }
}
