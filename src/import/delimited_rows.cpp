#include "delimited_rows.h"

#include <algorithm>

namespace {

bool isBlankRow(const Row& row) { return row.fields.size() == 1 && row.fields[0].empty(); }

// The next row is made room for as many fields as this one had.
void addRow(std::vector<Row>& rows, Row& row) {
    const size_t fields = row.fields.size();
    if (!isBlankRow(row)) rows.push_back(std::move(row));
    row = Row{};
    row.fields.reserve(fields);
}

// Reads one quoted field of the row from just after its opening quote;
// returns where the text after the closing quote starts.
size_t readQuoted(std::string_view text, size_t at, Row& row, size_t& line) {
    const size_t openedOn = line;
    std::string& field = row.fields.back();
    while (at < text.size()) {
        const size_t quote = std::min(text.find('"', at), text.size());
        const std::string_view run = text.substr(at, quote - at);
        field.append(run);
        line += static_cast<size_t>(std::count(run.begin(), run.end(), '\n'));
        if (quote == text.size()) break;
        if (quote + 1 < text.size() && text[quote + 1] == '"') {
            field += '"';
            at = quote + 2;
            continue;
        }
        return quote + 1;
    }
    row.unclosedQuoteLine = openedOn;
    return text.size();
}

}  // namespace

std::vector<Row> quotedRows(std::string_view text, char separator) {
    std::vector<Row> rows;
    rows.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    size_t line = 1;
    Row row{line, {std::string()}};
    bool fieldStarted = false;
    for (size_t at = 0; at < text.size();) {
        const char c = text[at];
        if (c == '"' && !fieldStarted) {
            at = readQuoted(text, at + 1, row, line);
            fieldStarted = true;
        } else if (c == separator) {
            row.fields.emplace_back();
            fieldStarted = false;
            ++at;
        } else if (c == '\n' || (c == '\r' && at + 1 < text.size() && text[at + 1] == '\n')) {
            at += c == '\r' ? 2 : 1;
            addRow(rows, row);
            row.line = ++line;
            row.fields.emplace_back();
            fieldStarted = false;
        } else {
            // The plain run up to the next character that may mean something, at once.
            size_t end = at + 1;
            while (end < text.size() && text[end] != separator && text[end] != '\n' && text[end] != '\r' &&
                   text[end] != '"')
                ++end;
            row.fields.back().append(text.substr(at, end - at));
            fieldStarted = true;
            at = end;
        }
    }
    addRow(rows, row);
    return rows;
}

namespace {

// The pieces of text between separators; all of it when separator is empty.
std::vector<std::string_view> split(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> pieces;
    for (size_t start = 0;;) {
        const size_t end = separator.empty() ? std::string_view::npos : text.find(separator, start);
        pieces.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return pieces;
        start = end + separator.size();
    }
}

}  // namespace

std::vector<Row> plainRows(std::string_view text, const std::string& separator, const std::string& recordSeparator) {
    std::vector<Row> rows;
    size_t line = 1;
    for (std::string_view record : split(text, recordSeparator)) {
        const size_t recordLine = line;
        line += static_cast<size_t>(std::count(record.begin(), record.end(), '\n')) +
                static_cast<size_t>(std::count(recordSeparator.begin(), recordSeparator.end(), '\n'));
        if (recordSeparator == "\n" && !record.empty() && record.back() == '\r') record.remove_suffix(1);
        Row row{recordLine, {}};
        const size_t split = record.find(separator);
        row.fields.emplace_back(record.substr(0, split));
        if (split != std::string_view::npos) row.fields.emplace_back(record.substr(split + separator.size()));
        addRow(rows, row);
    }
    return rows;
}
