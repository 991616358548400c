#include "row_survey.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The text before a field's last run of digits, where it ends in one.
std::optional<std::string_view> counterPrefix(std::string_view field) {
    size_t end = field.size();
    while (end > 0 && (field[end - 1] == ' ' || field[end - 1] == '\r')) --end;
    size_t start = end;
    while (start > 0 && isDigit(field[start - 1])) --start;
    if (start == end) return std::nullopt;
    return field.substr(0, start);
}

bool holdsCloze(std::string_view field) {
    for (size_t at = field.find("{{c"); at != std::string_view::npos; at = field.find("{{c", at + 1))
        if (at + 3 < field.size() && isDigit(field[at + 3])) return true;
    return false;
}

Script scriptOf(uint32_t c) {
    if (c < 0x80) return Script::Latin;
    if (c < 0x250 || (c >= 0x1E00 && c < 0x1F00)) return Script::Latin;
    if (c >= 0x370 && c < 0x400) return Script::Greek;
    if (c >= 0x1F00 && c < 0x2000) return Script::Greek;
    if (c >= 0x400 && c < 0x530) return Script::Cyrillic;
    if (c >= 0x590 && c < 0x600) return Script::Hebrew;
    if (c >= 0x600 && c < 0x700) return Script::Arabic;
    if ((c >= 0x1100 && c < 0x1200) || (c >= 0x2E80 && c < 0xA000) || (c >= 0xAC00 && c < 0xD7B0) ||
        (c >= 0xF900 && c < 0xFB00) || (c >= 0xFF00 && c < 0xFFF0) || c >= 0x20000)
        return Script::Cjk;
    return Script::Other;
}

// The code point at at and how many bytes it takes; a stray byte is one.
uint32_t codePointAt(std::string_view text, size_t at, size_t& length) {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (at + length > text.size()) length = 1;
    if (length == 1) return lead;
    uint32_t c = lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) c = (c << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    return c;
}

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Whether field, in column, holds the same text as an earlier column.
template <typename Fields>
bool equalToEarlier(const Fields& fields, size_t column) {
    for (size_t earlier = 0; earlier < column; ++earlier)
        if (fields[earlier] == fields[column]) return true;
    return false;
}

// A field of markup alone, such as [sound:...], holds no words: counted as
// empty.
template <typename Fields>
void countContent(RowSurvey& survey, const Fields& fields, size_t column, int step) {
    ColumnContent& content = survey.content[column];
    const std::string_view field = fields[column];
    const Script script = firstLetterScript(field);
    const bool numberLike = isNumberLike(field);
    if (script == Script::None && !numberLike) return;
    const auto prefix = counterPrefix(field);
    if (prefix && content.counterPrefix.empty() && step > 0 && content.numbered == 0)
        content.counterPrefix = std::string(*prefix);
    const size_t delta = static_cast<size_t>(step);
    if (numberLike || (prefix && !prefix->empty() && *prefix == content.counterPrefix))
        content.numbered += delta;
    if (holdsCloze(field)) content.cloze += delta;
    if (equalToEarlier(fields, column)) content.equalToEarlier += delta;
    content.withText += delta;
    content.inScript[static_cast<size_t>(script)] += delta;
}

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
    // A row taken back is the first, always weighed.
    if (step < 0 || survey.rowsWeighed < kRowsWeighed) {
        survey.rowsWeighed += static_cast<size_t>(step);
        if (survey.content.size() < std::min(fields.size(), kColumnsWeighed))
            survey.content.resize(std::min(fields.size(), kColumnsWeighed));
        for (size_t column = 0; column < fields.size() && column < kColumnsWeighed; ++column)
            if (hasText(fields[column])) countContent(survey, fields, column, step);
    }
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

void surveyRow(RowSurvey& survey, const RowView& row, bool alone) {
    if (survey.rows == 0) survey.firstStandsAlone = alone;
    if (survey.firstRows.size() < 2)
        survey.firstRows.push_back({row.line, std::vector<std::string>(row.fields.begin(), row.fields.end())});
    countFields(survey, row.fields, !alone, 1);
    survey.lastRowFields = row.fields.size();
    survey.unclosedQuoteLine = row.unclosedQuoteLine;
    survey.unclosedQuoteAt = row.unclosedQuoteAt;
}

RowSurvey surveyed(const RowSource& rows, const RowTest& standsAlone) {
    RowSurvey survey;
    rows([&](const RowView& row) { surveyRow(survey, row, standsAloneIn(row, standsAlone)); });
    return survey;
}

Script firstLetterScript(std::string_view field) {
    for (size_t at = 0; at < field.size();) {
        const char c = field[at];
        const size_t close = c == '<' ? field.find('>', at) : c == '[' ? field.find(']', at) : std::string_view::npos;
        if (close != std::string_view::npos) {
            at = close + 1;
            continue;
        }
        if (isAsciiLetter(c)) return Script::Latin;
        size_t length = 1;
        const uint32_t point = codePointAt(field, at, length);
        if (point >= 0xC0) return scriptOf(point);
        at += length;
    }
    return Script::None;
}

bool isNumberLike(std::string_view field) {
    bool digit = false;
    for (const char c : field) {
        if (isDigit(c)) digit = true;
        else if (std::string_view("-._/: \r").find(c) == std::string_view::npos) return false;
    }
    return digit;
}

RowSurvey withoutFirstRow(RowSurvey survey) {
    if (survey.firstRows.empty()) return survey;
    countFields(survey, survey.firstRows.front().fields, !survey.firstStandsAlone, -1);
    survey.firstRows.erase(survey.firstRows.begin());
    // As wide as the widest row left.
    const size_t widest = survey.rowsOfSize.empty() ? 0 : survey.rowsOfSize.rbegin()->first;
    survey.rowsWithText.resize(widest);
    survey.rowsNotAscii.resize(widest);
    survey.content.resize(std::min(widest, kColumnsWeighed));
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

size_t rowsWithText(const RowSurvey& survey, size_t column) {
    return column < survey.rowsWithText.size() ? survey.rowsWithText[column] : 0;
}

bool emptyInMostRows(const RowSurvey& survey, size_t column) {
    return (survey.rowsLookedAt - rowsWithText(survey, column)) * 2 > survey.rowsLookedAt;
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
