/*
 * Tests how a help file is chosen and opened. Help_File_Dialog_Of turns the kind of file into a
 * folder, suffix and filter; Open_Help_File passes that description to a chooser callback and
 * hands the returned path to a Document_Opener. Both ends are replaced by recorders here, so no
 * dialog or viewer appears.
 */
#include "program/program_context.h"
#include "ui3d/config_window/help_files_3d.h"
#include <gtest/gtest.h>
#include <vector>

namespace
{

struct Recording_Opener : Document_Opener {
    std::vector<QString> Opened;
    bool Open_Document(const QString& path) override
    {
        Opened.push_back(path);
        return false; // a file without viewer: nothing is reported
    }
};

} // namespace

TEST(Help_Files_3D, EachButtonAsksInItsOwnFolderForItsOwnFileType)
{
    const Help_File_Dialog pdf = Help_File_Dialog_Of(Help_File_Kind::PDF, "/prog/Help", "/prog/Language");
    EXPECT_EQ(pdf.Folder, "/prog/Help");
    EXPECT_EQ(pdf.Default_Suffix, "pdf");
    EXPECT_EQ(pdf.Filter, "help (*.pdf)");
    const Help_File_Dialog jpg = Help_File_Dialog_Of(Help_File_Kind::JPG, "/prog/Help", "/prog/Language");
    EXPECT_EQ(jpg.Folder, "/prog/Language");
    EXPECT_EQ(jpg.Default_Suffix, "jpg");
    EXPECT_EQ(jpg.Filter, "help (*.jpg)");
}

TEST(Help_Files_3D, OnlyTheChosenFileGoesToTheViewerAndACancelOpensNothing)
{
    const Help_File_Dialog dialog = Help_File_Dialog_Of(Help_File_Kind::PDF, "/prog/Help", "/prog/Language");
    struct Case {
        const char* Name;
        QString Chosen;
        bool Opened;
    };
    const Case cases[] = {
        { "a plain file", "/prog/Help/Manual.pdf", true },
        // Passed on as it is: no shell ever sees the name.
        { "a name a shell would split", "/prog/Help/a b; rm -rf x $(y).pdf", true },
        { "cancelled", QString(), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Recording_Opener opener;
        std::vector<Help_File_Dialog> asked;
        const bool opened = Open_Help_File(
            dialog,
            [&](const Help_File_Dialog& d) {
                asked.push_back(d);
                return c.Chosen;
            },
            &opener);
        // The result tells whether a path was handed over, not whether it could be shown: the
        // recorder returns false each time, yet a chosen file gives true.
        EXPECT_EQ(opened, c.Opened);
        // The chooser is asked exactly once, also when the user cancels; an empty path is not
        // asked for again.
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].Folder, "/prog/Help");
        if (c.Opened) {
            ASSERT_EQ(opener.Opened.size(), 1u);
            EXPECT_EQ(opener.Opened[0], c.Chosen);
        } else {
            EXPECT_TRUE(opener.Opened.empty());
        }
    }
    Recording_Opener opener;
    // Without a chooser function there is no path, so this ends like a cancel and must not call
    // the empty function.
    EXPECT_FALSE(Open_Help_File(dialog, {}, &opener));
    EXPECT_TRUE(opener.Opened.empty());
}
