#include "delimited_rows.h"

#include <algorithm>
#include <array>
#include <deque>

#include "byte_words.h"

namespace {

// The row being read. A field stays a view of the text while it is one run
// of it; a field of several runs ("a""b", "a"b) is joined in the row's own
// storage, whose strings stay where they are while the row grows.
struct RowBeingRead {
    RowView row;
    std::deque<std::string> joined;
    std::string* lastJoined = nullptr;  // the last field's storage, when it has some

    void start(size_t line) {
        row.line = line;
        row.fields.assign(1, std::string_view());
        row.unclosedQuoteLine = 0;
        row.unclosedQuoteAt = std::string::npos;
        joined.clear();
        lastJoined = nullptr;
    }

    void startField() {
        row.fields.emplace_back();
        lastJoined = nullptr;
    }

    void append(std::string_view run) {
        std::string_view& field = row.fields.back();
        if (lastJoined == nullptr && field.empty()) {
            field = run;
        } else if (lastJoined == nullptr && field.data() + field.size() == run.data()) {
            field = std::string_view(field.data(), field.size() + run.size());
        } else {
            if (lastJoined == nullptr) lastJoined = &joined.emplace_back(field);
            lastJoined->append(run);
            field = *lastJoined;
        }
    }

    void handOn(const RowVisitor& visit) const {
        const bool blank = row.fields.size() == 1 && row.fields[0].empty() && row.unclosedQuoteLine == 0;
        if (!blank) visit(row);
    }
};

size_t lineFeedsIn(std::string_view text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')); }

// Reads one quoted field of the row from just after its opening quote;
// returns where the text after the closing quote starts.
size_t readQuoted(std::string_view text, size_t at, RowBeingRead& reading, size_t& line) {
    const size_t openedOn = line;
    const size_t quoteAt = at - 1;
    while (at < text.size()) {
        const size_t quote = std::min(text.find('"', at), text.size());
        const std::string_view run = text.substr(at, quote - at);
        reading.append(run);
        line += lineFeedsIn(run);
        if (quote == text.size()) break;
        if (quote + 1 < text.size() && text[quote + 1] == '"') {
            reading.append(text.substr(quote, 1));
            at = quote + 2;
            continue;
        }
        return quote + 1;
    }
    reading.row.unclosedQuoteLine = openedOn;
    reading.row.unclosedQuoteAt = quoteAt;
    return text.size();
}

// The characters that end a plain run of a field, by byte.
std::array<bool, 256> runEnds(char separator) {
    std::array<bool, 256> ends{};
    for (const char c : {separator, '\n', '\r', '"'}) ends[static_cast<unsigned char>(c)] = true;
    return ends;
}

// Where the plain run from at ends: at the next character that may mean
// something, looked for a word at a time.
size_t plainRunEnd(std::string_view text, size_t at, char separator, const std::array<bool, 256>& ends) {
    using namespace byte_words;
    for (; at + 8 <= text.size(); at += 8) {
        const std::uint64_t word = wordAt(text.data() + at);
        if (hasByte(word, separator) || hasByte(word, '\n') || hasByte(word, '\r') || hasByte(word, '"')) break;
    }
    while (at < text.size() && !ends[static_cast<unsigned char>(text[at])]) ++at;
    return at;
}

}  // namespace

void forEachQuotedRow(std::string_view text, char separator, const std::vector<size_t>& plainQuotes,
                      const RowVisitor& visit) {
    const std::array<bool, 256> ends = runEnds(separator);
    const auto opensQuotedField = [&plainQuotes](size_t at) {
        return !std::binary_search(plainQuotes.begin(), plainQuotes.end(), at);
    };
    size_t line = 1;
    RowBeingRead reading;
    reading.start(line);
    bool fieldStarted = false;
    for (size_t at = 0; at < text.size();) {
        const char c = text[at];
        if (c == '"' && !fieldStarted && opensQuotedField(at)) {
            at = readQuoted(text, at + 1, reading, line);
            fieldStarted = true;
        } else if (c == separator) {
            reading.startField();
            fieldStarted = false;
            ++at;
        } else if (c == '\n' || (c == '\r' && at + 1 < text.size() && text[at + 1] == '\n')) {
            at += c == '\r' ? 2 : 1;
            reading.handOn(visit);
            reading.start(++line);
            fieldStarted = false;
        } else {
            // The plain run up to the next character that may mean something, at once.
            const size_t end = plainRunEnd(text, at + 1, separator, ends);
            reading.append(text.substr(at, end - at));
            fieldStarted = true;
            at = end;
        }
    }
    reading.handOn(visit);
}

void forEachPlainRow(std::string_view text, std::string_view separator, std::string_view recordSeparator,
                     const RowVisitor& visit) {
    RowView row;
    size_t line = 1;
    for (size_t start = 0;;) {
        const size_t end = recordSeparator.empty() ? std::string_view::npos : text.find(recordSeparator, start);
        std::string_view record = text.substr(start, end == std::string_view::npos ? end : end - start);
        row.line = line;
        line += lineFeedsIn(record) + lineFeedsIn(recordSeparator);
        if (recordSeparator == "\n" && !record.empty() && record.back() == '\r') record.remove_suffix(1);
        const size_t split = record.find(separator);
        row.fields.assign(1, record.substr(0, split));
        if (split != std::string_view::npos) row.fields.push_back(record.substr(split + separator.size()));
        if (!record.empty()) visit(row);
        if (end == std::string_view::npos) return;
        start = end + recordSeparator.size();
    }
}

std::vector<Row> quotedRows(std::string_view text, char separator) {
    std::vector<Row> rows;
    forEachQuotedRow(text, separator, {}, [&rows](const RowView& row) {
        rows.push_back({row.line, std::vector<std::string>(row.fields.begin(), row.fields.end())});
    });
    return rows;
}

RowSource sourceOf(const std::vector<Row>& rows) {
    return [&rows](const RowVisitor& visit) {
        RowView view;
        for (const Row& row : rows) {
            view.line = row.line;
            view.fields.assign(row.fields.begin(), row.fields.end());
            visit(view);
        }
    };
}
