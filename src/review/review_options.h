// brevlin-review's command line, pure.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "review_session.h"

struct ReviewOptions {
    SessionSettings session;
    std::string list;        // a name under notes/ or a path; empty: data.bin's, else asked
    std::string database;    // empty: the user's own
    std::string exportLog;   // a file for the review log, - for standard output; empty: none
    bool force = false;      // the log may replace a file that is there
    bool stats = false, leeches = false, help = false, version = false;
    std::vector<std::string> notes;  // what was changed in the values given, to be said
};

// The options, or nothing with problem saying what is wrong.
std::optional<ReviewOptions> reviewOptionsFrom(int argc, const char* const* argv, std::string& problem);
