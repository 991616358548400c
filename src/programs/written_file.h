// Why a file the tools write (brevlin-import's list, brevlin-review's log)
// was not written, in the words both say it in.
#pragma once

#include <string>

#include "files.h"

// Why file was not written, which left it as it was; for any outcome but Done.
std::string whyNotWritten(Rewrite outcome, const std::string& file);
