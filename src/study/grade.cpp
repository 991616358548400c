/*
 * Rounds a percentage up in whole numbers: 2 right of 3 gives 202 / 3 = 67.
 */
#include "grade.h"

int quizGrade(int questions, int wrong) {
    // long long leaves room for the multiplication by 100.
    const long long right = questions - wrong;
    return static_cast<int>((100 * right + questions - 1) / questions);
}
