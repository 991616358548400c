#include "import.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "anki_package.h"
#include "case_folding.h"
#include "encoding.h"
#include "format_detection.h"
#include "import_parsers.h"
#include "unicode_text.h"

namespace {

bool hasError(const std::vector<Finding>& findings) {
    return std::any_of(findings.begin(), findings.end(), [](const Finding& finding) { return finding.error; });
}

// The options with the format and the separator told from the text where
// they are not given.
ImportOptions toldOptions(const std::string& text, const ImportOptions& options, Format& format) {
    ImportOptions told = options;
    format = options.format;
    if (format == Format::Unknown) {
        const Detected detected = detectedFormat(text);
        format = detected.format;
        if (told.separator.empty()) told.separator = detected.separator;
    } else if (format == Format::Csv && told.separator.empty()) {
        told.separator = std::string(1, csvSeparator(text));
    }
    return told;
}

// Options as a person types them: --format quizlet --separator ' - '.
// A tab and a comma are the spreadsheet formats' own.
std::string typedOptions(const Detected& detected) {
    if (detected.separator == "\t") return "--format tsv";
    if (detected.separator == ",") return "--format csv";
    return "--format " + formatName(detected.format) + " --separator '" + detected.separator + "'";
}

SourceCounts readEntries(const std::string& text, const ImportOptions& options, Imported& imported,
                         const EntryVisitor& add) {
    Format format = Format::Unknown;
    const ImportOptions told = toldOptions(text, options, format);
    std::vector<Finding>& findings = imported.findings;
    const char separator = told.separator.size() == 1 ? told.separator[0] : format == Format::Csv ? ',' : '\t';
    switch (format) {
    case Format::Tsv:
    case Format::Csv: return delimitedEntries(text, separator, told, findings, add);
    case Format::Anki: return ankiEntries(text, told, findings, add);
    case Format::Quizlet: return quizletEntries(text, told, findings, add);
    case Format::Kvtml: return kvtmlEntries(text, told, findings, add);
    case Format::AnkiPackage:
    case Format::Unknown: break;
    }
    for (const Detected& likely : likelyFormats(text)) imported.suggestions.push_back(typedOptions(likely));
    findings.push_back(
        Finding::errorAt(0, imported.suggestions.empty()
                                ? "cannot tell the format: no separator splits the lines alike; give --format and "
                                  "--separator"
                                : "cannot tell the format: no separator splits nearly every line alike; try the "
                                  "command below"));
    return {};
}

// Says what reading the bytes as UTF-8 mended or doubted; an error when
// it cannot tell how to read them.
void reportDecoding(const DecodedText& decoded, std::vector<Finding>& findings) {
    if (decoded.replaced > 0)
        findings.push_back(Finding::warningAt(lineAt(decoded.text, decoded.firstReplaced),
                                              "a lone UTF-16 surrogate or odd last byte (" +
                                                  std::to_string(decoded.replaced) +
                                                  " in the file, the first here): written as U+FFFD"));
    switch (decoded.conflict) {
    case MarkConflict::Utf16MarkBeforeUtf8:
        findings.push_back(Finding::warningAt(0, "a UTF-16 byte-order mark before UTF-8 text: read as UTF-8"));
        break;
    case MarkConflict::Utf8MarkBeforeUtf16:
        findings.push_back(Finding::warningAt(0, "a UTF-8 byte-order mark before UTF-16 text: read as UTF-16"));
        break;
    case MarkConflict::Utf8MarkBeforeNulBytes:
        findings.push_back(Finding::errorAt(0,
                                            "a UTF-8 byte-order mark before text with NUL bytes, UTF-16 as it seems: "
                                            "nothing imported; save the file as UTF-8"));
        break;
    case MarkConflict::Utf8MarkBeforeOtherBytes:  // said with the encoding guessed
    case MarkConflict::None: break;
    }
}

// The text as UTF-8: in the encoding given, else as UTF-8 or UTF-16 where
// it is (UTF-8 but for a few bytes too), else in the encoding guessed, said
// in a warning. KVTML declares its own. Text that converts in no way is kept
// as its bytes, which Brevlin shows as they are.
std::string utf8Text(std::string bytes, const ImportOptions& options, std::vector<Finding>& findings) {
    std::string converted;
    if (!options.encoding.empty()) {
        if (!convertedToUtf8(bytes, options.encoding, converted))
            findings.push_back(
                Finding::errorAt(0, "not in the encoding " + options.encoding +
                                        ", or this brevlin-import cannot read it; give another --encoding"));
        return converted;
    }
    DecodedText decoded = decodedText(std::move(bytes));
    reportDecoding(decoded, findings);
    const bool xml = options.format == Format::Kvtml || detectedFormat(decoded.text).format == Format::Kvtml;
    if (hasError(findings) || xml || firstNonUtf8(decoded.text) == std::string::npos) return std::move(decoded.text);
    // A few stray bytes in UTF-8 text are mended where they stand: the
    // text around them is right, and a conversion would garble all of it.
    if (mostlyUtf8(decoded.text)) {
        for (const size_t line : strayBytesReplaced(decoded.text))
            findings.push_back(Finding::warningAt(
                line, "a byte that is not UTF-8, as the rest of the file is: written as U+FFFD; mend the letter",
                FindingKind::ImportStrayBytes));
        return std::move(decoded.text);
    }
    const std::string notUtf8 = decoded.conflict == MarkConflict::Utf8MarkBeforeOtherBytes
                                    ? "a UTF-8 byte-order mark before text that is not UTF-8"
                                    : "not UTF-8";
    const std::string guessed = guessedEncoding(decoded.text);
    if (!convertedToUtf8(decoded.text, guessed, converted)) {
        findings.push_back(Finding::warningAt(0, notUtf8 + ", nor " + guessed +
                                                     " as it seems: its bytes kept as they are; "
                                                     "--encoding NAME reads it in another encoding"));
        return std::move(decoded.text);
    }
    findings.push_back(
        Finding::warningAt(0, notUtf8 + ": read as " + guessed + "; --encoding NAME reads it in another"));
    return converted;
}

}  // namespace

Columns pickedColumns(const ImportOptions& options) {
    Columns columns = options.columns.value_or(Columns{});
    if (options.swap) std::swap(columns.term, columns.definition);
    return columns;
}

Imported importList(std::string bytes, const ImportOptions& options) {
    Imported imported;
    std::vector<Finding>& findings = imported.findings;
    // A package is binary: told, and read, before any text rule.
    const bool package =
        options.format == Format::AnkiPackage || (options.format == Format::Unknown && isZipArchive(bytes));
    std::string text = package ? std::string() : utf8Text(std::move(bytes), options, findings);
    if (hasError(findings)) return imported;
    if (!package && !hasText(text)) {
        findings.push_back(Finding::errorAt(0, "the file is empty: nothing to import"));
        return imported;
    }
    // About a record a line. The list may be written over the text as it is read.
    ListMaker list(findings, static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1, text);
    const EntryVisitor add = [&list](size_t line, std::string_view term, std::string_view definition,
                                     bool ofRowBefore) { list.add(line, term, definition, ofRowBefore); };
    SourceCounts source;
    if (package) {
        // A package's notes are its rows: those that give cards, each card
        // numbered as its note, and those that give none.
        const std::vector<Entry> cards = ankiPackageEntries(bytes, options, findings, source.leftOut);
        source.rows = source.leftOut.total();
        for (size_t card = 0; card < cards.size(); ++card) {
            const bool ofRowBefore = card > 0 && cards[card].line == cards[card - 1].line;
            if (!ofRowBefore) ++source.rows;
            add(cards[card].line, cards[card].term, cards[card].definition, ofRowBefore);
        }
    } else {
        source = readEntries(text, options, imported, add);
    }
    imported.list = list.finished();
    imported.records = list.records();
    imported.notes = package;
    imported.rowsRead = source.rows;
    imported.rowsWritten = list.rowsWritten();
    imported.leftOut = source.leftOut;
    imported.leftOut += list.leftOut();
    imported.columns = source.columns;
    std::stable_sort(findings.begin(), findings.end(),
                     [](const Finding& a, const Finding& b) { return a.line < b.line; });
    if (imported.records == 0 && !hasError(findings))
        findings.push_back(Finding::errorAt(0, "no record with both a term and a definition: nothing to import"));
    return imported;
}
