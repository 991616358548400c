#include "list_check.h"

#include <string_view>
#include <unordered_map>

#include "caret_notation.h"
#include "list_records.h"
#include "vocabulary.h"

namespace {

struct Line {
    std::string_view text;    // without its line end
    std::string_view ending;  // "\n", "\r\n", or empty for the last line
};

// The lines as the loader reads them: a CR directly before a line feed
// belongs to the line end.
std::vector<Line> linesOf(std::string_view bytes) {
    std::vector<Line> lines;
    for (size_t start = 0;;) {
        const size_t feed = bytes.find('\n', start);
        if (feed == std::string_view::npos) {
            lines.push_back({bytes.substr(start), {}});
            return lines;
        }
        const size_t end = feed > start && bytes[feed - 1] == '\r' ? feed - 1 : feed;
        lines.push_back({bytes.substr(start, end - start), bytes.substr(end, feed + 1 - end)});
        start = feed + 1;
    }
}

std::string_view withoutByteOrderMark(const std::string& bytes) {
    return std::string_view(bytes).substr(byteOrderMarkLength(bytes));
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

bool isBlankLine(std::string_view text) {
    for (const char c : text)
        if (!isBlank(c)) return false;
    return true;
}

// The index of the last line that is not blank; lines.size() if none.
size_t lastRecordLine(const std::vector<Line>& lines) {
    for (size_t i = lines.size(); i-- > 0;)
        if (!isBlankLine(lines[i].text)) return i;
    return lines.size();
}

bool hasOuterBlanks(std::string_view part) { return !part.empty() && (isBlank(part.front()) || isBlank(part.back())); }

// Where the first byte stands that a terminal takes as control rather than
// text; npos when there is none. A line holds no line feed.
size_t firstControlCharacter(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i)
        if (isControlByte(text[i])) return i;
    return std::string_view::npos;
}

std::string hexByte(unsigned char byte) {
    const char digits[] = "0123456789ABCDEF";
    return std::string("0x") + digits[byte >> 4] + digits[byte & 0xF];
}

std::string counted(size_t count, const std::string& noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

// Walks the lines in order, keeping what a record's term is made of so far.
class Checker {
public:
    Checker(std::vector<Finding>& findings, bool fixMends) : findings_(findings), fixMends_(fixMends) {}

    void checkJoiningLine(size_t number, std::string_view text, bool last) {
        if (last) {
            add(number, true, "the last record has no |; write it as term|definition");
        } else if (isBlankLine(text)) {
            add(number, false, std::string("blank line: it joins the term of the next record; delete it") +
                                   (fixMends_ ? " (--fix does)" : ""));
        } else {
            add(number, false, "no | in this line: it joins the term of the next record; "
                               "write it as term|definition, or join it to the line above");
        }
        checkControlCharacters(number, text);
        pendingTerm_.append(text).push_back('\n');
    }

    void checkRecord(size_t number, std::string_view text, bool last) {
        const size_t bar = text.find('|');
        const std::string_view definition = text.substr(bar + 1);
        const std::string term = pendingTerm_ + std::string(text.substr(0, bar));
        pendingTerm_.clear();
        if (term.empty()) add(number, false, "empty term; write the term before |");
        if (hasOuterBlanks(text.substr(0, bar)))
            add(number, false, "blanks at an end of the term: answers must match them; delete them unless meant");
        if (last && definition.empty()) add(number, true, "the last record has no definition; write it after |");
        if (hasOuterBlanks(definition))
            add(number, false, "blanks at an end of the definition: answers must match them; delete them unless meant");
        if (definition.find('|') != std::string_view::npos)
            add(number, false, "the definition holds |; if two records run together here, put a line end between them");
        checkControlCharacters(number, text);
        checkRepeatedTerm(number, term, definition);
    }

private:
    struct FirstRecord {
        size_t line;
        std::string_view definition;
    };

    void add(size_t line, bool error, std::string text) { findings_.push_back({line, error, std::move(text)}); }

    void checkControlCharacters(size_t number, std::string_view text) {
        const size_t at = firstControlCharacter(text);
        if (at != std::string_view::npos)
            add(number, false, "control character " + hexByte(static_cast<unsigned char>(text[at])) +
                                   "; nobody can type it in an answer, delete it");
    }

    void checkRepeatedTerm(size_t number, const std::string& term, std::string_view definition) {
        const auto found = firstRecords_.try_emplace(term, FirstRecord{number, definition}).first;
        if (found->second.definition != definition)
            add(number, false, "the same term as on line " + std::to_string(found->second.line) +
                                   ", with another definition; merge the two or tell the terms apart");
    }

    std::vector<Finding>& findings_;
    const bool fixMends_;  // whether --fix makes the list one that loads
    std::string pendingTerm_;  // lines without | so far, each with its line feed
    std::unordered_map<std::string, FirstRecord> firstRecords_;
};

// Whether the loader accepts the list once --fix has mended it: only then
// is --fix worth advising.
bool fixMends(const std::string& bytes) { return vocabularyFrom(mended(bytes).bytes).has_value(); }

}  // namespace

std::vector<Finding> findingsIn(const std::string& bytes) {
    const std::string_view text = withoutByteOrderMark(bytes);
    const std::vector<Line> lines = linesOf(text);
    const size_t last = lastRecordLine(lines);
    std::vector<Finding> findings;
    if (last == lines.size()) {
        findings.push_back({1, true, text.empty() ? "the file is empty; write one term|definition record per line"
                                                  : "no records, only blank lines; write one term|definition "
                                                    "record per line"});
        return findings;
    }
    const bool fixable = fixMends(bytes);
    Checker checker(findings, fixable);
    for (size_t i = 0; i <= last; ++i) {
        if (lines[i].text.find('|') == std::string_view::npos) checker.checkJoiningLine(i + 1, lines[i].text, i == last);
        else checker.checkRecord(i + 1, lines[i].text, i == last);
    }
    if (last + 1 < lines.size())
        findings.push_back({last + 1, true,
                            std::string("line end after the last record: it makes one more, empty record; save "
                                        "without a final line end (vim: :set nofixeol noeol)") +
                                (fixable ? " or run brevlin-check --fix" : "")});
    return findings;
}

Mend mended(const std::string& bytes) {
    Mend mend;
    const std::string_view text = withoutByteOrderMark(bytes);
    if (text.size() != bytes.size()) mend.changes.push_back("removed the byte-order mark");
    const std::vector<Line> lines = linesOf(text);
    const size_t last = lastRecordLine(lines);
    size_t blankLines = 0;
    for (size_t i = 0; i < lines.size() && i <= last; ++i) {
        if (isBlankLine(lines[i].text)) {
            ++blankLines;
            continue;
        }
        mend.bytes.append(lines[i].text);
        if (i != last) mend.bytes.append(lines[i].ending);
    }
    if (blankLines > 0) mend.changes.push_back("removed " + counted(blankLines, "blank line"));
    if (last + 1 < lines.size())
        mend.changes.push_back("removed " + counted(lines.size() - 1 - last, "line end") + " after the last record");
    return mend;
}
