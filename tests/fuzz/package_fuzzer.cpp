// Feeds arbitrary bytes to the Anki package reader as a package, with the
// deck, field and furigana choices drawn from the first byte, and checks
// that whatever list brevlin-import would write, Brevlin's loader accepts.
#include <cstdint>
#include <string>

#include "loader_judge.h"

namespace {

ImportOptions optionsFrom(std::uint8_t choice) {
    static const Furigana kFurigana[] = {Furigana::Base, Furigana::Reading, Furigana::Both, Furigana::Base};
    ImportOptions options;
    options.format = Format::AnkiPackage;
    options.furigana = kFurigana[choice % 4];
    if ((choice & 0x04) != 0) options.deck = "Japanese";
    if ((choice & 0x08) != 0) options.fieldNames = {"Kanji", "Meaning"};
    else if ((choice & 0x10) != 0) options.columns = Columns{1, 0};
    options.swap = (choice & 0x20) != 0;
    return options;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    if (size < 1) return 0;
    judgeByLoader(importList(std::string(reinterpret_cast<const char*>(data) + 1, size - 1), optionsFrom(data[0])));
    return 0;
}
