// The record rules of a vocabulary list, on bytes in memory: no files, no
// console. The loader and the checker both read a list through these, one
// line reader and one record scan, so that they never disagree about it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The length of the UTF-8 byte-order mark that bytes start with: 3, or 0
// without one. Editors may put it at the start of a file; it is not text.
size_t byteOrderMarkLength(std::string_view bytes);

struct Line {
    std::string_view text;    // without its line end
    std::string_view ending;  // "\n", "\r\n", or empty for the last line
    size_t start = 0;         // where it starts in the text
};

// The lines of a list's text one at a time, as every reader of lists takes
// them: a CR directly before a line feed belongs to the line end. One at a
// time, so that a list of millions of lines costs no memory for its lines.
// After a final line end comes one more, empty, last line.
class LineReader {
public:
    explicit LineReader(std::string_view text) : text_(text) {}

    // The next line; false after the last.
    bool next(Line& line);

private:
    std::string_view text_;
    size_t start_ = 0;
    bool ended_ = false;
};

// The records of a list's bytes, read line by line: each is a term up to
// the first '|', which a term cannot hold, then a definition up to the line
// end or the end of the text. A blank line, or a line without '|', joins
// the term of the next record. The bytes are accepted when they end with a
// record whose definition is not empty: no line end after the last record,
// no empty text. A byte-order mark at the start is no part of the text.

// The loader's reading: folds each CR LF of bytes into a line feed, in
// place, and sets ends to where each record's line ends in the folded text
// past the byte-order mark, in order. Returns false for refused bytes,
// which it may have folded in part.
bool foldRecords(std::string& bytes, std::vector<size_t>& ends);

// The number of records that foldRecords finds in bytes, by the same
// reading, without folding or holding anything per record; nothing when it
// refuses them.
std::optional<size_t> recordCount(std::string_view bytes);

struct Record {
    std::string_view term;
    std::string_view definition;
};

// The record that starts at start and whose line ends at end, in text
// folded by foldRecords.
Record recordIn(std::string_view text, size_t start, size_t end);
