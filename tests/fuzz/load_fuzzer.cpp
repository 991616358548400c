// Feeds arbitrary bytes to loadVocabulary and checks it against a plain model
// of the record rules: std::getline with '|', then with a line feed, over the
// bytes with every CR LF read as a line feed and a byte-order mark at the
// very start dropped.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "list_file.h"
#include "loaded_entries.h"

namespace {

std::string foldedModel(const std::string& bytes) {
    std::string folded;
    const size_t start = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    for (size_t i = start; i < bytes.size(); ++i)
        if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')) folded += bytes[i];
    return folded;
}

LoadedEntries model(const std::string& bytes) {
    std::istringstream in(foldedModel(bytes));
    LoadedEntries outcome;
    std::string term;
    std::string definition;
    while (!in.eof() && !in.fail()) {
        std::getline(in, term, '|');
        std::getline(in, definition);
        outcome.terms.push_back(term);
        outcome.definitions.push_back(definition);
    }
    outcome.accepted = !in.fail();
    return outcome;
}

LoadedEntries loaded(const std::string& bytes) {
    static const std::string path = "/tmp/brevlin-fuzz-" + std::to_string(getpid()) + ".txt";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    return entriesOf(loadVocabulary(path));
}

void check(const std::string& bytes) {
    const LoadedEntries expected = model(bytes);
    const LoadedEntries actual = loaded(bytes);
    // A refused list gives no entries at all.
    if (actual.accepted != expected.accepted ||
        (expected.accepted && (actual.terms != expected.terms || actual.definitions != expected.definitions))) {
        std::fprintf(stderr, "loadList differs from the model: accepted %d/%d, entries %zu/%zu\n", actual.accepted,
                     expected.accepted, actual.terms.size(), expected.terms.size());
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    check(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
