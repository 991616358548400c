#include "harness.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "expected_screens.h"

namespace {

using Clock = std::chrono::steady_clock;

// faketime's wrapper names a semaphore and a shared memory file after its
// process id and leaves both behind when it is killed, as a test that ends
// a session at a terminal kills it. A later wrapper that the system gives
// the same id then refuses to start ("sem_open: File exists"), and the
// program under it never runs. Those of processes gone are removed before
// any test runs.
void removeFaketimeFilesLeftBehind() {
    const std::filesystem::path shared = "/dev/shm";
    std::error_code error;
    std::vector<std::filesystem::path> leftBehind;
    for (const auto& entry : std::filesystem::directory_iterator(shared, error)) {
        const std::string name = entry.path().filename().string();
        for (const std::string prefix : {"sem.faketime_sem_", "faketime_shm_"}) {
            if (name.compare(0, prefix.size(), prefix) != 0) continue;
            const long id = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
            if (id > 0 && kill(static_cast<pid_t>(id), 0) != 0 && errno == ESRCH) leftBehind.push_back(entry.path());
        }
    }
    for (const auto& path : leftBehind) std::filesystem::remove(path, error);
}

const bool faketimeFilesRemoved = (removeFaketimeFilesLeftBehind(), true);

void fillResult(RunResult& result, int status) {
    if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
}

std::string withoutCarriageReturns(const std::string& text) {
    std::string plain;
    plain.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) plain += text[i];
    return plain;
}

}  // namespace

int remainingMs(std::chrono::steady_clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

void execBrevlin(const std::string& arguments) {
    const std::string command = "exec " + brevlinCommand() + (arguments.empty() ? "" : " " + arguments);
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
}

std::string brevlinCommand() {
    const char* command = std::getenv("BREVLIN_COMMAND");
    return command != nullptr && command[0] != '\0' ? command : BREVLIN_PATH;
}

bool expectsCrLf() {
    const char* crlf = std::getenv("BREVLIN_CRLF");
    return crlf != nullptr && crlf[0] == '1';
}

Sandbox::Sandbox() { std::filesystem::create_directory(folder_.at("notes")); }

void Sandbox::writeList(const std::string& name, const std::string& bytes) const {
    writeFile("notes/" + name + ".txt", bytes);
}

void Sandbox::writeFile(const std::string& relativePath, const std::string& bytes) const {
    std::ofstream(folder_.at(relativePath), std::ios::binary) << bytes;
}

bool Sandbox::exists(const std::string& relativePath) const {
    return std::filesystem::exists(folder_.at(relativePath));
}

void Sandbox::remove(const std::string& relativePath) const {
    std::filesystem::remove(folder_.at(relativePath));
}

std::string Sandbox::readFile(const std::string& relativePath) const {
    std::ifstream in(folder_.at(relativePath), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

RunResult Sandbox::run(const std::string& input, int timeoutSeconds, const std::string& arguments) const {
    int toChild[2];
    int fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) throw std::runtime_error("pipe failed");
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(toChild[0], STDIN_FILENO);
        dup2(fromChild[1], STDOUT_FILENO);
        close(toChild[0]);
        close(toChild[1]);
        close(fromChild[0]);
        close(fromChild[1]);
        if (chdir(folder_.path().c_str()) != 0) _exit(126);
        execBrevlin(arguments);
    }
    close(toChild[0]);
    close(fromChild[1]);
    fcntl(toChild[1], F_SETFL, O_NONBLOCK);

    RunResult result;
    size_t sent = 0;
    int writeEnd = toChild[1];
    if (input.empty()) {
        close(writeEnd);
        writeEnd = -1;
    }
    const auto deadline = Clock::now() + std::chrono::seconds(timeoutSeconds);
    char chunk[1 << 16];
    for (;;) {
        pollfd fds[2] = {{fromChild[0], POLLIN, 0}, {writeEnd, POLLOUT, 0}};
        if (poll(fds, writeEnd >= 0 ? 2 : 1, remainingMs(deadline)) == 0) {
            result.timedOut = true;
            kill(pid, SIGKILL);
            break;
        }
        if (writeEnd >= 0 && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP)) != 0) {
            const ssize_t written = write(writeEnd, input.data() + sent, input.size() - sent);
            if (written > 0) sent += static_cast<size_t>(written);
            if (written < 0 && errno != EAGAIN) sent = input.size();  // the program stopped reading
            if (sent == input.size()) {
                close(writeEnd);
                writeEnd = -1;
            }
        }
        if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
            const ssize_t got = read(fromChild[0], chunk, sizeof chunk);
            if (got <= 0) break;
            result.output.append(chunk, static_cast<size_t>(got));
        }
    }
    if (writeEnd >= 0) close(writeEnd);
    close(fromChild[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    fillResult(result, status);
    if (expectsCrLf()) result.output = withoutCarriageReturns(result.output);
    return result;
}

std::string banner() { return expectedBanner(); }

std::string menuScreen() { return banner() + kMenuRows + "\nPlease enter your choice in numeric value: "; }

std::string namePrompt() {
    return banner() + "Type EXIT to quit program\n\n" + "Please enter the name of the file you wish to open (no spaces): ";
}

std::string refusalWarnings(const std::string& path) {
    return band(path + " corrupt or missing! ") + band("Please check directory for file and run program again!") +
           band("NOTE: File must be in same directory as program for program to work properly!") +
           band("File cannot contain ANY blank lines including at the end of the file.") + "\n" +
           "Press any key to continue . . . \n";
}

std::string rememberedQuestion(const std::string& path) {
    return banner() + "Program is currently set to read from " + path + ".\n" +
           "Do you wish to read from a different file? [Y]es [N]o: ";
}

std::string waitingScreen() { return banner() + "Please wait, preparing list..."; }

size_t occurrences(const std::string& text, const std::string& needle) {
    size_t count = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size())) ++count;
    return count;
}

ProgramRun runProgram(const std::string& program, std::vector<std::string> arguments, const std::string& folder) {
    arguments.insert(arguments.begin(), program);
    return runProgram(arguments, folder);
}

ProgramRun runProgram(const std::vector<std::string>& arguments, const std::string& folder) {
    int outputPipe[2];
    int errorPipe[2];
    if (pipe(outputPipe) != 0 || pipe(errorPipe) != 0) throw std::runtime_error("pipe failed");
    const pid_t pid = fork();
    if (pid == 0) {
        const int nothing = open("/dev/null", O_RDONLY);
        dup2(nothing, STDIN_FILENO);
        dup2(outputPipe[1], STDOUT_FILENO);
        dup2(errorPipe[1], STDERR_FILENO);
        for (int fd : {nothing, outputPipe[0], outputPipe[1], errorPipe[0], errorPipe[1]}) close(fd);
        if (chdir(folder.c_str()) != 0) _exit(126);
        std::vector<char*> argv;
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(outputPipe[1]);
    close(errorPipe[1]);
    ProgramRun run;
    pollfd fds[2] = {{outputPipe[0], POLLIN, 0}, {errorPipe[0], POLLIN, 0}};
    std::string* targets[2] = {&run.output, &run.errors};
    char chunk[1 << 16];
    for (int openPipes = 2; openPipes > 0;) {
        poll(fds, 2, -1);
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
            const ssize_t got = read(fds[i].fd, chunk, sizeof chunk);
            if (got > 0) {
                targets[i]->append(chunk, static_cast<size_t>(got));
                continue;
            }
            close(fds[i].fd);
            fds[i].fd = -1;
            --openPipes;
        }
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) run.exitStatus = WEXITSTATUS(status);
    return run;
}

std::string searchPath() {
    const char* path = std::getenv("PATH");
    return path ? path : "/usr/bin:/bin";
}

SearchPathSetting::SearchPathSetting(const std::string& value) : old_(searchPath()) {
    setenv("PATH", value.c_str(), 1);
}

SearchPathSetting::~SearchPathSetting() { setenv("PATH", old_.c_str(), 1); }
