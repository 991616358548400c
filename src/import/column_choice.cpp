#include "column_choice.h"

#include <algorithm>
#include <functional>
#include <optional>

#include "header_words.h"

namespace {

// Nearly every row with text: all but a tenth.
bool inNearlyEvery(size_t rows, size_t of) { return of > 0 && rows >= of - of / 10; }

bool textInMostRows(const RowSurvey& survey, size_t column) {
    return survey.content[column].withText * 2 > survey.rowsWeighed;
}

bool passedOver(const RowSurvey& survey, size_t column) {
    const ColumnContent& content = survey.content[column];
    return !textInMostRows(survey, column) || inNearlyEvery(content.numbered, content.withText) ||
           content.equalToEarlier * 2 > content.withText;
}

// The script most of a column's rows are written in; None where no script
// holds most.
Script mainScript(const RowSurvey& survey, size_t column) {
    const ColumnContent& content = survey.content[column];
    const size_t* most = std::max_element(std::begin(content.inScript), std::end(content.inScript));
    const auto script = static_cast<Script>(most - std::begin(content.inScript));
    return *most * 2 > content.withText && script != Script::Other ? script : Script::None;
}

std::optional<size_t> firstOf(const std::vector<size_t>& columns, const std::function<bool(size_t)>& test) {
    const auto found = std::find_if(columns.begin(), columns.end(), test);
    return found == columns.end() ? std::nullopt : std::optional<size_t>(*found);
}

std::optional<Columns> bothOf(std::optional<size_t> term, std::optional<size_t> definition) {
    if (!term || !definition || *term == *definition) return std::nullopt;
    return Columns{*term, *definition};
}

ColumnWord wordOf(const std::vector<std::string>& names, size_t column) {
    return column < names.size() ? columnWord(names[column]) : ColumnWord::None;
}

// The first column of each of exactly two writing systems, in their order.
std::optional<Columns> twoScripts(const RowSurvey& survey, const std::vector<size_t>& candidates) {
    std::vector<std::pair<Script, size_t>> firsts;
    for (const size_t column : candidates) {
        const Script script = mainScript(survey, column);
        const bool known =
            std::any_of(firsts.begin(), firsts.end(), [script](const auto& first) { return first.first == script; });
        if (script != Script::None && !known) firsts.emplace_back(script, column);
    }
    if (firsts.size() != 2) return std::nullopt;
    return Columns{firsts[0].second, firsts[1].second};
}

// A column holding cloze deletions in a tenth of its rows at least.
std::optional<size_t> clozeColumn(const RowSurvey& survey) {
    for (size_t column = 0; column < survey.content.size(); ++column)
        if (survey.content[column].cloze > 0 && survey.content[column].cloze * 10 >= survey.content[column].withText)
            return column;
    return std::nullopt;
}

std::vector<size_t> wordColumns(const RowSurvey& survey) {
    std::vector<size_t> candidates;
    for (size_t column = 0; column < survey.content.size(); ++column)
        if (!passedOver(survey, column)) candidates.push_back(column);
    return candidates;
}

}  // namespace

bool choiceToSay(const RowSurvey& survey, Columns chosen) {
    size_t withText = 0;
    for (size_t column = 0; column < survey.content.size(); ++column)
        withText += textInMostRows(survey, column) ? 1 : 0;
    return withText > 2 || chosen.term != 0 || chosen.definition != 1;
}

Columns otherColumns(const RowSurvey& survey, Columns chosen) {
    const auto unchosen = [chosen](size_t column) { return column != chosen.term && column != chosen.definition; };
    std::vector<size_t> withText;
    for (size_t column = 0; column < survey.content.size(); ++column)
        if (textInMostRows(survey, column)) withText.push_back(column);
    auto other = firstOf(wordColumns(survey), unchosen);
    if (!other) other = firstOf(withText, unchosen);
    return other ? Columns{*other, chosen.definition} : Columns{chosen.definition, chosen.term};
}

Columns chosenColumns(const RowSurvey& survey, const std::vector<std::string>& names) {
    const std::vector<size_t> candidates = wordColumns(survey);
    // The cloze's other field is its note's next one (Text, then Back Extra).
    if (const auto cloze = clozeColumn(survey)) {
        if (*cloze + 1 < survey.content.size()) return {*cloze, *cloze + 1};
        return {*cloze, *cloze == 0 ? size_t{1} : 0};
    }
    const auto named = [&](ColumnWord word) {
        return firstOf(candidates, [&](size_t column) { return wordOf(names, column) == word; });
    };
    if (const auto words = bothOf(named(ColumnWord::Term), named(ColumnWord::Definition))) return *words;
    std::vector<size_t> languages;
    for (const size_t column : candidates)
        if (wordOf(names, column) == ColumnWord::Language) languages.push_back(column);
    if (languages.size() >= 2) return {languages[0], languages[1]};
    if (const auto scripts = twoScripts(survey, candidates)) return *scripts;
    if (candidates.size() >= 2) return {candidates[0], candidates[1]};
    return {};
}
