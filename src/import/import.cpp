#include "import.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "anki_layout.h"
#include "anki_package.h"
#include "import_parsers.h"
#include "unicode_text.h"

namespace {

const struct {
    const char* name;
    Format format;
} kFormatNames[] = {
    {"tsv", Format::tsv}, {"csv", Format::csv}, {"anki", Format::anki}, {"quizlet", Format::quizlet},
    {"kvtml", Format::kvtml}, {"apkg", Format::ankiPackage},
};

// Whether the XML's first element, after the declaration, comments and the
// document type, is named name.
bool rootElementIs(const std::string& text, const std::string& name) {
    for (size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at + 1)) {
        const char next = at + 1 < text.size() ? text[at + 1] : '\0';
        if (next == '?' || next == '!') continue;
        return text.compare(at + 1, name.size(), name) == 0 && at + 1 + name.size() < text.size() &&
               std::string(" \t\r\n>/").find(text[at + 1 + name.size()]) != std::string::npos;
    }
    return false;
}

bool isBlankText(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

// Anki's export starts with lines such as #separator:tab.
bool startsWithKeyValueLine(const std::string& text) {
    if (text.empty() || text[0] != '#') return false;
    const size_t colon = text.find(':');
    const size_t lineEnd = text.find('\n');
    return colon != std::string::npos && colon > 1 && colon < lineEnd &&
           std::all_of(text.begin() + 1, text.begin() + static_cast<long>(colon),
                       [](char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == ' '; });
}

// Whether the separator splits every row into the same number of fields,
// two at least.
bool splitsAlike(const std::string& text, char separator) {
    const std::vector<Row> rows = quotedRows(text, separator);
    return !rows.empty() && rows[0].fields.size() >= 2 &&
           std::all_of(rows.begin(), rows.end(),
                       [&rows](const Row& row) { return row.fields.size() == rows[0].fields.size(); });
}

Format detectedFormat(const std::string& text, char& separator) {
    if (rootElementIs(text, "kvtml")) return Format::kvtml;
    if (startsWithKeyValueLine(text)) return Format::anki;
    // A semicolon before a comma: commas are common in words and meanings,
    // and spreadsheets write semicolons where numbers have a decimal comma.
    for (const char candidate : {'\t', ';', ','})
        if (splitsAlike(text, candidate)) {
            separator = candidate;
            return candidate == '\t' ? Format::tsv : Format::csv;
        }
    return Format::detected;
}

std::vector<Entry> rawEntries(const std::string& text, const ImportOptions& options,
                              std::vector<Finding>& findings) {
    char separator = options.format == Format::csv ? ',' : '\t';
    const Format format = options.format == Format::detected ? detectedFormat(text, separator) : options.format;
    if (options.separator.size() == 1) separator = options.separator[0];
    switch (format) {
    case Format::tsv:
    case Format::csv: return delimitedEntries(text, separator, options, findings);
    case Format::anki: return ankiEntries(text, options, findings);
    case Format::quizlet: return quizletEntries(text, options, findings);
    case Format::kvtml: return kvtmlEntries(text, options, findings);
    case Format::ankiPackage:
    case Format::detected: break;
    }
    findings.push_back({0, true,
                        "cannot tell the format: neither KVTML nor Anki, and no tab, comma or semicolon "
                        "splits every line alike; give --format"});
    return {};
}

bool hasError(const std::vector<Finding>& findings) {
    return std::any_of(findings.begin(), findings.end(), [](const Finding& finding) { return finding.error; });
}

}  // namespace

std::optional<Format> formatNamed(const std::string& name) {
    for (const auto& known : kFormatNames)
        if (name == known.name) return known.format;
    return std::nullopt;
}

std::optional<Format> exportFormatOf(const std::string& bytes) {
    if (isZipArchive(bytes)) return Format::ankiPackage;
    // The start of the file tells, whole lines of it: checking a list of
    // millions of lines costs no more memory than the list.
    constexpr size_t kLooked = 1 << 16;
    std::string text = asUtf8(bytes.substr(0, kLooked));
    if (bytes.size() > kLooked) text.erase(std::min(text.size(), text.rfind('\n') + 1));
    char separator = '\t';
    const Format format = detectedFormat(text, separator);
    const bool spreadsheet = format == Format::tsv || format == Format::csv;
    if (format == Format::detected || (spreadsheet && bytes.find('|') != std::string::npos)) return std::nullopt;
    return format;
}

std::string formatDescription(Format format) {
    switch (format) {
    case Format::tsv: return "tab-separated text";
    case Format::csv: return "comma-separated text (CSV)";
    case Format::anki: return "an Anki export";
    case Format::quizlet: return "a Quizlet export";
    case Format::kvtml: return "KVTML (Parley, KWordQuiz)";
    case Format::ankiPackage: return "an Anki package (.apkg, .colpkg)";
    case Format::detected: break;
    }
    return "an export";
}

std::string defaultListPath(const std::string& input) {
    return "notes/" + std::filesystem::path(input).stem().string() + ".txt";
}

Columns pickedColumns(const ImportOptions& options) {
    Columns columns = options.columns.value_or(Columns{});
    if (options.swap) std::swap(columns.term, columns.definition);
    return columns;
}

Imported importList(const std::string& bytes, const ImportOptions& options) {
    Imported imported;
    // A package is binary: told, and read, before any text rule.
    const bool package =
        options.format == Format::ankiPackage || (options.format == Format::detected && isZipArchive(bytes));
    const std::string text = package ? std::string() : asUtf8(bytes);
    if (!package && isBlankText(text)) {
        imported.findings.push_back({0, true, "the file is empty: nothing to import"});
        return imported;
    }
    if (!package && !options.fieldNames.empty()) {
        imported.findings.push_back({0, true, "--columns takes field names for Anki packages only; give numbers"});
        return imported;
    }
    imported.entries = mendedEntries(package ? ankiPackageEntries(bytes, options, imported.findings)
                                             : rawEntries(text, options, imported.findings),
                                     imported.findings);
    std::stable_sort(imported.findings.begin(), imported.findings.end(),
                     [](const Finding& a, const Finding& b) { return a.line < b.line; });
    if (imported.entries.empty() && !hasError(imported.findings))
        imported.findings.push_back({0, true, "no record with both a term and a definition: nothing to import"});
    return imported;
}
