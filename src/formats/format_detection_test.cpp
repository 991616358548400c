/*
 * Pins down how a file's first bytes tell its format: the zip signature alone, then whole samples
 * run through exportFormatOf, where nullopt means no other program's export was recognised.
 */
#include "format_detection.h"

#include <optional>

#include <gtest/gtest.h>

namespace {

// Gives nullopt a text that no formatName result equals, so comparing texts is as strict as
// comparing formats and a failure prints names.
std::string shown(std::optional<Format> format) { return format ? formatName(*format) : "no export"; }

TEST(FormatDetection, TellsAZipByItsFirstBytes) {
    EXPECT_TRUE(isZipArchive(std::string("PK\x03\x04rest", 8)));
    EXPECT_FALSE(isZipArchive("PK"));
    // These four bytes open a zip without entries, which is not taken for an archive here.
    EXPECT_FALSE(isZipArchive(std::string("PK\x05\x06", 4)));
    EXPECT_FALSE(isZipArchive("term|definition"));
}

// A | inside an Anki export's fields, or in KVTML, is the text's own; in
// text split by another separator it makes the file a list gone wrong.
TEST(FormatDetection, TellsAnExportRefusedAsAListWhateverItsFieldsHold) {
    // In "Haus\thouse|home\nHund\tdog\n" the tab splits both rows, giving Tsv, and the | then
    // turns that into nullopt.
    const struct {
        const char* what;
        std::string bytes;
        std::optional<Format> format;
    } cases[] = {
        {"Anki export, | in a field", "#separator:tab\n#html:true\nto be|or not\tsein|oder nicht\nHaus\thouse\n",
         Format::Anki},
        {"Anki export split by |", "#separator:Pipe\n#html:false\nHaus|house\nHund|dog\n", Format::Anki},
        {"older Anki export, HTML, | in a field", "a|b<br>\tc\nd\te<div>f</div>\n", Format::Anki},
        {"KVTML, | in a text", "<?xml version=\"1.0\"?>\n<kvtml version=\"2.0\"><text>a|b</text></kvtml>",
         Format::Kvtml},
        {"tab-separated", "Haus\thouse\nHund\tdog\n", Format::Tsv},
        {"tab-separated, | in a field", "Haus\thouse|home\nHund\tdog\n", std::nullopt},
        {"comma-separated, | in a field", "Haus,house|home\nHund,dog\n", std::nullopt},
        {"a list with a line end after it", "Haus|house\nHund|dog\n", std::nullopt},
        {"a zip", std::string("PK\x03\x04", 4) + "rest", Format::AnkiPackage},
        {"empty", "", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(shown(exportFormatOf(c.bytes)), shown(c.format)) << c.what;
}

}  // namespace
