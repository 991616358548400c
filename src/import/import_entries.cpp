#include "import_entries.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string_view>

#include "blanks.h"

namespace {

bool isLineBreak(char c) { return c == '\n' || c == '\r'; }

void warn(std::vector<Finding>& findings, size_t line, std::string text) {
    findings.push_back({line, false, std::move(text)});
}

// Each run of line breaks, with the blanks around it, becomes one blank;
// at either end of the field, nothing.
bool joinLines(std::string& field) {
    if (field.find_first_of("\r\n") == std::string::npos) return false;
    std::string joined;
    bool changed = false;
    for (size_t at = 0; at < field.size();) {
        if (!isLineBreak(field[at])) {
            joined += field[at++];
            continue;
        }
        while (!joined.empty() && isBlank(joined.back())) joined.pop_back();
        while (at < field.size() && (isLineBreak(field[at]) || isBlank(field[at]))) ++at;
        if (!joined.empty() && at < field.size()) joined += ' ';
        changed = true;
    }
    field = std::move(joined);
    return changed;
}

// Blanks, and the zero-width no-break space that is a byte-order mark out
// of place, at either end of the field.
bool trim(std::string& field) {
    static const std::string kInvisible = "\xEF\xBB\xBF";
    size_t end = field.size();
    while (end > 0 && isBlank(field[end - 1])) --end;
    // Measured first and cut once, so that a field of blanks takes one pass.
    size_t begin = 0;
    for (;;) {
        if (begin < end && isBlank(field[begin])) ++begin;
        else if (end - begin >= kInvisible.size() && field.compare(begin, kInvisible.size(), kInvisible) == 0)
            begin += kInvisible.size();
        else break;
    }
    if (begin == 0 && end == field.size()) return false;
    field = field.substr(begin, end - begin);
    return true;
}

bool replaceBars(std::string& term) {
    bool changed = false;
    for (char& c : term)
        if (c == '|') {
            c = '/';
            changed = true;
        }
    return changed;
}

void mendField(std::string& field, const char* name, size_t line, std::vector<Finding>& findings) {
    if (joinLines(field)) warn(findings, line, std::string("line break inside the ") + name + ": joined on one line");
    if (trim(field)) warn(findings, line, std::string("blanks at an end of the ") + name + ": trimmed");
}

// Whether the entry is left out for a part it lacks.
bool lacksAPart(const Entry& entry, std::vector<Finding>& findings) {
    if (entry.term.empty() && entry.definition.empty()) warn(findings, entry.line, "empty record: left out");
    else if (entry.term.empty()) warn(findings, entry.line, "empty term: record left out");
    else if (entry.definition.empty()) warn(findings, entry.line, "empty definition: record left out");
    return entry.term.empty() || entry.definition.empty();
}

// Once a list, as brevlin-check tells it: a | in a definition is kept, and
// Brevlin shows it as written.
void reportBarsInDefinitions(const std::vector<Entry>& entries, std::vector<Finding>& findings) {
    const Entry* first = nullptr;
    size_t count = 0;
    for (const Entry& entry : entries)
        if (entry.definition.find('|') != std::string::npos) {
            if (first == nullptr) first = &entry;
            ++count;
        }
    if (first == nullptr) return;
    warn(findings, first->line,
         "the definition holds | (" + std::to_string(count) + (count == 1 ? " record" : " records") +
             ", the first here): kept; Brevlin shows it as written");
}

// Where in a table of entry numbers (each plus one; 0: none), at least
// twice as long as the entries and a power of two, the term stands or would
// stand. One flat table rather than a node per term: an import of a
// million rows touches it a million times.
size_t slotOfTerm(const std::vector<size_t>& slots, const std::vector<Entry>& entries, std::string_view term) {
    const size_t mask = slots.size() - 1;
    for (size_t at = std::hash<std::string_view>{}(term) & mask;; at = (at + 1) & mask)
        if (slots[at] == 0 || entries[slots[at] - 1].term == term) return at;
}

size_t tableSizeFor(size_t entries) {
    size_t size = 2;
    while (size < 2 * entries) size *= 2;
    return size;
}

}  // namespace

SourceEntries entriesOf(std::vector<Row> rows, Columns columns, std::vector<Finding>& findings) {
    SourceEntries source;
    source.rows = rows.size();
    source.entries.reserve(rows.size());
    const size_t needed = std::max(columns.term, columns.definition) + 1;
    for (Row& row : rows) {
        if (row.fields.size() < needed) {
            warn(findings, row.line,
                 "only " + std::to_string(row.fields.size()) + " of " + std::to_string(needed) +
                     " columns: record left out; check the separator and --columns");
            ++source.leftOut;
            continue;
        }
        Entry entry{row.line, std::move(row.fields[columns.term]), {}};
        // Both columns may be one.
        entry.definition =
            columns.definition == columns.term ? entry.term : std::move(row.fields[columns.definition]);
        source.entries.push_back(std::move(entry));
    }
    return source;
}

void reportExtraFields(const std::vector<Row>& rows, char separator, Columns columns,
                       std::vector<Finding>& findings) {
    std::map<size_t, size_t> rowsOfSize;
    for (const Row& row : rows) ++rowsOfSize[row.fields.size()];
    size_t usual = 0;
    size_t usualRows = 0;
    for (const auto& [size, count] : rowsOfSize)
        if (count > usualRows) {
            usual = size;
            usualRows = count;
        }
    const size_t kept = std::max(usual, std::max(columns.term, columns.definition) + 1);
    for (const Row& row : rows) {
        if (row.fields.size() <= kept) continue;
        std::string extra = row.fields[kept];
        for (size_t i = kept + 1; i < row.fields.size(); ++i) extra.append(1, separator).append(row.fields[i]);
        warn(findings, row.line,
             std::to_string(row.fields.size()) + " fields where the other rows have " + std::to_string(usual) +
                 ": not in the list: " + extra + "; quote a field that holds the separator");
    }
}

std::vector<Entry> mendedEntries(std::vector<Entry> entries, std::vector<Finding>& findings) {
    // The entries kept are moved down in place, each to the place it keeps.
    std::vector<size_t> firstWithTerm(tableSizeFor(entries.size()));
    size_t kept = 0;
    for (Entry& entry : entries) {
        mendField(entry.term, "term", entry.line, findings);
        if (replaceBars(entry.term)) warn(findings, entry.line, "| in the term: written as /");
        mendField(entry.definition, "definition", entry.line, findings);
        if (lacksAPart(entry, findings)) continue;
        const size_t slot = slotOfTerm(firstWithTerm, entries, entry.term);
        if (firstWithTerm[slot] != 0) {
            const Entry& first = entries[firstWithTerm[slot] - 1];
            if (first.definition == entry.definition) {
                warn(findings, entry.line, "the same record as on line " + std::to_string(first.line) + ": left out");
                continue;
            }
            warn(findings, entry.line,
                 "the same term as on line " + std::to_string(first.line) +
                     ", with another definition: both kept; merge the two or tell the terms apart");
        }
        if (&entries[kept] != &entry) entries[kept] = std::move(entry);
        if (firstWithTerm[slot] == 0) firstWithTerm[slot] = kept + 1;
        ++kept;
    }
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(kept), entries.end());
    reportBarsInDefinitions(entries, findings);
    return entries;
}

std::string listBytes(const std::vector<Entry>& entries) {
    std::string bytes;
    for (const Entry& entry : entries) {
        if (!bytes.empty()) bytes += '\n';
        bytes.append(entry.term).append(1, '|').append(entry.definition);
    }
    return bytes;
}
