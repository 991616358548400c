// Spreadsheet text (tsv, csv) and Quizlet's export. The rows are read
// twice from the text, once to survey them and once for their entries,
// rather than held: a file of a million rows would be ten times its size
// as rows of strings.
#include <algorithm>
#include <map>

#include "case_folding.h"
#include "header_words.h"
#include "import_parsers.h"

namespace {

// Whether the first row's field in column is plain ASCII where nearly every
// other row's holds other letters: "Arabic" above a column of Arabic.
bool unlikeTheRest(const RowSurvey& survey, size_t column) {
    const std::vector<std::string>& first = survey.firstRows.front().fields;
    if (survey.rows < 3 || column >= first.size() || !isAscii(first[column])) return false;
    const size_t others = survey.rows - 1;
    const size_t otherLetters = column < survey.rowsNotAscii.size() ? survey.rowsNotAscii[column] : 0;
    return otherLetters >= others - others / 10;
}

bool namesColumns(const std::vector<std::string>& fields, Columns columns) {
    return columns.term < fields.size() && columns.definition < fields.size() && isColumnName(fields[columns.term]) &&
           isColumnName(fields[columns.definition]);
}

bool holdsName(const std::vector<std::string>& fields, const std::string& name) {
    const std::string wanted = lettersInLowerCase(name);
    return std::any_of(fields.begin(), fields.end(),
                       [&wanted](const std::string& field) { return lettersInLowerCase(field) == wanted; });
}

bool isShortName(const std::string& field) { return hasText(field) && field.size() <= 32 && !isNumberLike(field); }

// A first row of short names in every column, where one of them has text
// in at most a tenth of the other rows: a header naming a column the file
// leaves empty.
bool namesAnEmptyColumn(const RowSurvey& survey) {
    const std::vector<std::string>& first = survey.firstRows.front().fields;
    if (survey.rows < 10 || first.size() < 3 || !std::all_of(first.begin(), first.end(), isShortName)) return false;
    const size_t others = survey.rows - 1;
    for (size_t column = 0; column < first.size(); ++column)
        if (rowsWithText(survey, column) - 1 <= others / 10) return true;
    return false;
}

// The first row names a column the file leaves empty; or, with the columns
// given, it names them; with names given, it holds them; otherwise two of
// its first columns are names, or one is unlike the rest.
bool looksLikeHeader(const RowSurvey& survey, const ImportOptions& options) {
    const std::vector<std::string>& first = survey.firstRows.front().fields;
    if (namesAnEmptyColumn(survey)) return true;
    if (options.columns) {
        const Columns columns = pickedColumns(options);
        return namesColumns(first, columns) || unlikeTheRest(survey, columns.term) ||
               unlikeTheRest(survey, columns.definition);
    }
    if (!options.fieldNames.empty() && holdsName(first, options.fieldNames[0]) &&
        holdsName(first, options.fieldNames[1]))
        return true;
    const size_t weighed = std::min(first.size(), kColumnsWeighed);
    size_t names = 0;
    bool unlike = false;
    for (size_t column = 0; column < weighed; ++column) {
        names += isColumnName(first[column]) ? 1 : 0;
        unlike = unlike || unlikeTheRest(survey, column);
    }
    return names >= 2 || unlike;
}

std::string namedRow(const std::vector<std::string>& fields) {
    std::string names;
    for (const std::string& field : fields) names += (names.empty() ? "" : ", ") + field;
    return names;
}

// The first row, when it is a header, given or recognised (null when it is
// none); a recognised one is reported, so that a real record is never lost
// unseen.
const Row* header(const RowSurvey& survey, const ImportOptions& options, std::vector<Finding>& findings) {
    if (survey.rows == 0 || options.noHeader) return nullptr;
    if (!options.header && !looksLikeHeader(survey, options)) return nullptr;
    const Row& first = survey.firstRows.front();
    if (!options.header)
        findings.push_back(Finding::warningAt(
            first.line, "header row (" + namedRow(first.fields) + "): left out; --no-header keeps it"));
    return &first;
}

// The entries of the rows, a header left out (and counted as a row read
// and left out).
SourceCounts entriesBelowHeader(const RowSource& rows, const RowSurvey& survey, const ImportOptions& options,
                                RowReading reading, std::vector<Finding>& findings, const EntryVisitor& add) {
    const Row* const named = header(survey, options, findings);
    if (named == nullptr) return pickedEntries(rows, survey, options, reading, findings, add);
    reading.columnNames = named->fields;
    SourceCounts counts =
        pickedEntries(withoutFirstRow(rows), withoutFirstRow(survey), options, reading, findings, add);
    ++counts.rows;
    counts.leftOut.add(LeftOutReason::HeaderRow);
    return counts;
}

// Whether the rows before the last, two at least, all have one number of
// fields.
bool fixedFieldCount(const RowSurvey& survey) {
    if (survey.rows < 3) return false;
    std::map<size_t, size_t> others = survey.rowsOfSize;
    if (--others[survey.lastRowFields] == 0) others.erase(survey.lastRowFields);
    return others.size() == 1;
}

// The rows, surveyed. A quote never closed would take the rest of the file
// into one field; where the rows before it have a fixed form, the quote is
// read as an ordinary character instead, so that the rows after it stay
// rows. Each such quote is reported; at most a few are mended, as each
// mend reads the text once more.
RowSurvey surveyMendingQuotes(std::vector<size_t>& plainQuotes, const RowSource& rows,
                              std::vector<Finding>& findings) {
    constexpr size_t kQuotesMended = 8;
    RowSurvey survey = surveyed(rows);
    while (survey.unclosedQuoteLine != 0) {
        if (plainQuotes.size() == kQuotesMended || !fixedFieldCount(survey)) {
            findings.push_back(
                Finding::warningAt(survey.unclosedQuoteLine,
                                   "a quote opened here is never closed: the field runs to the end of the file"));
            break;
        }
        findings.push_back(Finding::warningAt(
            survey.unclosedQuoteLine,
            "a quote opened here is never closed: read as an ordinary character, and the lines after "
            "it as rows",
            FindingKind::ImportUnclosedQuote));
        plainQuotes.push_back(survey.unclosedQuoteAt);
        survey = surveyed(rows);
    }
    return survey;
}

}  // namespace

SourceCounts delimitedEntries(const std::string& text, char separator, const ImportOptions& options,
                              std::vector<Finding>& findings, const EntryVisitor& add) {
    std::vector<size_t> plainQuotes;  // in order, as each is found later in the text than the one before
    const RowSource rows = [&](const RowVisitor& visit) { forEachQuotedRow(text, separator, plainQuotes, visit); };
    const RowSurvey survey = surveyMendingQuotes(plainQuotes, rows, findings);
    return entriesBelowHeader(rows, survey, options, RowReading{{}, {}, separator}, findings, add);
}

// Each row split once, what follows the separator again kept in the
// definition: Quizlet does not quote.
SourceCounts quizletEntries(const std::string& text, const ImportOptions& options, std::vector<Finding>& findings,
                            const EntryVisitor& add) {
    const std::string separator = options.separator.empty() ? "\t" : options.separator;
    const std::string recordSeparator = options.recordSeparator.empty() ? "\n" : options.recordSeparator;
    const RowSource rows = [&](const RowVisitor& visit) { forEachPlainRow(text, separator, recordSeparator, visit); };
    return entriesBelowHeader(rows, surveyed(rows), options, {}, findings, add);
}
