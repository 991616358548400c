// Temporary files beside the file they stand in for, named after the process
// that made them: the program, its process number and its start, so that a
// later run can tell one whose maker is gone (and remove it) from one that is
// still being written, even when a process number has been reused.
#pragma once

#include <cstddef>
#include <string>

struct ProcessStamp {
    std::string program;           // the program's name, "brevlin-check" say
    unsigned long long id = 0;     // the process number
    unsigned long long start = 0;  // when it started, in the platform's own units; 0 if unknown
};

// This process. Each platform has its own.
ProcessStamp thisProcess();

// Whether the process of this stamp is still running. Each platform has its own.
bool processRunning(const ProcessStamp& process);

// The name of a temporary file for the file named base, made by maker:
// base, a dot, the program, "-", the process number, "-", its start, a dot
// and the kind ("tmp" for a new file, "old" for a copy of old text). A name
// longer than nameMax bytes keeps only as much of base as fits, cut between
// characters, so that a file with a long name still gets a temporary one.
std::string temporaryName(const std::string& base, const ProcessStamp& maker, const std::string& kind,
                          size_t nameMax);

// The maker of a new file named by temporaryName (kind "tmp"); false when the
// name is no such name.
bool newFileMaker(const std::string& name, ProcessStamp& maker);

// Removes the new files in folder whose maker is no longer running: what a
// killed program left behind. Copies of old text stay: they may be the only
// copy of a list that was being rewritten when its program was killed.
void removeStaleNewFiles(const std::string& folder);
