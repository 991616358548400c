// The practice drills: questions in a random order, one cycle after another,
// for as long as the user wants more.
#pragma once

#include "study.h"

ModeEnd runPractice(StudyState& state, QuestionKind kind);
