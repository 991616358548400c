// What an import makes of another program's rows: term and definition pairs
// mended into what a Brevlin record can hold, each mend reported in the
// checker's finding form, and the list's bytes. Pure.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "delimited_rows.h"
#include "list_check.h"

struct Entry {
    size_t line = 0;  // where it stands in the input, from 1
    std::string term;
    std::string definition;
};

// The columns that hold term and definition, from 0.
struct Columns {
    size_t term = 0;
    size_t definition = 1;
};

// What a reader made of a file: its entries, and how many of its rows
// (notes, KVTML entries) it read and left out, each of those reported.
struct SourceEntries {
    std::vector<Entry> entries;
    size_t rows = 0;
    size_t leftOut = 0;
};

// The entries of rows in these columns, their fields moved out; a row too
// short for them is left out and reported.
SourceEntries entriesOf(std::vector<Row> rows, Columns columns, std::vector<Finding>& findings);

// Reports each row with more fields than most rows of the file have (and
// than the columns take), with the text of the fields beyond those, joined
// by the separator: a field that held the separator unquoted would lose
// that text unseen.
void reportExtraFields(const std::vector<Row>& rows, char separator, Columns columns,
                       std::vector<Finding>& findings);

// The entries as records Brevlin loads as they are: line breaks inside a
// field joined with a blank, blanks at either end trimmed, a | in a term
// written as /, entries with an empty term or definition left out, and an
// entry that repeats an earlier one left out; each mend is reported.
std::vector<Entry> mendedEntries(std::vector<Entry> entries, std::vector<Finding>& findings);

// The list file of mended entries: term|definition records, one a line, no
// line end after the last.
std::string listBytes(const std::vector<Entry>& entries);
