// The second promise of brevlin-import, checked for the import fuzzer where
// a plain model can tell it: no text of a field taken into the list is lost
// without a finding. For delimited text without quotes, in UTF-8 without a
// byte-order mark, each line is its fields between separators; every such
// line with no finding on it (nor one on the whole file) is in the list as
// one record of the two columns taken, byte for byte. Aborts otherwise.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "import.h"
#include "unicode_text.h"

namespace kept_fields {

// Whether the model reads this input as the import does: delimited text
// with its separator known, nothing to unquote, nothing to convert.
inline bool modelled(const std::string& bytes, const ImportOptions& options) {
    const bool delimited =
        options.format == Format::Tsv || (options.format == Format::Csv && options.separator.size() == 1);
    return delimited && options.separator.size() <= 1 && bytes.find('"') == std::string::npos &&
           firstNonUtf8(bytes) == std::string::npos && decodedText(bytes).text == bytes;
}

inline std::vector<std::string_view> fieldsOf(std::string_view line, char separator) {
    std::vector<std::string_view> fields;
    for (size_t start = 0;;) {
        const size_t end = line.find(separator, start);
        fields.push_back(line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return fields;
        start = end + 1;
    }
}

}  // namespace kept_fields

inline void judgeKeptFields(const std::string& bytes, const ImportOptions& options, const Imported& imported) {
    if (imported.records == 0 || !kept_fields::modelled(bytes, options)) return;
    std::set<size_t> linesWithFindings;
    for (const Finding& finding : imported.findings)
        if (finding.kind != FindingKind::ImportColumnsChosen) linesWithFindings.insert(finding.line);
    if (linesWithFindings.count(0) > 0) return;  // a finding on the whole file covers every line
    // The list keeps the order of the rows: each line the model reads whole
    // is among its records, after the one of the line before.
    const std::vector<std::string_view> records = kept_fields::fieldsOf(imported.list, '\n');
    auto next = records.begin();
    const char separator =
        options.separator.empty() ? (options.format == Format::Csv ? ',' : '\t') : options.separator[0];
    // The columns given, else those the import told by their content.
    Columns columns = options.columns.value_or(imported.columns.value_or(Columns{}));
    if (options.columns && options.swap) std::swap(columns.term, columns.definition);
    if (options.columns && imported.columns && (imported.columns->term != columns.term ||
                                                imported.columns->definition != columns.definition)) {
        std::fprintf(stderr, "the columns given are not the columns taken\n");
        std::abort();
    }
    const size_t term = columns.term;
    const size_t definition = columns.definition;
    bool headerToSkip = options.header;
    size_t number = 0;
    for (size_t start = 0; start <= bytes.size(); ++number) {
        const size_t end = std::min(bytes.find('\n', start), bytes.size());
        std::string_view line(bytes.data() + start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r' && end < bytes.size()) line.remove_suffix(1);
        if (line.empty()) continue;  // a blank line is no row
        if (headerToSkip) {  // left out as asked
            headerToSkip = false;
            continue;
        }
        if (linesWithFindings.count(number + 1) > 0) continue;
        const std::vector<std::string_view> fields = kept_fields::fieldsOf(line, separator);
        const bool taken = std::max(term, definition) < fields.size();
        const std::string record = taken ? std::string(fields[term]) + "|" + std::string(fields[definition]) : "";
        next = taken ? std::find(next, records.end(), record) : records.end();
        if (next == records.end()) {
            std::fprintf(stderr, "line %zu lost text without a finding: %s\n", number + 1, record.c_str());
            std::abort();
        }
        ++next;
    }
}
