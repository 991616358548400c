#include "header_words.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "case_folding.h"

namespace {

// The words spreadsheets and trainers put at the head of a column, in
// English and in the languages lists are kept in: those naming the words
// asked, those naming their meaning, and others.
const char* const kTermWords[] = {
    "term", "terms", "word", "words", "front", "question", "expression", "vocabulary", "phrase", "source", "kanji",
    "hanzi",
    // German, French, Spanish, Swedish
    "begriff", "wort", "w\xC3\xB6rter", "vokabel", "mot", "mots", "terme", "palabra", "palabras", "t\xC3\xA9rmino",
    "ord",
    // Russian, Greek, Arabic, Chinese, Japanese
    "\xD1\x81\xD0\xBB\xD0\xBE\xD0\xB2\xD0\xBE", "\xCE\xBB\xCE\xAD\xCE\xBE\xCE\xB7", "\xD9\x83\xD9\x84\xD9\x85\xD8\xA9",
    "\xE5\x8D\x95\xE8\xAF\x8D", "\xE5\x8D\x98\xE8\xAA\x9E",
};

const char* const kDefinitionWords[] = {
    "back", "answer", "definition", "definitions", "meaning", "meanings", "translation", "translations", "target",
    "bedeutung", "\xC3\xBC" "bersetzung", "d\xC3\xA9" "finition", "traduction", "sens", "definici\xC3\xB3n",
    "traducci\xC3\xB3n", "significado", "betydelse", "\xC3\xB6vers\xC3\xA4ttning",
    "\xD0\xBF\xD0\xB5\xD1\x80\xD0\xB5\xD0\xB2\xD0\xBE\xD0\xB4",
    "\xD0\xB7\xD0\xBD\xD0\xB0\xD1\x87\xD0\xB5\xD0\xBD\xD0\xB8\xD0\xB5",
    "\xCF\x83\xCE\xB7\xCE\xBC\xCE\xB1\xCF\x83\xCE\xAF\xCE\xB1", "\xD9\x85\xD8\xB9\xD9\x86\xD9\x89",
    "\xD8\xAA\xD8\xB1\xD8\xAC\xD9\x85\xD8\xA9",
    "\xE6\x84\x8F\xE6\x80\x9D", "\xE7\xBF\xBB\xE8\xAF\x91", "\xE6\x84\x8F\xE5\x91\xB3",
};

const char* const kOtherWords[] = {
    "reading", "example", "pronunciation", "kana", "pinyin", "\xE8\xAA\xAD\xE3\x81\xBF",
};

// Languages as their speakers name them, and a few in English, for a
// machine without iso-codes.
const char* const kLanguageNames[] = {
    "english", "german", "french", "spanish", "italian", "portuguese", "swedish", "russian", "greek", "arabic",
    "chinese", "japanese", "korean", "dutch", "polish", "turkish", "latin", "deutsch", "fran\xC3\xA7" "ais",
    "espa\xC3\xB1ol", "italiano", "portugu\xC3\xAAs", "svenska", "nederlands", "polski", "t\xC3\xBCrk\xC3\xA7" "e",
    "\xD1\x80\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9", "\xCE\xB5\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC",
    "\xD8\xA7\xD9\x84\xD8\xB9\xD8\xB1\xD8\xA8\xD9\x8A\xD8\xA9", "\xE4\xB8\xAD\xE6\x96\x87", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E",
    "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4",
};

std::string trimmed(std::string_view text) {
    const size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos) return {};
    return std::string(text.substr(start, text.find_last_not_of(" \t\r\n") + 1 - start));
}

std::set<std::string> installedLanguageNames() {
#ifdef BREVLIN_ISO_639_JSON
    std::ifstream in(BREVLIN_ISO_639_JSON, std::ios::binary);
    return languageNamesIn(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
#else
    return {};
#endif
}

const std::set<std::string>& languageNames() {
    static const std::set<std::string> names = [] {
        std::set<std::string> all = installedLanguageNames();
        all.insert(std::begin(kLanguageNames), std::end(kLanguageNames));
        return all;
    }();
    return names;
}

template <size_t N>
bool among(const char* const (&words)[N], const std::string& word) {
    return std::find_if(std::begin(words), std::end(words), [&word](const char* known) { return word == known; }) !=
           std::end(words);
}

}  // namespace

ColumnWord columnWord(std::string_view field) {
    const std::string word = lettersInLowerCase(trimmed(field));
    if (among(kTermWords, word)) return ColumnWord::Term;
    if (among(kDefinitionWords, word)) return ColumnWord::Definition;
    if (among(kOtherWords, word)) return ColumnWord::Other;
    return languageNames().count(word) > 0 ? ColumnWord::Language : ColumnWord::None;
}

bool isColumnName(std::string_view field) { return columnWord(field) != ColumnWord::None; }

std::set<std::string> languageNamesIn(std::string_view json) {
    std::set<std::string> names;
    static const std::string_view kKey = "\"name\": \"";
    for (size_t at = json.find(kKey); at != std::string_view::npos; at = json.find(kKey, at)) {
        at += kKey.size();
        const size_t end = json.find('"', at);
        if (end == std::string_view::npos) break;
        const std::string_view name = json.substr(at, end - at);
        for (size_t start = 0; start <= name.size();) {
            const size_t semicolon = std::min(name.find(';', start), name.size());
            const std::string part = trimmed(name.substr(start, semicolon - start));
            if (!part.empty()) names.insert(lettersInLowerCase(part));
            start = semicolon + 1;
        }
        at = end;
    }
    return names;
}
