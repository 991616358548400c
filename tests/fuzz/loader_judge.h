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
    if (imported.entries.empty()) return;  // nothing would be written
    const std::optional<Vocabulary> vocabulary = vocabularyFrom(listBytes(imported.entries));
    bool same = vocabulary && vocabulary->size() == imported.entries.size();
    for (size_t i = 0; same && i < imported.entries.size(); ++i)
        same = vocabulary->term(i) == imported.entries[i].term &&
               vocabulary->definition(i) == imported.entries[i].definition;
    if (!same) {
        std::fprintf(stderr, "the loader %s the list: %zu records loaded, %zu reported\n",
                     vocabulary ? "changes" : "refuses", vocabulary ? vocabulary->size() : 0,
                     imported.entries.size());
        std::abort();
    }
}
