// Other trainers' files made into Brevlin lists: the formats, how one is
// told from the content, and the entries each gives. Pure: bytes in,
// entries and findings out.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "formats.h"
#include "import_entries.h"
#include "list_check.h"
#include "list_names.h"

// How Anki's furigana, 漢字[かんじ], is written in a record.
enum class Furigana { Base, Reading, Both };

struct ImportOptions {
    Format format = Format::Unknown;     // unknown: told from the content
    bool header = false;                 // the first row names the columns
    bool noHeader = false;               // the first row is a record, whatever it looks like
    std::string separator;               // between fields; empty: the format's own
    std::string recordSeparator = "\n";  // between Quizlet's records
    std::optional<Columns> columns;      // as given; otherwise the format's first two
    std::vector<std::string> fieldNames; // term's and definition's field, by name (Anki packages)
    std::optional<std::string> deck;     // the one deck taken, with its subdecks (Anki packages)
    Furigana furigana = Furigana::Base;  // Anki packages
    bool swap = false;                   // the definition column holds the terms
    std::string encoding;                // the input's, as iconv names it; empty: UTF-8 or guessed
};

struct Imported {
    std::string list;                // the list file's bytes: term|definition records, one a line
    size_t records = 0;              // in the list
    std::vector<Finding> findings;   // every mend and doubt, by line (0: the whole file); an error when
                                     // nothing is imported
    // The source's rows (notes, KVTML entries), a header among them: each
    // written, as one record or more, or left out, named by a finding.
    size_t rowsRead = 0;
    size_t rowsWritten = 0;
    LeftOut leftOut;
    bool notes = false;  // the rows are a package's notes, numbered in place of lines
    std::vector<std::string> suggestions;  // when the format cannot be told: the options most likely to work
    std::optional<Columns> columns;  // where the file's rows have columns: the term's and the definition's
};

// Reads the file's bytes as the options say. No records means nothing
// could be imported, and the findings then end with an error saying why.
// The bytes are taken, not copied: an import holds its input and its list,
// and little besides.
Imported importList(std::string bytes, const ImportOptions& options);
