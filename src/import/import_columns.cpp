// The columns an import takes, looked at before one entry is made of them:
// columns that most rows leave empty or lack are one finding that shows the
// file's columns and the ones with text, rather than a warning for every row.
#include <algorithm>

#include "counted.h"
#include "import_parsers.h"

namespace {

bool hasText(const std::string& field) { return field.find_first_not_of(" \t\r\n") != std::string::npos; }

// How many rows have text in each column.
struct ColumnSurvey {
    size_t rows = 0;
    std::vector<size_t> rowsWithText;  // by column, as many as the widest row has
};

using RowTest = std::function<bool(const Row&)>;

bool standsAloneIn(const Row& row, const RowTest& standsAlone) { return standsAlone && standsAlone(row); }

ColumnSurvey surveyed(const std::vector<Row>& rows, const RowTest& standsAlone) {
    ColumnSurvey survey;
    for (const Row& row : rows) {
        if (standsAloneIn(row, standsAlone)) continue;
        ++survey.rows;
        if (row.fields.size() > survey.rowsWithText.size()) survey.rowsWithText.resize(row.fields.size());
        for (size_t column = 0; column < row.fields.size(); ++column)
            if (hasText(row.fields[column])) ++survey.rowsWithText[column];
    }
    return survey;
}

size_t rowsWithText(const ColumnSurvey& survey, size_t column) {
    return column < survey.rowsWithText.size() ? survey.rowsWithText[column] : 0;
}

// A row without the column counts as one empty there.
bool emptyInMostRows(const ColumnSurvey& survey, size_t column) {
    return (survey.rows - rowsWithText(survey, column)) * 2 > survey.rows;
}

// The first column with text in most rows other than skipped.
std::optional<size_t> firstWithText(const ColumnSurvey& survey, std::optional<size_t> skipped) {
    for (size_t column = 0; column < survey.rowsWithText.size(); ++column)
        if (column != skipped && !emptyInMostRows(survey, column)) return column;
    return std::nullopt;
}

// The chosen columns with the ones empty in most rows replaced by the first
// others that have text; none when fewer than two columns have it.
std::optional<Columns> withText(const ColumnSurvey& survey, Columns picked) {
    std::optional<size_t> term;
    std::optional<size_t> definition;
    if (!emptyInMostRows(survey, picked.term)) term = picked.term;
    if (!emptyInMostRows(survey, picked.definition) && picked.definition != picked.term) definition = picked.definition;
    if (!term) term = firstWithText(survey, definition);
    if (!definition) definition = firstWithText(survey, term);
    if (!term || !definition) return std::nullopt;
    return Columns{*term, *definition};
}

// As --columns takes them: from 1, in the order given, --swap or not.
std::string typed(Columns columns, bool swap) {
    if (swap) std::swap(columns.term, columns.definition);
    return std::to_string(columns.term + 1) + "," + std::to_string(columns.definition + 1);
}

// At most this many characters of a name, so that a long first row stays
// one readable line.
std::string shortened(const std::string& text) {
    constexpr size_t kLongest = 24;
    size_t characters = 0;
    for (size_t at = 0; at < text.size(); ++at) {
        const bool starts = (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80;
        if (starts && ++characters > kLongest) return text.substr(0, at) + "...";
    }
    return text;
}

// A column's name: the one given, else the first row's text, else none.
std::string columnName(const std::vector<Row>& rows, const std::vector<std::string>& names, size_t column) {
    if (column < names.size() && hasText(names[column])) return shortened(names[column]);
    const std::vector<std::string>& first = rows.front().fields;
    return column < first.size() && hasText(first[column]) ? shortened(first[column]) : "(empty)";
}

// "1 Deutsch, 2 (empty), 3 English", as many as the widest row has columns.
std::string columnList(const std::vector<Row>& rows, const std::vector<std::string>& names, size_t columns) {
    std::string list;
    for (size_t column = 0; column < columns && column < kColumnsShown; ++column)
        list += (list.empty() ? "" : ", ") + std::to_string(column + 1) + " " + columnName(rows, names, column);
    return columns > kColumnsShown ? list + ", ..." : list;
}

// What a column empty in most rows is: "column 2 is empty in 3 of 3 rows".
std::string emptiness(const ColumnSurvey& survey, size_t column) {
    const std::string named = "column " + std::to_string(column + 1);
    if (column >= survey.rowsWithText.size())
        return "there is no " + named + ": the rows have at most " + std::to_string(survey.rowsWithText.size());
    return named + " is empty in " + std::to_string(survey.rows - rowsWithText(survey, column)) + " of " +
           counted(survey.rows, "row");
}

Finding columnsFinding(const std::vector<Row>& rows, const ImportOptions& options,
                       const std::vector<std::string>& names, const ColumnSurvey& survey, bool nothingLeft) {
    Columns picked = pickedColumns(options);
    if (options.swap) std::swap(picked.term, picked.definition);  // as typed
    std::string text;
    for (const size_t column : {picked.term, picked.definition})
        if (emptyInMostRows(survey, column)) text += (text.empty() ? "" : " and ") + emptiness(survey, column);
    text += "; the file's columns: " + columnList(rows, names, survey.rowsWithText.size());
    const std::optional<Columns> better = withText(survey, pickedColumns(options));
    text += better ? "; --columns " + typed(*better, options.swap) + " takes the ones with text"
                   : "; no two columns have text in most rows: check the separator";
    // Nothing to import is an error; the rows with text are imported.
    return {0, nothingLeft, text, FindingKind::kImportColumnsWithoutText};
}

// The entries of the rows that have text in both columns; the others are
// counted as left out, the one finding naming them all.
SourceEntries entriesWithText(const std::vector<Row>& rows, Columns picked, const RowTest& standsAlone) {
    SourceEntries source;
    source.rows = rows.size();
    for (const Row& row : rows) {
        const bool inRange = std::max(picked.term, picked.definition) < row.fields.size();
        const bool whole = (inRange && hasText(row.fields[picked.term]) && hasText(row.fields[picked.definition])) ||
                           (inRange && standsAloneIn(row, standsAlone));
        if (whole) source.entries.push_back({row.line, row.fields[picked.term], row.fields[picked.definition]});
        else ++source.leftOut;
    }
    return source;
}

}  // namespace

SourceEntries pickedEntries(std::vector<Row> rows, const ImportOptions& options,
                            const std::vector<std::string>& columnNames, std::vector<Finding>& findings,
                            const RowTest& standsAlone) {
    const Columns picked = pickedColumns(options);
    const ColumnSurvey survey = surveyed(rows, standsAlone);
    if (survey.rows == 0 || (!emptyInMostRows(survey, picked.term) && !emptyInMostRows(survey, picked.definition)))
        return entriesOf(std::move(rows), picked, findings);
    SourceEntries source = entriesWithText(rows, picked, standsAlone);
    findings.push_back(columnsFinding(rows, options, columnNames, survey, source.entries.empty()));
    return source;
}
