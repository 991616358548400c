// The quiz (a chosen number of questions) and the full test (every term),
// both graded in whole percent.
#pragma once

#include "study.h"

ModeEnd runQuiz(StudyState& state);
ModeEnd runTest(StudyState& state);
