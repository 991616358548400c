#include "html_text.h"

#include <gtest/gtest.h>

TEST(HtmlText, RemovesSoundAndImageReferencesCountingThem) {
    const struct {
        std::string field;
        std::string kept;
        size_t removed;
    } cases[] = {
        {"dog[sound:dog.mp3]", "dog", 1},
        {"<img src=\"a.jpg\">cat<IMG SRC='b.png'/>", "cat", 2},
        {"[sound:a.mp3][sound:b.mp3] x <img src=x>", "x", 3},
        // the blanks that part it from the words go with it
        {"the cat [sound:a.mp3] sat", "the cat sat", 1},
        {"  [sound:a.mp3]  the cat", "the cat", 1},
        {"cat[sound:a.mp3]s", "cats", 1},
        // not media: other brackets and tags, an unclosed reference
        {"[sound:a.mp3", "[sound:a.mp3", 0},
        {"<imgx> [note]", "<imgx> [note]", 0},
        {"<b>bold</b>", "<b>bold</b>", 0},
    };
    for (const auto& c : cases) {
        size_t removed = 0;
        EXPECT_EQ(withoutMedia(c.field, removed), c.kept) << c.field;
        EXPECT_EQ(removed, c.removed) << c.field;
    }
}

// In any format: the references removed and &nbsp; a blank, and a field
// without them told as such, untouched.
TEST(HtmlText, FieldsOfAnyFormatWithoutReferences) {
    const struct {
        std::string field;
        bool changed;
        std::string plain;
        size_t media, noBreakSpaces;
    } cases[] = {
        {"the cat [sound:gato.mp3]", true, "the cat", 1, 0},
        {"the &nbsp;house&nbsp;", true, "the  house ", 0, 2},
        {"<img src=\"cat.jpg\">gato&nbsp;&nbsp;", true, "gato  ", 1, 2},
        {"plain words", false, "", 0, 0},
        {"a & b; [note] <b>", false, "", 0, 0},
        {"&NBSP; &nbsp", false, "", 0, 0},
    };
    for (const auto& c : cases) {
        std::string plain;
        References found;
        EXPECT_EQ(withoutReferences(c.field, plain, found), c.changed) << c.field;
        EXPECT_EQ(plain, c.plain) << c.field;
        EXPECT_EQ(found.media, c.media) << c.field;
        EXPECT_EQ(found.noBreakSpaces, c.noBreakSpaces) << c.field;
    }
}
