// Telling another program's format from the start of its text. Pure.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats.h"

// A format, with the separator its fields were told by.
struct Detected {
    Format format = Format::Unknown;
    std::string separator;  // empty: the format's own
};

// The format of the text: KVTML by its root element, Anki by its #key:value
// header lines or, without them, by tabs (or |) and HTML; otherwise the separator
// that splits nearly every line alike, quoted as spreadsheets quote (tab,
// semicolon, comma, |) or Quizlet's split once ( - , = , :, /////...).
// Only the start of the text is looked at. Format::Unknown when none fits.
Detected detectedFormat(std::string_view text);

// The separator of a file given as CSV: a semicolon where it splits nearly
// every line alike, as spreadsheets write it where numbers have a decimal
// comma; otherwise a comma.
char csvSeparator(std::string_view text);

// When no format fits: the one or two readings that split most lines,
// best first, each as the options that choose it.
std::vector<Detected> likelyFormats(std::string_view text);

// The format of another program that these bytes, refused as a list, look
// like at their start: KVTML, Anki's header lines, or a separator splitting
// nearly every line alike, with no | anywhere. nullopt for a list gone
// wrong.
std::optional<Format> exportFormatOf(const std::string& bytes);

// Whether the bytes start as a zip archive does.
bool isZipArchive(std::string_view bytes);
