/*
 * Translates formats to and from their command-line names through one table, so both directions
 * agree for each format listed; the descriptions for a person come from a separate switch.
 */
#include "formats.h"

namespace {

const struct {
    const char* name;
    Format format;
} kFormatNames[] = {
    {"tsv", Format::Tsv}, {"csv", Format::Csv}, {"anki", Format::Anki}, {"quizlet", Format::Quizlet},
    {"kvtml", Format::Kvtml}, {"apkg", Format::AnkiPackage},
};

}  // namespace

std::string formatName(Format format) {
    for (const auto& known : kFormatNames)
        if (format == known.format) return known.name;
    // Unknown has no table entry and ends here; formatNamed does not take this word back.
    return "detected";
}

// The match is exact, case included: "csv" is found, "CSV" gives nullopt.
std::optional<Format> formatNamed(const std::string& name) {
    for (const auto& known : kFormatNames)
        if (name == known.name) return known.format;
    return std::nullopt;
}

std::string formatDescription(Format format) {
    switch (format) {
    case Format::Tsv: return "tab-separated text";
    case Format::Csv: return "comma-separated text (CSV)";
    case Format::Anki: return "an Anki export";
    case Format::Quizlet: return "a Quizlet export";
    case Format::Kvtml: return "KVTML (Parley, KWordQuiz)";
    case Format::AnkiPackage: return "an Anki package (.apkg, .colpkg)";
    case Format::Unknown: break;
    }
    return "an export";
}
