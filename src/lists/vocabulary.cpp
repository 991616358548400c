/*
 * Takes over a list's bytes, has foldRecords fill in the record ends, and later finds each record
 * between two neighbouring ends.
 */
#include "vocabulary.h"

#include <utility>

#include "list_records.h"

std::string_view Vocabulary::text() const { return std::string_view(bytes_).substr(textStart_); }

// With ends_ {5, 11}, record 1 runs from 5 + 1 = 6 to 11; index must be below size().
std::string_view Vocabulary::term(size_t index) const {
    return recordIn(text(), startOf(index), ends_[index]).term;
}

std::string_view Vocabulary::definition(size_t index) const {
    return recordIn(text(), startOf(index), ends_[index]).definition;
}

std::optional<Vocabulary> vocabularyFrom(std::string bytes) {
    Vocabulary vocabulary;
    vocabulary.bytes_ = std::move(bytes);
    vocabulary.textStart_ = byteOrderMarkLength(vocabulary.bytes_);
    if (!foldRecords(vocabulary.bytes_, vocabulary.ends_)) return std::nullopt;
    return vocabulary;
}
