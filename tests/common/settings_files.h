#pragma once
#include "config/settings.h"
#include "settings_file_text.h"
#include "test_support.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <algorithm>
#include <gtest/gtest.h>

// What the settings files of the three programs are checked with: comments that name their language and key,
// so a line shows which comment text it got, and the fixture that changes every key the programs keep.
class Noting_Language : public Settings_Language_Seam
{
public:
    void Set_Font_Defaults(Settings_Class& settings) override
    {
        settings.Language_Font_Name = "Tahoma";
        settings.Font_Size = 10;
        settings.Font_Style = 1;
        settings.Font_Color = 0;
        settings.Graph_Text_Size = 0;
        settings.Graph_Data_Size = 0;
        settings.ICO_Disp_OffSet = 4;
        settings.Tools_Bar = false;
    }
    void List_Languages(Settings_Class& settings) override
    {
        settings.Language_Names = {};
        settings.Language_Names[0] = "English";
        settings.Language_Names[1] = "Russian";
    }
    void Load_Language_File() override { Loaded = Settings ? Settings->Language : QByteArray("English"); }
    void Release_Language() override { Loaded.clear(); }
    QString Get_Lang_Text(const QString& key) override
    {
        return QString::fromLatin1(Loaded.isEmpty() ? QByteArray("none") : Loaded) + ':' + key;
    }

    Settings_Class* Settings = nullptr;
    QByteArray Loaded;
};

// A settings environment of a program in a folder, with model names of its own.
inline Settings_Environment Settings_Environment_For(const QString& folder, const QString& program)
{
    Settings_Environment env;
    env.Program_Folder = folder;
    env.Program_Name = program;
    env.Product_Name = program;
    env.Access_Code_Hash.clear();
    for (int i = 0; i < 8; ++i)
        env.Model_Display_Names[size_t(i)] = "Model " + QByteArray::number(i + 1);
    return env;
}

// Copies the fixture that changes every key into a folder as the program's settings file.
inline bool Put_Every_Key_Fixture(const QString& folder, const QString& program)
{
    const QByteArray text
        = test_support::Read_File(test_support::Fixture_Path(QStringLiteral("settings_every_key.ini")));
    return text != "<unreadable>" && test_support::Write_File(folder + '/' + program + QStringLiteral(".ini"), text);
}

// Compares a written file with the lines it must be, line by line.
inline void Expect_Same_Lines(const QByteArray& written, const QByteArray& expected)
{
    const QList<QByteArray> lines = written.split('\n');
    const QList<QByteArray> wanted = expected.split('\n');
    for (qsizetype i = 0; i < std::min(lines.size(), wanted.size()); ++i)
        EXPECT_EQ(lines[i], wanted[i]) << "line " << i + 1;
    EXPECT_EQ(lines.size(), wanted.size());
}

// A file as a program wrote it before its settings went through one table type.
inline QByteArray Written_Settings_Fixture(const char* name)
{
    return test_support::Read_File(
        test_support::Fixture_Path(QStringLiteral("settings_written/") + QLatin1String(name)));
}
