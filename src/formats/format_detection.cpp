#include "format_detection.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "delimited_rows.h"
#include "unicode_text.h"

namespace {

// The start of a long text tells its format as well as the whole: a list
// of millions of lines is not split once per separator tried.
constexpr size_t kLooked = 1 << 16;

// Separators that spreadsheets quote around, the most telling first: a
// semicolon before a comma, for commas are common in words and meanings.
const char kQuotedSeparators[] = {'\t', ';', ',', '|'};

// Separators written between term and definition without quoting.
const char* const kPlainSeparators[] = {" - ", " = ", " : ", " \xE2\x80\x93 ", " \xE2\x80\x94 ", "/////", " / ",
                                        ":",   "="};

struct Reading {
    Detected detected;
    size_t rows = 0;     // rows looked at
    size_t splits = 0;   // rows it splits as the most rows are split
};

// A few rows may be off (a title, a note, a field with the separator
// unquoted); nearly every other row must split alike.
bool nearlyAll(const Reading& reading) {
    return reading.splits > 0 && reading.rows - reading.splits <= std::max<size_t>(1, reading.rows / 10);
}

// Among the readings that split nearly every line alike, the one that
// splits the most; the first of equals. last when none does.
template <typename Iterator>
Iterator bestOf(Iterator first, Iterator last) {
    Iterator best = last;
    for (Iterator at = first; at != last; ++at)
        if (nearlyAll(*at) && (best == last || at->splits > best->splits)) best = at;
    return best;
}

std::string_view startOf(std::string_view text) {
    if (text.size() <= kLooked) return text;
    const size_t lastLineEnd = text.rfind('\n', kLooked);
    return text.substr(0, lastLineEnd == std::string_view::npos ? kLooked : lastLineEnd + 1);
}

Reading quotedReading(std::string_view text, char separator) {
    std::map<size_t, size_t> rowsOfSize;
    Reading reading{{Format::Csv, std::string(1, separator)}, 0, 0};
    forEachQuotedRow(text, separator, {}, [&](const RowView& row) {
        ++rowsOfSize[row.fields.size()];
        ++reading.rows;
    });
    for (const auto& [size, count] : rowsOfSize)
        if (size >= 2 && count > reading.splits) reading.splits = count;
    return reading;
}

Reading plainReading(std::string_view text, const std::string& separator) {
    Reading reading{{Format::Quizlet, separator}, 0, 0};
    forEachPlainRow(text, separator, "\n", [&reading](const RowView& row) {
        ++reading.rows;
        if (row.fields.size() == 2) ++reading.splits;
    });
    return reading;
}

std::vector<Reading> readings(std::string_view text) {
    std::vector<Reading> all;
    for (const char separator : kQuotedSeparators) all.push_back(quotedReading(text, separator));
    for (const char* separator : kPlainSeparators) all.push_back(plainReading(text, separator));
    return all;
}

// Whether the XML's first element, after the declaration, comments and the
// document type, is named name.
bool rootElementIs(std::string_view text, std::string_view name) {
    for (size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
        const char next = at + 1 < text.size() ? text[at + 1] : '\0';
        if (next == '?' || next == '!') continue;
        return text.compare(at + 1, name.size(), name) == 0 && at + 1 + name.size() < text.size() &&
               std::string_view(" \t\r\n>/").find(text[at + 1 + name.size()]) != std::string_view::npos;
    }
    return false;
}

// Anki's export starts with lines such as #separator:tab.
bool startsWithKeyValueLine(std::string_view text) {
    if (text.empty() || text[0] != '#') return false;
    const size_t colon = text.find(':');
    const size_t lineEnd = text.find('\n');
    return colon != std::string_view::npos && colon > 1 && colon < lineEnd &&
           std::all_of(text.begin() + 1, text.begin() + static_cast<long>(colon),
                       [](char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == ' '; });
}

// Anki keeps its fields as HTML; older versions exported them without
// header lines.
bool holdsHtml(std::string_view text) {
    for (const char* mark : {"<br", "<div", "</", "&nbsp;", "<span", "<img"})
        if (text.find(mark) != std::string_view::npos) return true;
    return false;
}

}  // namespace

Detected detectedFormat(std::string_view text) {
    if (rootElementIs(text, "kvtml")) return {Format::Kvtml, {}};
    if (startsWithKeyValueLine(text)) return {Format::Anki, {}};
    const std::string_view start = startOf(text);
    const std::vector<Reading> all = readings(start);
    const auto best = bestOf(all.begin(), all.end());
    if (best != all.end()) {
        Detected detected = best->detected;
        const bool tableOfHtml = (detected.separator == "\t" || detected.separator == "|") && holdsHtml(start);
        if (tableOfHtml) detected.format = Format::Anki;
        else if (detected.separator == "\t") detected.format = Format::Tsv;
        return detected;
    }
    return {};
}

char csvSeparator(std::string_view text) {
    const Reading readings[] = {quotedReading(startOf(text), ';'), quotedReading(startOf(text), ',')};
    return bestOf(std::begin(readings), std::end(readings)) == std::begin(readings) ? ';' : ',';
}

std::vector<Detected> likelyFormats(std::string_view text) {
    std::vector<Reading> all = readings(startOf(text));
    std::stable_sort(all.begin(), all.end(), [](const Reading& a, const Reading& b) { return a.splits > b.splits; });
    std::vector<Detected> likely;
    for (const Reading& reading : all)
        if (reading.splits > 0 && likely.size() < 2) likely.push_back(reading.detected);
    return likely;
}

bool isZipArchive(std::string_view bytes) { return bytes.substr(0, 4) == std::string_view("PK\x03\x04", 4); }

std::optional<Format> exportFormatOf(const std::string& bytes) {
    if (isZipArchive(bytes)) return Format::AnkiPackage;
    // The start of the file tells, whole lines of it: checking a list of
    // millions of lines costs no more memory than the list.
    constexpr size_t kLooked = 1 << 16;
    std::string text = asUtf8(bytes.substr(0, kLooked));
    if (bytes.size() > kLooked) text.erase(std::min(text.size(), text.rfind('\n') + 1));
    const Format format = detectedFormat(text).format;
    // A | anywhere makes it a list gone wrong, not text split otherwise.
    const bool split = format != Format::Kvtml && format != Format::Anki;
    if (format == Format::Unknown || (split && bytes.find('|') != std::string::npos)) return std::nullopt;
    return format;
}
