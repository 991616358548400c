// The quiz (a chosen number of questions) and the full test (every term),
// both graded in whole percent.
#pragma once

#include "study_state.h"

void runQuiz(StudyState& state);
void runTest(StudyState& state);
