// Runs the built brevlin in a fresh temporary folder, as a user would from a
// script (input through a pipe) or at a terminal (a pseudo-terminal).
#pragma once

#include <chrono>
#include <string>
#include <vector>
#include <sys/types.h>

#include "expected_screens.h"
#include "temporary_folder.h"

// What one run left behind.
struct RunResult {
    std::string output;   // everything written to standard output
    int exitStatus = -1;  // -1 when it did not exit normally
    int signal = 0;       // the signal that ended it, if any
    bool timedOut = false;
};

class Sandbox {
public:
    Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    // Writes notes/<name>.txt with exactly these bytes.
    void writeList(const std::string& name, const std::string& bytes) const;
    void writeFile(const std::string& relativePath, const std::string& bytes) const;
    bool exists(const std::string& relativePath) const;
    void remove(const std::string& relativePath) const;
    std::string readFile(const std::string& relativePath) const;
    const std::string& folder() const { return folder_.path(); }

    // Runs brevlin with this standard input and waits for it to end;
    // arguments, as a shell takes them, follow the command.
    RunResult run(const std::string& input, int timeoutSeconds = 120, const std::string& arguments = "") const;

private:
    TemporaryFolder folder_;
};

// Replaces this process, a child, with brevlin started by brevlinCommand,
// with these arguments as a shell takes them.
[[noreturn]] void execBrevlin(const std::string& arguments = "");

// Milliseconds until deadline, 0 once it has passed.
int remainingMs(std::chrono::steady_clock::time_point deadline);

// The command that starts brevlin: BREVLIN_COMMAND from the environment (for
// instance brevlin.exe under wine), else the program built beside the tests.
std::string brevlinCommand();

// Whether the program under test writes CR LF line ends (Windows).
bool expectsCrLf();

// The screens Brevlin draws, as they read with output redirected.
std::string banner();
std::string menuScreen();
// The list selection's screen that asks for a list name.
std::string namePrompt();
// The four warnings about a refused list, then the wait for a key.
std::string refusalWarnings(const std::string& path);
// The question about the list that data.bin names.
std::string rememberedQuestion(const std::string& path);
// The screen shown while a question order is drawn.
std::string waitingScreen();

// PATH as the programs started meanwhile see it; as it was again at the end.
class SearchPathSetting {
public:
    explicit SearchPathSetting(const std::string& value);
    ~SearchPathSetting();
    SearchPathSetting(const SearchPathSetting&) = delete;
    SearchPathSetting& operator=(const SearchPathSetting&) = delete;

private:
    std::string old_;
};

// PATH as this process has it.
std::string searchPath();

// Counts the times needle stands in text.
size_t occurrences(const std::string& text, const std::string& needle);

// What a program other than brevlin printed, and how it ended.
struct ProgramRun {
    std::string output;   // standard output
    std::string errors;   // standard error
    int exitStatus = -1;  // -1 when it did not exit normally
};

// Runs a program (found on PATH unless the name holds a /) with these
// arguments in folder, with no input, and waits for it to end.
ProgramRun runProgram(const std::vector<std::string>& arguments, const std::string& folder);

// The same for the program at this path, then these arguments.
ProgramRun runProgram(const std::string& program, std::vector<std::string> arguments, const std::string& folder);
