// One reader per format, each from UTF-8 text to raw entries and its
// count of rows; mending is
// left to the caller. A reader that finds nothing it can read adds an error.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "import.h"

// Spreadsheet text: RFC 4180 quoting, the separator given or the format's
// own (tab, or comma), a header row left out when asked or recognised.
SourceEntries delimitedEntries(const std::string& text, char separator, const ImportOptions& options,
                                    std::vector<Finding>& findings);

// Quizlet's export: no quoting, the separators chosen at its export.
SourceEntries quizletEntries(const std::string& text, const ImportOptions& options,
                                  std::vector<Finding>& findings);

// Anki's "Notes in Plain Text": the #key:value header lines obeyed.
SourceEntries ankiEntries(const std::string& text, const ImportOptions& options, std::vector<Finding>& findings);

// KVTML 2, the XML of Parley and KWordQuiz.
SourceEntries kvtmlEntries(const std::string& text, const ImportOptions& options,
                                std::vector<Finding>& findings);

// The entries of rows in the columns the options pick. Where those columns
// are missing or empty in most rows, one finding says so instead of one a
// row, naming the file's columns (columnNames; without them, the first row's
// texts) and the --columns that takes the ones with text; the rows without
// both are left out, counted. A row that standsAlone (an Anki cloze note,
// whose other field may well be empty) is an entry whatever its columns hold,
// and not counted among the rows looked at.
SourceEntries pickedEntries(std::vector<Row> rows, const ImportOptions& options,
                            const std::vector<std::string>& columnNames, std::vector<Finding>& findings,
                            const std::function<bool(const Row&)>& standsAlone = {});

// The most columns a message about them names; more are "...".
constexpr size_t kColumnsShown = 12;

// The columns the options pick among these, from 0.
Columns pickedColumns(const ImportOptions& options);
