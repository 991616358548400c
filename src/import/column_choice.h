// Which two columns hold the words, told by what the columns hold when
// --columns does not say: ids, counters, copies of another column and
// columns empty in most rows are passed over; a cloze column is the term;
// a header's words or language names decide; else a column of each of two
// writing systems; else the first two. Pure.
#pragma once

#include <string>
#include <vector>

#include "import_entries.h"
#include "row_survey.h"

// The columns, from 0, for rows surveyed without a header; names are the
// header's (or the file's own) names for the columns, where it has them.
Columns chosenColumns(const RowSurvey& survey, const std::vector<std::string>& names);

// Other columns to offer beside the chosen: the next that may hold words, or
// any other with text, in the term's place; else the two exchanged.
Columns otherColumns(const RowSurvey& survey, Columns chosen);

// Whether the choice is worth saying: it is not the first two columns, or
// more than two have text in most rows.
bool choiceToSay(const RowSurvey& survey, Columns chosen);
