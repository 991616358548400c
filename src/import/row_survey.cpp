#include "row_survey.h"

#include <algorithm>

namespace {

// Adds (step 1) or takes back (step -1) what a row's fields hold.
template <typename Fields>
void countFields(RowSurvey& survey, const Fields& fields, bool lookedAt, int step) {
    survey.rows += static_cast<size_t>(step);
    size_t& rowsOfThisSize = survey.rowsOfSize[fields.size()];
    rowsOfThisSize += static_cast<size_t>(step);
    if (rowsOfThisSize == 0) survey.rowsOfSize.erase(fields.size());
    if (fields.size() > survey.rowsWithText.size()) {
        survey.rowsWithText.resize(fields.size());
        survey.rowsNotAscii.resize(fields.size());
    }
    for (size_t column = 0; column < fields.size(); ++column)
        if (!isAscii(fields[column])) survey.rowsNotAscii[column] += static_cast<size_t>(step);
    if (!lookedAt) return;
    survey.rowsLookedAt += static_cast<size_t>(step);
    for (size_t column = 0; column < fields.size(); ++column)
        if (hasText(fields[column])) survey.rowsWithText[column] += static_cast<size_t>(step);
}

}  // namespace

bool standsAloneIn(const RowView& row, const RowTest& standsAlone) { return standsAlone && standsAlone(row); }

bool hasText(std::string_view field) { return field.find_first_not_of(" \t\r\n") != std::string_view::npos; }

bool isAscii(std::string_view field) {
    unsigned char high = 0;
    for (const char c : field) high |= static_cast<unsigned char>(c);
    return high < 0x80;
}

RowSurvey surveyed(const RowSource& rows, const RowTest& standsAlone) {
    RowSurvey survey;
    rows([&](const RowView& row) {
        const bool alone = standsAloneIn(row, standsAlone);
        if (survey.rows == 0) survey.firstStandsAlone = alone;
        if (survey.firstRows.size() < 2)
            survey.firstRows.push_back({row.line, std::vector<std::string>(row.fields.begin(), row.fields.end())});
        countFields(survey, row.fields, !alone, 1);
        survey.lastRowFields = row.fields.size();
        survey.unclosedQuoteLine = row.unclosedQuoteLine;
        survey.unclosedQuoteAt = row.unclosedQuoteAt;
    });
    return survey;
}

RowSurvey withoutFirstRow(RowSurvey survey) {
    if (survey.firstRows.empty()) return survey;
    countFields(survey, survey.firstRows.front().fields, !survey.firstStandsAlone, -1);
    survey.firstRows.erase(survey.firstRows.begin());
    // As wide as the widest row left.
    const size_t widest = survey.rowsOfSize.empty() ? 0 : survey.rowsOfSize.rbegin()->first;
    survey.rowsWithText.resize(widest);
    survey.rowsNotAscii.resize(widest);
    return survey;
}

RowSource withoutFirstRow(const RowSource& rows) {
    return [rows](const RowVisitor& visit) {
        bool first = true;
        rows([&](const RowView& row) {
            if (!first) visit(row);
            first = false;
        });
    };
}

size_t usualFieldCount(const RowSurvey& survey) {
    size_t usual = 0;
    size_t usualRows = 0;
    for (const auto& [size, count] : survey.rowsOfSize)
        if (count > usualRows) {
            usual = size;
            usualRows = count;
        }
    return usual;
}
