// The columns an import takes, looked at before one entry is made of them:
// columns that most rows leave empty or lack are one finding that shows the
// file's columns and the ones with text, rather than a warning for every row.
#include <algorithm>

#include "case_folding.h"
#include "column_choice.h"
#include "counted.h"
#include "import_parsers.h"

namespace {

// The first column with text in most rows other than skipped.
std::optional<size_t> firstWithText(const RowSurvey& survey, std::optional<size_t> skipped) {
    for (size_t column = 0; column < survey.rowsWithText.size(); ++column)
        if (column != skipped && !emptyInMostRows(survey, column)) return column;
    return std::nullopt;
}

// The chosen columns with the ones empty in most rows replaced by the first
// others that have text; none when fewer than two columns have it.
std::optional<Columns> withText(const RowSurvey& survey, Columns picked) {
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
std::string columnName(const RowSurvey& survey, const std::vector<std::string>& names, size_t column) {
    if (column < names.size() && hasText(names[column])) return shortened(names[column]);
    const std::vector<std::string>& first = survey.firstRows.front().fields;
    return column < first.size() && hasText(first[column]) ? shortened(first[column]) : "(empty)";
}

// "1 Deutsch, 2 (empty), 3 English", as many as the widest row has columns.
std::string columnList(const RowSurvey& survey, const std::vector<std::string>& names, size_t columns) {
    std::string list;
    for (size_t column = 0; column < columns && column < kColumnsShown; ++column)
        list += (list.empty() ? "" : ", ") + std::to_string(column + 1) + " " + columnName(survey, names, column);
    return columns > kColumnsShown ? list + ", ..." : list;
}

// What a column empty in most rows is: "column 2 is empty in 3 of 3 rows".
std::string emptiness(const RowSurvey& survey, size_t column) {
    const std::string named = "column " + std::to_string(column + 1);
    if (column >= survey.rowsWithText.size())
        return "there is no " + named + ": the rows have at most " + std::to_string(survey.rowsWithText.size());
    return named + " is empty in " + std::to_string(survey.rowsLookedAt - rowsWithText(survey, column)) + " of " +
           counted(survey.rowsLookedAt, "row");
}


// Reports a row with more fields than most rows of the file have (and than
// the columns take, kept), with the text of the fields beyond those, joined
// by the separator: a field that held the separator unquoted would lose
// that text unseen.
void reportExtraFields(const RowView& row, char separator, size_t kept, size_t usual, std::vector<Finding>& findings) {
    std::string extra(row.fields[kept]);
    for (size_t i = kept + 1; i < row.fields.size(); ++i) extra.append(1, separator).append(row.fields[i]);
    findings.push_back(Finding::warningAt(
        row.line, std::to_string(row.fields.size()) + " fields where the other rows have " + std::to_string(usual) +
                      ": not in the list: " + extra + "; quote a field that holds the separator",
        FindingKind::ImportExtraFields));
}

// Fields beyond those kept that are all empty lose nothing: a row that
// ends in separators.
bool hasTextBeyond(const RowView& row, size_t kept) {
    return std::any_of(row.fields.begin() + static_cast<long>(kept), row.fields.end(),
                       [](std::string_view field) { return hasText(field); });
}

bool hasTextInBoth(const RowView& row, Columns picked) {
    return hasText(row.fields[picked.term]) && hasText(row.fields[picked.definition]);
}

void reportTooFewColumns(const RowView& row, size_t needed, std::vector<Finding>& findings) {
    findings.push_back(
        Finding::warningAt(row.line, "only " + std::to_string(row.fields.size()) + " of " + std::to_string(needed) +
                                         " columns: record left out; check the separator and --columns",
                           FindingKind::ImportTooFewColumns));
}

std::optional<size_t> columnNamed(const std::vector<std::string>& names, const std::string& name) {
    const std::string wanted = lettersInLowerCase(name);
    for (size_t column = 0; column < names.size(); ++column)
        if (!wanted.empty() && lettersInLowerCase(names[column]) == wanted) return column;
    return std::nullopt;
}

// A column as --columns takes it: its name where it has one that can be
// typed there, else its number.
std::string typedColumn(const std::vector<std::string>& names, size_t column) {
    const bool named = column < names.size() && hasText(names[column]) &&
                       names[column].find_first_of(", \t\"'") == std::string::npos &&
                       columnNamed(names, names[column]) == column;
    return named ? names[column] : std::to_string(column + 1);
}


std::string nameList(const std::vector<std::string>& names) {
    std::string list;
    for (const std::string& name : names) list += (list.empty() ? "" : ", ") + name;
    return list;
}

// The columns of the names given, or none with an error naming the
// file's names.
std::optional<Columns> namedColumns(const RowSurvey& survey, const ImportOptions& options,
                                    const std::vector<std::string>& names, std::vector<Finding>& findings) {
    const auto term = columnNamed(names, options.fieldNames[0]);
    const auto definition = columnNamed(names, options.fieldNames[1]);
    if (term && definition && *term != *definition) return Columns{*term, *definition};
    const std::string unknown = term ? options.fieldNames[1] : options.fieldNames[0];
    findings.push_back(Finding::errorAt(
        0, names.empty() ? "--columns " + unknown + ": the file names no columns (no header row); give numbers: " +
                               columnList(survey, names, survey.rowsWithText.size())
                         : "no column named " + unknown + "; the columns: " + nameList(names)));
    return std::nullopt;
}

}  // namespace

Finding columnsWithoutTextFinding(const RowSurvey& survey, const ImportOptions& options,
                                  const std::vector<std::string>& names,
                       bool nothingLeft) {
    Columns picked = pickedColumns(options);
    if (options.swap) std::swap(picked.term, picked.definition);  // as typed
    std::string text;
    for (const size_t column : {picked.term, picked.definition})
        if (emptyInMostRows(survey, column)) text += (text.empty() ? "" : " and ") + emptiness(survey, column);
    text += "; the file's columns: " + columnList(survey, names, survey.rowsWithText.size());
    const std::optional<Columns> better = withText(survey, pickedColumns(options));
    text += better ? "; --columns " + typed(*better, options.swap) + " takes the ones with text"
                   : "; no two columns have text in most rows: check the separator";
    // Nothing to import is an error; the rows with text are imported.
    const FindingKind kind = FindingKind::ImportColumnsWithoutText;
    return nothingLeft ? Finding::errorAt(0, text, kind) : Finding::warningAt(0, text, kind);
}

Finding columnChoiceFinding(const RowSurvey& survey, const std::vector<std::string>& names, Columns chosen,
                            const std::string& noteType) {
    const Columns other = otherColumns(survey, chosen);
    const std::string columns = noteType.empty() ? "columns" : "fields";
    std::string text = noteType.empty() ? "" : "the note type " + noteType + ": ";
    text += "the words from " + columns + " " + std::to_string(chosen.term + 1) + " and " +
            std::to_string(chosen.definition + 1) + " (" + columnName(survey, names, chosen.term) + ", " +
            columnName(survey, names, chosen.definition) + "), told by what the " + columns + " hold; ";
    text += (noteType.empty() ? "the file's columns: " : "its fields: ") +
            columnList(survey, names, survey.rowsWithText.size());
    text += "; --columns takes others, such as --columns " + typedColumn(names, other.term) + "," +
            typedColumn(names, other.definition);
    return Finding::warningAt(0, text, FindingKind::ImportColumnsChosen);
}

std::optional<ImportOptions> withColumnsTaken(const RowSurvey& survey, const ImportOptions& options,
                                              const std::vector<std::string>& names, std::vector<Finding>& findings) {
    if (options.columns) return options;
    ImportOptions taken = options;
    if (!options.fieldNames.empty()) {
        taken.columns = namedColumns(survey, options, names, findings);
        return taken.columns ? std::optional<ImportOptions>(taken) : std::nullopt;
    }
    taken.columns = chosenColumns(survey, names);
    if (choiceToSay(survey, *taken.columns)) findings.push_back(columnChoiceFinding(survey, names, *taken.columns, {}));
    return taken;
}

SourceCounts pickedEntries(const RowSource& rows, const RowSurvey& survey, const ImportOptions& given,
                           const RowReading& reading, std::vector<Finding>& findings, const EntryVisitor& add) {
    const std::optional<ImportOptions> chosen = withColumnsTaken(survey, given, reading.columnNames, findings);
    if (!chosen) return {};
    const ImportOptions& options = *chosen;
    const Columns picked = pickedColumns(options);
    // Where both columns have text in most rows, a row without it is one
    // that went wrong, reported by line; otherwise one finding tells them all.
    const bool columnsHaveText = survey.rowsLookedAt == 0 || (!emptyInMostRows(survey, picked.term) &&
                                                              !emptyInMostRows(survey, picked.definition));
    const size_t needed = std::max(picked.term, picked.definition) + 1;
    const size_t usual = usualFieldCount(survey);
    const size_t kept = std::max(usual, needed);
    SourceCounts counts;
    counts.columns = picked;
    size_t taken = 0;
    // A row without text in both columns, where they lack it in most rows,
    // is left out as the one finding tells.
    rows([&](const RowView& row) {
        ++counts.rows;
        if (reading.separator && row.fields.size() > kept && hasTextBeyond(row, kept))
            reportExtraFields(row, *reading.separator, kept, usual, findings);
        const bool inRange = needed <= row.fields.size();
        if (columnsHaveText && !inRange) reportTooFewColumns(row, needed, findings);
        const bool told = !columnsHaveText && !(inRange && hasTextInBoth(row, picked)) &&
                          !standsAloneIn(row, reading.standsAlone);
        if (!inRange || told) {
            counts.leftOut.add(columnsHaveText ? LeftOutReason::TooFewColumns : LeftOutReason::ColumnsWithoutText);
            return;
        }
        ++taken;
        add(row.line, row.fields[picked.term], row.fields[picked.definition], false);
    });
    if (!columnsHaveText)
        findings.push_back(columnsWithoutTextFinding(survey, options, reading.columnNames, taken == 0));
    return counts;
}
