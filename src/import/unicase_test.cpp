#include "unicase.h"

#include <gtest/gtest.h>

namespace {

struct Folding {
    std::string a;
    std::string b;
    bool sameWithUtf8proc;
    bool sameWithout;
};

// Names that Anki takes for one and those it tells apart.
const Folding kFoldings[] = {
    {"Japanese::Verbs", "JAPANESE::verbs", true, true},
    {"Basic", "Basic (and reversed card)", false, false},
    {"Ärger", "ärger", true, false},
    {"Straße", "STRASSE", true, false},
    {"ΣΟΦΊΑ", "σοφία", true, false},
    {"\xff\xfe Name", "\xff\xfe NAME", true, true},  // no UTF-8: A to Z still folded
    {"a", "b", false, false},
};

TEST(Unicase, FoldsNamesAsTheBuildCan) {
    for (const Folding& f : kFoldings) {
        const bool same = BREVLIN_UTF8PROC ? f.sameWithUtf8proc : f.sameWithout;
        EXPECT_EQ(unicaseFolded(f.a) == unicaseFolded(f.b), same) << f.a << " and " << f.b;
    }
}

}  // namespace
