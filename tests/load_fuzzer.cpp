// Feeds arbitrary bytes to loadList and checks it against a plain model of
// the record rules: std::getline with '|', then with a line feed, over the
// bytes with every CR LF read as a line feed and a byte-order mark at the
// very start dropped.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "list_file.h"

namespace {

const char kPreviousDefinition[] = "left by an earlier attempt";

struct Outcome {
    bool accepted = false;
    std::vector<std::string> terms;
    std::vector<std::string> definitions;
};

std::string foldedModel(const std::string& bytes) {
    std::string folded;
    const size_t start = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    for (size_t i = start; i < bytes.size(); ++i)
        if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')) folded += bytes[i];
    return folded;
}

Outcome model(const std::string& bytes) {
    std::istringstream in(foldedModel(bytes));
    Outcome outcome;
    std::string term;
    std::string definition = kPreviousDefinition;
    while (!in.eof() && !in.fail()) {
        std::getline(in, term, '|');
        std::getline(in, definition);
        outcome.terms.push_back(term);
        outcome.definitions.push_back(definition);
    }
    outcome.accepted = !in.fail();
    return outcome;
}

Outcome loaded(const std::string& bytes) {
    static const std::string path = "/tmp/brevlin-fuzz-" + std::to_string(getpid()) + ".txt";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    StudyState state;
    state.tempDef = kPreviousDefinition;
    Outcome outcome;
    outcome.accepted = loadList(state, path);
    vocabList.close();
    outcome.terms = state.terms;
    outcome.definitions = state.definitions;
    return outcome;
}

void check(const std::string& bytes) {
    const Outcome expected = model(bytes);
    const Outcome actual = loaded(bytes);
    if (actual.accepted != expected.accepted || actual.terms != expected.terms ||
        actual.definitions != expected.definitions) {
        std::fprintf(stderr, "loadList differs from the model: accepted %d/%d, entries %zu/%zu\n", actual.accepted,
                     expected.accepted, actual.terms.size(), expected.terms.size());
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    check(bytes);
    // The loader reads 64 KiB at a time: the same bytes again, put across the
    // end of the first chunk.
    check(std::string(65536 - size / 2, 'x') + bytes);
    return 0;
}
