/*
 * Runs an Oscilloscope_Page with its dialogs, clock and language replaced by members of the test
 * fixture. SetUp hands the page lambdas that read Save_Path, Open_Path, Answer and Now when
 * called, so a test may change them at any time before the action that needs them. Samples go in
 * through Feed, and results come back as pixels, edit texts, Asked and Reports.
 */
#pragma once
#include "calibration/forms/oscilloscope_page.h"
#include "calibration/osc_settings.h"
#include "config/settings.h"
#include <QColor>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// Comments are the key texts themselves, so the test sees which comment a key got.
class Keys_As_Texts : public Settings_Language_Seam
{
public:
    void Set_Font_Defaults(Settings_Class&) override { }
    void List_Languages(Settings_Class&) override { }
    void Load_Language_File() override { }
    void Release_Language() override { }
    QString Get_Lang_Text(const QString& key) override { return key; }
};

// The page shown at 1366 x 700 over settings in a folder of its own, the speed trace on; the seams answer what the
// test sets and keep the reports.
class Oscilloscope_Page_Fixture : public ::testing::Test
{
public:
    static inline const QColor RPM_Colour { 10, 20, 200 };
    // The live values of sample k.
    static OSC_Values Sample(int k) { return { 2000 + k, 321, 456, 855, -120, 75, 110, 45 }; }

protected:
    void SetUp() override
    {
        Settings_Environment env;
        env.Program_Folder = Dir.path();
        Settings = std::make_unique<Settings_Class>(env, &Texts);
        Settings->Settings_Create();
        Settings->OSC_View_RPM = true;
        Oscilloscope_Seams seams;
        // Needs no capture because RPM_Colour is static; item 0 stands out from the dark grey of
        // the rest.
        seams.Colour = [](int item) { return item == 0 ? RPM_Colour : QColor(Qt::darkGray); };
        seams.Ask_Save_Path = [this](const QString&, const QString&) { return Save_Path; };
        seams.Ask_Open_Path = [this](const QString&, const QString&) { return Open_Path; };
        // Asked holds just the latest question, while Reports accumulates.
        seams.Ask_Exists = [this](const QString& text) {
            Asked = text;
            return Answer;
        };
        seams.Report = [this](const QString& text) { Reports << text; };
        seams.Lambda_Type = [] { return QStringLiteral("0 - 1 V"); };
        seams.Now_Ms = [this] { return Now; };
        Page.resize(1366, 700);
        Page.show();
        // Handles the pending show and resize events before the page is attached.
        QCoreApplication::processEvents();
        Page.OSC_Attach(*Settings, seams);
    }

    QString Box(const char* name) const { return Page.findChild<QLineEdit*>(QLatin1String(name))->text(); }
    QString File(const char* name) const { return Dir.filePath(QLatin1String(name)); }
    void Write(const char* name, const QByteArray& bytes)
    {
        QFile f(File(name));
        // A failed assertion leaves Write alone, not the calling test.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // The range excludes `to`, and the clock moves before each sample: from Now = 1000, Feed(0, 3)
    // delivers samples 0, 1 and 2 at 1060, 1120 and 1180.
    void Feed(int from, int to, int ms_apart = 60)
    {
        for (int k = from; k < to; ++k) {
            Now += ms_apart;
            Page.OSC_Current_Data(Sample(k));
        }
    }
    // Trace coordinates count from the plot's corner, hence the added offsets; k indexes the
    // stored columns, so that sample must already be there.
    QRgb Pixel_Of_Sample(int k)
    {
        const OSC_Traces& t = Page.Traces();
        return Page.OSC_Image()
            .pixelColor(QPoint(OSC_Trace_Left + t.X[k], OSC_Trace_Top + t.Set[0].Rows[OSC_RPM][k]))
            .rgb();
    }
    void Load(int slot, const char* name)
    {
        Page.Select_Slot(slot);
        // Set before the click, which runs the button's handlers before returning.
        Open_Path = File(name);
        Page.Button_OSC_FromFile->click();
    }

    // Members are destroyed in reverse order: Page before Settings, Settings before Texts, and the
    // folder last.
    QTemporaryDir Dir;
    Keys_As_Texts Texts;
    std::unique_ptr<Settings_Class> Settings;
    Oscilloscope_Page Page;
    QString Save_Path, Open_Path, Asked;
    Oscilloscope_Seams::Answer Answer = Oscilloscope_Seams::Answer::No;
    QStringList Reports;
    qint64 Now = 1000;
};
