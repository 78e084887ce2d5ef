/*
 * Checks the path helpers: joining and splitting with either kind of slash, telling a plain file
 * name from a path, and finding a directory entry whatever its case. The first two tests compare
 * strings from tables; the last needs real files in a temporary folder.
 */
#include "platform/paths.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(Paths, JoinAndSplit)
{
    // An empty side leaves the other as it is, and the seam gets exactly one slash.
    const std::tuple<const char*, const char*, const char*> joins[] = {
        { "", "a.cfg", "a.cfg" },
        { "Cars", "", "Cars" },
        { "Cars", "a.cfg", "Cars/a.cfg" },
        { "Cars/", "a.cfg", "Cars/a.cfg" },
        { "Cars\\", "a.cfg", "Cars/a.cfg" },
        { "/", "a.cfg", "/a.cfg" },
        { "/home/x", "/Language", "/home/x/Language" },
    };
    for (const auto& [folder, name, joined] : joins)
        EXPECT_EQ(Path_Join(folder, name), QString(joined)) << folder << " + " << name;

    // Empty pieces are dropped, so "/home//x/" gives home and x and the leading slash is lost.
    const std::pair<const char*, QStringList> splits[] = {
        { "C:\\Cars\\x.cfg", { "C:", "Cars", "x.cfg" } },
        { "Cars/Clients\\x.cfg", { "Cars", "Clients", "x.cfg" } },
        { "/home//x/", { "home", "x" } },
        { "x.cfg", { "x.cfg" } },
        { "", {} },
    };
    for (const auto& [path, pieces] : splits)
        EXPECT_EQ(Path_Split(path), pieces) << path;

    EXPECT_EQ(Path_With_Slashes("a\\b/c"), QString("a/b/c"));
    EXPECT_EQ(Path_File_Name("C:\\Cars\\x.cfg"), QString("x.cfg"));
    EXPECT_EQ(Path_File_Name("Cars/x.cfg"), QString("x.cfg"));
    EXPECT_EQ(Path_File_Name("x.cfg"), QString("x.cfg"));
    EXPECT_EQ(Path_File_Name("Cars\\"), QString());
}

TEST(Paths, PlainFileName)
{
    // Only the whole names "." and ".." are refused; "..x" passes. The null character is added
    // separately because a C string would end there.
    const std::pair<QString, bool> table[] = {
        { "x.cfg", true },
        { "Temp.cfg", true },
        { "..x", true },
        { "a b.osc", true },
        { "", false },
        { ".", false },
        { "..", false },
        { "../x.cfg", false },
        { "..\\x.cfg", false },
        { "a/b", false },
        { "/etc", false },
        { QString("a") + QChar(0) + "b", false },
    };
    for (const auto& [name, plain] : table)
        EXPECT_EQ(Is_Plain_File_Name(name), plain) << name.toStdString();
}

TEST(Paths, FindsFileWithoutRegardToCase)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Same.cfg and SAME.cfg are separate files only where the file system tells case apart.
    for (const char* name : { "English.lng", "polski.LNG", "Same.cfg", "SAME.cfg" }) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QDir(dir.path()).mkdir("HEX");
    const QString folder = dir.path();
    EXPECT_EQ(Find_File_No_Case(folder, "english.LNG"), folder + "/English.lng");
    EXPECT_EQ(Find_File_No_Case(folder, "Polski.lng"), folder + "/polski.LNG");
    EXPECT_EQ(Find_File_No_Case(folder, "hex"), folder + "/HEX");
    EXPECT_EQ(Find_File_No_Case(folder, "SAME.cfg"), folder + "/SAME.cfg");
    EXPECT_EQ(Find_File_No_Case(folder, "Same.cfg"), folder + "/Same.cfg");
    // With no exact match the test expects SAME.cfg, which sorts before Same.cfg by character code
    // (A is 65, a is 97).
    EXPECT_EQ(Find_File_No_Case(folder, "same.CFG"), folder + "/SAME.cfg");
    EXPECT_EQ(Find_File_No_Case(folder, "missing.cfg"), std::nullopt);
    // This path leads back to the folder itself, which exists, yet a name that climbs out finds
    // nothing.
    EXPECT_EQ(Find_File_No_Case(folder, "../" + QDir(folder).dirName()), std::nullopt);
    EXPECT_EQ(Find_File_No_Case(folder, ".."), std::nullopt);
    EXPECT_EQ(Find_File_No_Case(folder + "/nowhere", "English.lng"), std::nullopt);
}
