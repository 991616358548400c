// The words a first row uses to name its columns: column words in English
// and in the languages word lists are kept in, and the names of languages,
// from Debian's iso-codes where it is installed. Each in lower case.
#pragma once

#include <set>
#include <string>
#include <string_view>

// What a column's name says it holds: the words asked (term, front,
// expression), their meaning (definition, back, translation), a language,
// or something else a header names (reading, example).
enum class ColumnWord { None, Term, Definition, Language, Other };

// The kind of name a field is, its letters A to Z in lower case and blanks
// trimmed.
ColumnWord columnWord(std::string_view field);

// Whether a field, its letters A to Z in lower case and blanks trimmed, is
// such a word: "Term", "Bedeutung", "Spanish", "deutsch".
bool isColumnName(std::string_view field);

// The language names in iso-codes' JSON (iso_639-2.json): each "name" and
// the parts of it between semicolons, in lower case. Pure.
std::set<std::string> languageNamesIn(std::string_view isoCodesJson);
