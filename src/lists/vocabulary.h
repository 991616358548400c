// A vocabulary: the terms of a list and their definitions, costing little
// more than the list's file: its bytes, held once, and one offset per record.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Vocabulary {
public:
    Vocabulary() = default;

    size_t size() const { return ends_.size(); }
    std::string_view term(size_t index) const;
    std::string_view definition(size_t index) const;

    // The vocabulary of a list's bytes, or nothing when the list is refused.
    friend std::optional<Vocabulary> vocabularyFrom(std::string bytes);

private:
    std::string_view text() const;
    size_t startOf(size_t index) const { return index == 0 ? 0 : ends_[index - 1] + 1; }

    std::string bytes_;         // the list with its line ends folded
    size_t textStart_ = 0;      // past a byte-order mark
    std::vector<size_t> ends_;  // the end of each record's line in text()
};

std::optional<Vocabulary> vocabularyFrom(std::string bytes);
