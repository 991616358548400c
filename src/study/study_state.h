// The study state: what every study mode works on, made when a list is
// accepted and kept until the main routine returns. What one mode needs for
// itself lives in that mode, so each run of a mode starts afresh.
#pragma once

#include <vector>

#include "vocabulary.h"

struct StudyState {
    Vocabulary vocabulary;
    std::vector<int> questionOrder;  // one slot per term
};

inline int termCount(const StudyState& state) { return static_cast<int>(state.vocabulary.size()); }
