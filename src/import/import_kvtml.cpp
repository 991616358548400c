// KVTML, the XML of Parley and KWordQuiz, read with pugixml. Version 2 names
// its languages (identifiers) and gives each entry a translation per
// language; version 1 gives each entry an original <o> and translations <t>.
#include <pugixml.hpp>

#include <algorithm>

#include "case_folding.h"
#include "import_parsers.h"
#include "unicode_text.h"

namespace {

// Lines of nodes met in document order, counted from the last one met, so
// that a long file is read once rather than once per entry.
class LineCounter {
public:
    explicit LineCounter(const std::string& text) : text_(text) {}

    size_t lineOf(const pugi::xml_node& node) {
        const auto offset = std::min(static_cast<size_t>(node.offset_debug()), text_.size());
        if (offset < offset_) {
            offset_ = 0;
            line_ = 1;
        }
        line_ += static_cast<size_t>(std::count(text_.begin() + static_cast<long>(offset_),
                                                text_.begin() + static_cast<long>(offset), '\n'));
        offset_ = offset;
        return line_;
    }

private:
    const std::string& text_;
    size_t offset_ = 0;
    size_t line_ = 1;
};

// The encoding that the XML declaration names; empty without one.
std::string declaredEncoding(const std::string& text) {
    if (text.compare(0, 5, "<?xml") != 0) return {};
    const size_t end = text.find("?>");
    const size_t name = text.find("encoding", 0);
    if (name == std::string::npos || name > end) return {};
    const size_t open = text.find_first_of("\"'", name);
    if (open == std::string::npos || open > end) return {};
    const size_t close = text.find(text[open], open + 1);
    return close == std::string::npos ? std::string() : lettersInLowerCase(text.substr(open + 1, close - open - 1));
}

bool isLatin1(const std::string& encoding) {
    return encoding == "iso-8859-1" || encoding == "latin1" || encoding == "latin-1" || encoding == "iso_8859-1";
}

// Blanks in place of the text from start to end, line feeds kept, so that
// lines and offsets stay where they were.
void blankOut(std::string& text, size_t start, size_t end) {
    for (size_t at = start; at < end && at < text.size(); ++at)
        if (text[at] != '\n') text[at] = ' ';
}

// Where the comment whose text starts at start ends, after its >: at the
// first -- followed by nothing but blanks and line ends, then >. kvoctrain
// 2.2 closed its header comment with --, a line end, then >.
size_t commentEnd(const std::string& text, size_t start) {
    for (size_t dashes = text.find("--", start); dashes != std::string::npos; dashes = text.find("--", dashes + 1)) {
        const size_t next = text.find_first_not_of(" \t\r\n", dashes + 2);
        if (next == std::string::npos) return next;
        if (text[next] == '>') return next + 1;
    }
    return std::string::npos;
}

// The text without its comments and document type, which only the reader
// of a DTD needs. kvoctrain wrote <!doctype in lower case, and comments
// that end in ---> or in -- and > apart, all of which the KDE programs read
// and strict XML does not.
std::string withoutCommentsAndDocumentType(std::string text) {
    for (size_t at = text.find("<!"); at != std::string::npos; at = text.find("<!", at + 1)) {
        if (text.compare(at, 4, "<!--") == 0) {
            const size_t end = commentEnd(text, at + 4);
            if (end == std::string::npos) break;
            blankOut(text, at, end);
        } else if (lettersInLowerCase(text.substr(at + 2, 7)) == "doctype") {
            // An internal subset in [...] may hold > of its own.
            const size_t bracket = text.find_first_of("[>", at);
            const size_t subsetEnd = bracket != std::string::npos && text[bracket] == '[' ? text.find(']', bracket) : at;
            const size_t end = text.find('>', subsetEnd == std::string::npos ? at : subsetEnd);
            if (end == std::string::npos) break;
            blankOut(text, at, end + 1);
        }
    }
    return text;
}

// Parses the text as the encoding it declares; false, with an error, when
// it is no well-formed XML that pugixml can read.
bool parsed(const std::string& text, pugi::xml_document& document, std::vector<Finding>& findings) {
    const std::string encoding = declaredEncoding(text);
    const bool latin1 = isLatin1(encoding);
    // What asUtf8 made of a UTF-16 file is UTF-8 now, whatever it declares.
    if (!latin1 && !encoding.empty() && encoding != "utf-8" && encoding != "utf8" && encoding != "utf-16") {
        findings.push_back(Finding::errorAt(0, "the encoding " + encoding + " is not read; save the file as UTF-8"));
        return false;
    }
    const size_t wrong = latin1 ? std::string::npos : firstNonUtf8(text);
    if (wrong != std::string::npos) {
        findings.push_back(Finding::errorAt(lineAt(text, wrong),
                                            "not well-formed XML: letters that are not the UTF-8 the file declares"));
        return false;
    }
    const std::string markup = withoutCommentsAndDocumentType(text);
    const pugi::xml_parse_result result = document.load_buffer(
        markup.data(), markup.size(), pugi::parse_default, latin1 ? pugi::encoding_latin1 : pugi::encoding_utf8);
    if (!result) {
        findings.push_back(Finding::errorAt(lineAt(text, static_cast<size_t>(result.offset)),
                                            std::string("not well-formed XML: ") + result.description()));
        return false;
    }
    return true;
}

// A language as a person knows it: its name, else its locale, else its id.
std::string languageName(const pugi::xml_node& identifier) {
    for (const char* shown : {"name", "locale"}) {
        const std::string text = identifier.child(shown).text().get();
        if (!text.empty()) return text;
    }
    return identifier.attribute("id").value();
}

SourceCounts entriesOfRows(const std::vector<Row>& rows, const ImportOptions& options,
                           std::vector<std::string> columnNames, std::vector<Finding>& findings,
                           const EntryVisitor& add) {
    const RowSource source = sourceOf(rows);
    return pickedEntries(source, surveyed(source), options, RowReading{std::move(columnNames), {}, std::nullopt},
                         findings, add);
}

SourceCounts version2Entries(const pugi::xml_node& root, const std::string& text, const ImportOptions& options,
                             std::vector<Finding>& findings, const EntryVisitor& add) {
    std::vector<std::string> languages;  // identifier ids in their order
    std::vector<std::string> columnNames;
    for (const pugi::xml_node& identifier : root.child("identifiers").children("identifier")) {
        languages.push_back(identifier.attribute("id").value());
        columnNames.push_back(languageName(identifier));
    }
    // One language: a word list with hints, the word and its comment.
    const bool oneLanguage = languages.size() == 1;
    if (oneLanguage) columnNames.push_back("comment");
    const Columns columns = pickedColumns(options);
    // Only the columns taken, or as many as a message about them shows: a
    // file may declare thousands of languages, and a row of all of them
    // for every entry would cost their product in memory.
    const size_t width = std::min(oneLanguage ? size_t{2} : languages.size(),
                                  std::max(std::max(columns.term, columns.definition) + 1, kColumnsShown + 1));
    std::vector<Row> rows;
    LineCounter lines(text);
    for (const pugi::xml_node& entry : root.child("entries").children("entry")) {
        Row row{lines.lineOf(entry), {}};
        for (size_t column = 0; column < width; ++column) {
            const std::string& language = languages[oneLanguage ? 0 : column];
            const pugi::xml_node translation = entry.find_child_by_attribute("translation", "id", language.c_str());
            const bool comment = oneLanguage && column == 1;
            row.fields.emplace_back(translation.child(comment ? "comment" : "text").text().get());
        }
        rows.push_back(std::move(row));
    }
    return entriesOfRows(rows, options, columnNames, findings, add);
}

SourceCounts version1Entries(const pugi::xml_node& root, const std::string& text, const ImportOptions& options,
                             std::vector<Finding>& findings, const EntryVisitor& add) {
    std::vector<Row> rows;
    // The languages, as the first entry names them (l="de").
    std::vector<std::string> columnNames;
    LineCounter lines(text);
    for (const pugi::xml_node& entry : root.children("e")) {
        Row row{lines.lineOf(entry), {entry.child("o").text().get()}};
        for (const pugi::xml_node& translation : entry.children("t")) row.fields.emplace_back(translation.text().get());
        if (rows.empty()) {
            columnNames.emplace_back(entry.child("o").attribute("l").value());
            for (const pugi::xml_node& translation : entry.children("t"))
                columnNames.emplace_back(translation.attribute("l").value());
        }
        rows.push_back(std::move(row));
    }
    return entriesOfRows(rows, options, columnNames, findings, add);
}

}  // namespace

SourceCounts kvtmlEntries(const std::string& text, const ImportOptions& options, std::vector<Finding>& findings,
                          const EntryVisitor& add) {
    pugi::xml_document document;
    if (!parsed(text, document, findings)) return {};
    const pugi::xml_node root = document.child("kvtml");
    if (!root) {
        findings.push_back(Finding::errorAt(0, "no <kvtml> element: this XML is no KVTML"));
        return {};
    }
    if (root.child("entries")) return version2Entries(root, text, options, findings, add);
    return version1Entries(root, text, options, findings, add);
}
