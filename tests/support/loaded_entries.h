// A load's outcome in plain values, for comparing with what a test expects.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "vocabulary.h"

struct LoadedEntries {
    bool accepted = false;
    std::vector<std::string> terms;  // of an accepted list
    std::vector<std::string> definitions;
};

inline LoadedEntries entriesOf(const std::optional<Vocabulary>& vocabulary) {
    LoadedEntries entries;
    entries.accepted = vocabulary.has_value();
    for (size_t i = 0; vocabulary && i < vocabulary->size(); ++i) {
        entries.terms.emplace_back(vocabulary->term(i));
        entries.definitions.emplace_back(vocabulary->definition(i));
    }
    return entries;
}
