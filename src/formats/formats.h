// The formats of other trainers' files that Brevlin reads, and their names
// on the command line and for a person. Pure.
#pragma once

#include <optional>
#include <string>

// Unknown: an import not given a format tells it from the content; detection
// that finds none says Unknown.
enum class Format { Unknown, Tsv, Csv, Anki, Quizlet, Kvtml, AnkiPackage };

// The format's name on the command line: "csv".
std::string formatName(Format format);

// The format named on the command line; nullopt for an unknown name.
std::optional<Format> formatNamed(const std::string& name);

// The format's name for a person: "comma-separated text (CSV)".
std::string formatDescription(Format format);
