// The commands that name Brevlin's companion programs in hints, as the person
// reading them can type them here (see companion_command.h).
#pragma once

#include <string>

#include "companion_command.h"

// Where this process's shell would look for a command: PATH and the current
// folder.
CommandSearch commandSearchHere();

// brevlin-check, brevlin-import: the companion's name or path as it runs
// when typed in the current folder.
std::string companionCommandHere(const std::string& companion);
