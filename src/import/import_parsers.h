// One reader per format, each from UTF-8 text to raw entries, handed on as
// it finds them, and its count of rows; mending is left to the caller. A
// reader that finds nothing it can read adds an error.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "import.h"
#include "row_survey.h"

// Spreadsheet text: RFC 4180 quoting, the separator given or the format's
// own (tab, or comma), a header row left out when asked or recognised.
SourceCounts delimitedEntries(const std::string& text, char separator, const ImportOptions& options,
                              std::vector<Finding>& findings, const EntryVisitor& add);

// Quizlet's export: no quoting, the separators chosen at its export.
SourceCounts quizletEntries(const std::string& text, const ImportOptions& options, std::vector<Finding>& findings,
                            const EntryVisitor& add);

// Anki's "Notes in Plain Text": the #key:value header lines obeyed.
SourceCounts ankiEntries(const std::string& text, const ImportOptions& options, std::vector<Finding>& findings,
                         const EntryVisitor& add);

// KVTML 2, the XML of Parley and KWordQuiz, and KVTML 1 as kvoctrain wrote it.
SourceCounts kvtmlEntries(const std::string& text, const ImportOptions& options, std::vector<Finding>& findings,
                          const EntryVisitor& add);

// How the rows of a file are made entries.
struct RowReading {
    std::vector<std::string> columnNames;  // the file's names for its columns; without them, the first row's texts
    RowTest standsAlone;                   // rows that are entries whatever their columns hold (Anki's cloze notes)
    std::optional<char> separator;         // where given, fields beyond the usual count are reported, joined by it
};

// The entries of the rows, surveyed before, in the columns the options
// pick. Where those columns are missing or empty in most rows, one finding
// says so instead of one a row, naming the file's columns and the
// --columns that takes the ones with text; the rows without both are left
// out, counted. A row that standsAlone is an entry whatever its columns
// hold, and not counted among the rows looked at.
SourceCounts pickedEntries(const RowSource& rows, const RowSurvey& survey, const ImportOptions& options,
                           const RowReading& reading, std::vector<Finding>& findings, const EntryVisitor& add);

// The options with the columns to take as numbers: those given, those
// named (among names, the file's), or those chosen by what the columns
// hold, the choice said once. None, with an error, where a name is not
// among the file's.
std::optional<ImportOptions> withColumnsTaken(const RowSurvey& survey, const ImportOptions& options,
                                              const std::vector<std::string>& names, std::vector<Finding>& findings);

// The one finding about columns given that are empty or missing in most
// rows: the file's columns and the --columns that takes the ones with
// text; an error where nothing is left to import.
Finding columnsWithoutTextFinding(const RowSurvey& survey, const ImportOptions& options,
                                  const std::vector<std::string>& names, bool nothingLeft);

// The columns chosen by what they hold, said once with the file's columns
// (a note type's fields, where it is named) and the --columns that takes
// others.
Finding columnChoiceFinding(const RowSurvey& survey, const std::vector<std::string>& names, Columns chosen,
                            const std::string& noteType);

// The most columns a message about them names; more are "...".
constexpr size_t kColumnsShown = 12;

// The columns the options pick among these, from 0.
Columns pickedColumns(const ImportOptions& options);
