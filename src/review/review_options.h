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
    std::string ankiPackage; // a package whose review log is to be merged for the list; empty: none
    std::string sync;        // the folder machines share their logs through; empty: the one remembered
    bool force = false;      // the log may replace a file that is there
    bool reschedule = false; // new parameters move the due days too
    bool stats = false, leeches = false, help = false, version = false;
    bool optimize = false;           // fit the parameters to the log, and end
    bool parametersGiven = false;    // --parameters: for this run, over those kept
    std::vector<std::string> notes;  // what was changed in the values given, to be said
};

// The options, or nothing with problem saying what is wrong.
std::optional<ReviewOptions> reviewOptionsFrom(int argc, const char* const* argv, std::string& problem);
