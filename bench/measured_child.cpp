#include "measured_child.h"

#include <chrono>
#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr double kMebibyte = 1024.0 * 1024.0;
constexpr const char* kTime = "/usr/bin/time";
// This run's own: another run at the same time would write its peak there.
const std::string kPeakFile = "/tmp/brevlin-bench-peak-" + std::to_string(getpid()) + ".txt";

// Starts the program under GNU time, where it is installed, with its
// standard input from /dev/null, its standard output to the descriptor out
// and its messages nowhere.
pid_t startChild(std::vector<std::string> arguments, int out, bool& timed) {
    timed = access(kTime, X_OK) == 0;
    if (timed) arguments.insert(arguments.begin(), {kTime, "-f", "%M", "-o", kPeakFile});
    const pid_t child = fork();
    if (child == 0) {
        const int nothing = open("/dev/null", O_RDWR);
        dup2(nothing, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        dup2(nothing, STDERR_FILENO);
        std::vector<char*> argv;
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(kNotFound);
    }
    return child;
}

// Waits for the child; its exit status, its peak in the counters.
int endOfChild(benchmark::State& state, pid_t child, bool timed, const std::string& input) {
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    double peakKibibytes = 0;
    if (timed && std::ifstream(kPeakFile) >> peakKibibytes)
        state.counters["peak_MiB"] = peakKibibytes * 1024.0 / kMebibyte;
    state.counters["input_MiB"] = static_cast<double>(std::filesystem::file_size(input)) / kMebibyte;
    return WEXITSTATUS(status);
}

}  // namespace

int runChild(benchmark::State& state, std::vector<std::string> arguments, const std::string& output,
             const std::string& input) {
    const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    bool timed = false;
    const pid_t child = startChild(std::move(arguments), out, timed);
    close(out);
    return endOfChild(state, child, timed, input);
}

double secondsUntilOutput(benchmark::State& state, std::vector<std::string> arguments, const std::string& text,
                          const std::string& input, int& status) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return status = -1, 0;
    const auto started = std::chrono::steady_clock::now();
    bool timed = false;
    const pid_t child = startChild(std::move(arguments), pipeEnds[1], timed);
    close(pipeEnds[1]);
    std::string seen;
    char buffer[65536];
    auto shown = started;
    bool found = false;
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
        if (found) continue;  // the rest read, so that the child can end
        seen.append(buffer, static_cast<size_t>(got));
        found = seen.find(text) != std::string::npos;
        if (found) shown = std::chrono::steady_clock::now();
    }
    close(pipeEnds[0]);
    status = endOfChild(state, child, timed, input);
    if (!found) status = -1;
    return std::chrono::duration<double>(shown - started).count();
}
