// A list of 4 GiB and more is read whole or refused as too large, never read
// short: the Windows build reads with the platform's 64-bit sizes. Run by
// tests/scripts/windows.sh, with BREVLIN_CHECK_COMMAND naming
// brevlin-check.exe under wine; the Linux build gives the verdict below.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "harness.h"

namespace {

TEST(BigFiles, AListOfFourGibibytesAndTwelveBytesIsReadWholeOrRefused) {
    const char* command = std::getenv("BREVLIN_CHECK_COMMAND");
    if (command == nullptr || command[0] == '\0') GTEST_SKIP() << "for brevlin-check.exe under wine: windows.sh";
    Sandbox sandbox;
    // Three records, the first of them 4 GiB long (NUL bytes that take no
    // room on disk); a reader that takes the size modulo 4 GiB sees only the
    // last 12 bytes, two records.
    const std::string path = sandbox.folder() + "/big.txt";
    std::ofstream(path, std::ios::binary) << "t|";
    std::filesystem::resize_file(path, 4ull << 30);
    std::ofstream(path, std::ios::binary | std::ios::app) << "\naaaa|1\nbb|2";
    ASSERT_EQ(std::filesystem::file_size(path), (4ull << 30) + 12);
    const ProgramRun run = runProgram({"sh", "-c", std::string(command) + " big.txt | head -2"}, sandbox.folder());
    const std::string end = expectsCrLf() ? "\r\n" : "\n";
    const std::string accepted = "big.txt: accepted, 3 records" + end;
    const std::string refused = "big.txt: refused" + end + "big.txt: error: too large for memory; split it into smaller lists" + end;
    EXPECT_TRUE(run.output.rfind(accepted, 0) == 0 || run.output == refused) << run.output;
}

}  // namespace
