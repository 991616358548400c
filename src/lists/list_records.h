// The record rules of a vocabulary list, on bytes in memory: no files, no
// console. The loader, the checker and anything else that reads lists share
// them, so that none of them disagrees about a list.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

// The length of the UTF-8 byte-order mark that bytes start with: 3, or 0
// without one. Editors may put it at the start of a file; it is not text.
size_t byteOrderMarkLength(std::string_view bytes);

// Folds every CR LF into a line feed, in place; other CRs stay. Returns the
// new size.
size_t foldLineEnds(char* bytes, size_t size);

// The records of folded text (no byte-order mark): each is a term up to the
// first '|', which a term cannot hold, then a definition up to the line feed
// or the end of the text. A blank line, or a line without '|', joins the
// term of the next record. The text is accepted when it ends with a record
// whose definition is not empty: no line feed after the last record, no
// empty text. Returns false for refused text; otherwise sets ends to the end
// of each record's line, in order.
bool findRecordEnds(std::string_view text, std::vector<size_t>& ends);

struct Record {
    std::string_view term;
    std::string_view definition;
};

// The record that starts at start and whose line ends at end, in text
// accepted by findRecordEnds.
Record recordIn(std::string_view text, size_t start, size_t end);
