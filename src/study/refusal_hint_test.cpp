/*
 * Checks, as exact text, the hint for a refused list and the folder worked out for the sample
 * lists. Small builders fill a RefusedList, so that a row of the table states little more than
 * what matters to it: the bytes, the checker's command or what was found at the path. The sight
 * and the bytes are handed in, so none of the paths named here has to exist.
 */
#include "refusal_hint.h"

#include <gtest/gtest.h>

namespace {

// Leaves sight at its default, Read, the one sight for which refusalHint searches the bytes for
// their first error.
RefusedList read(const std::string& path, const std::string& bytes) {
    RefusedList list;
    list.path = path;
    list.bytes = bytes;
    return list;
}

// checkCommand is given as it would be typed, with its quotes where it needs them: the hint takes
// it over unchanged, while the list's path goes through commandWord.
RefusedList checkedBy(const std::string& checkCommand, ListSight sight, const std::string& bytes) {
    RefusedList list = read("notes/german.txt", bytes);
    list.sight = sight;
    list.checkCommand = checkCommand;
    return list;
}

// The blank in the path shows where a hint quotes it: bare within the sentence, in quotes as the
// argument of a command. The bytes stay empty, as these sights do not look at them.
RefusedList seen(ListSight sight, const std::string& samples = "", bool windows = false) {
    RefusedList list;
    list.path = "notes/german words.txt";
    list.sight = sight;
    list.sampleLists = samples;
    list.windows = windows;
    return list;
}

TEST(RefusalHint, SaysWhatIsWrongAndWhatToTypeNext) {
    const struct {
        const char* name;
        RefusedList list;
        // Compared whole, quotes included. A single quote inside a quoted path closes the quotes,
        // follows as an escaped quote and opens them again, which gives 'my list'\''s.txt'.
        std::string hint;
    } cases[] = {
        {"a line end after the last record", read("notes/german.txt", "a|1\nb|2\n"),
         "A line end after the last record (line 2): brevlin-check --fix notes/german.txt mends it"},
        {"CR LF after the last record and a blank line", read("notes/german.txt", "a|1\r\n\r\nb|2\r\n\r\n"),
         "A line end after the last record (line 3): brevlin-check --fix notes/german.txt mends it"},
        {"a line end that --fix alone cannot mend", read("notes/german.txt", "a|1\nb\n"),
         "The last record has no | (line 2): brevlin-check notes/german.txt shows more"},
        {"no definition", read("notes/german.txt", "a|1\nb|"),
         "The last record has no definition (line 2): brevlin-check notes/german.txt shows more"},
        {"an empty file", read("notes/german.txt", ""),
         "The file is empty (line 1): brevlin-check notes/german.txt shows more"},
        {"a path a shell must have quoted", read("my list's.txt", "a|1\n"),
         "A line end after the last record (line 1): brevlin-check --fix 'my list'\\''s.txt' mends it"},
        {"bytes the checker accepts", read("notes/german.txt", "a|1"),
         "The list could not be read to its end: brevlin-check notes/german.txt shows more"},
        {"the checker built below the current folder",
         checkedBy("./build/brevlin-check", ListSight::Read, "a|1\n"),
         "A line end after the last record (line 1): ./build/brevlin-check --fix notes/german.txt mends it"},
        {"the checker by a quoted path", checkedBy("'/opt/my apps/brevlin-check'", ListSight::Read, "a|1\nb\n"),
         "The last record has no | (line 2): '/opt/my apps/brevlin-check' notes/german.txt shows more"},
        {"the checker by its path, for an unreadable list", checkedBy("/opt/b/brevlin-check", ListSight::Unreadable, ""),
         "notes/german.txt cannot be read: /opt/b/brevlin-check notes/german.txt shows why"},
        {"missing", seen(ListSight::Missing),
         "There is no notes/german words.txt (Tab completes a name): ls notes shows the lists"},
        {"missing, on Windows", seen(ListSight::Missing, "", true),
         "There is no notes/german words.txt: dir notes shows the lists"},
        {"no regular file", seen(ListSight::NotRegular),
         "notes/german words.txt is no list file but a folder, a FIFO or a device: name a text file"},
        {"unreadable", seen(ListSight::Unreadable),
         "notes/german words.txt cannot be read: brevlin-check 'notes/german words.txt' shows why"},
        {"no notes folder, no samples", seen(ListSight::NoNotesFolder),
         "There is no notes/ folder here, where lists are kept: mkdir notes"},
        {"no notes folder, samples installed", seen(ListSight::NoNotesFolder, "/usr/share/brevlin/notes"),
         "There is no notes/ folder here; copy the sample lists: cp -r /usr/share/brevlin/notes ."},
        {"samples in a folder with a blank", seen(ListSight::NoNotesFolder, "/opt/my apps/share/brevlin/notes"),
         "There is no notes/ folder here; copy the sample lists: cp -r '/opt/my apps/share/brevlin/notes' ."},
        {"no notes folder, on Windows", seen(ListSight::NoNotesFolder, "C:\\Brevlin\\notes", true),
         "There is no notes/ folder here; copy the sample lists: xcopy /e /i C:\\Brevlin\\notes notes"},
    };
    // The row's name goes with a failure, and EXPECT lets the remaining rows run after one has
    // failed.
    for (const auto& c : cases) EXPECT_EQ(refusalHint(c.list), c.hint) << c.name;
}

TEST(SampleListsBeside, TheProgramsInstallFolder) {
    // The file name is cut off, which leaves /usr/bin; its parent, /usr, then takes
    // share/brevlin/notes.
    EXPECT_EQ(sampleListsBeside("/usr/bin/brevlin", false), "/usr/share/brevlin/notes");
    EXPECT_EQ(sampleListsBeside("/home/ann/.local/bin/brevlin", false), "/home/ann/.local/share/brevlin/notes");
    // Here the folder of the program itself takes notes, with no step up to a parent. The flag,
    // not the system the test runs on, decides that a backslash separates.
    EXPECT_EQ(sampleListsBeside("C:\\Programs\\Brevlin\\brevlin.exe", true), "C:\\Programs\\Brevlin\\notes");
    // Without a separator there is no folder to start from. An empty result, put into sampleLists,
    // makes the hint advise mkdir.
    EXPECT_EQ(sampleListsBeside("", false), "");
}

}  // namespace
