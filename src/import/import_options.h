// brevlin-import's command line, pure.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "import.h"

struct ImportCommand {
    ImportOptions import;
    std::vector<std::string> files;  // INPUT, then OUTPUT when given
    bool force = false;              // replace OUTPUT if it exists
    bool verbose = false;            // every finding, not one a kind
    bool help = false, version = false;
};

// The options, or nothing with problem saying what is wrong. With --help
// or --version the files are not looked at: those are answered whatever
// else is missing.
std::optional<ImportCommand> importCommandFrom(int argc, const char* const* argv, std::string& problem);
