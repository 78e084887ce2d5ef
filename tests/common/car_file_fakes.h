/*
 * Sets up a car file object that loads and saves in a temporary folder, with no controller, window
 * or real randomness. The fixture joins a configuration, settings, hooks and a random source into
 * one Car_File_Class; the hooks answer from public fields and count or note many of the calls made
 * to them. A test sets those fields, writes a file into the Cars folder, loads it by name, and
 * then looks at Config, the counters or the bytes on disk.
 */
#pragma once
#include "config/car_file.h"
#include "config/configuration.h"
#include "config/settings.h"
#include "platform/random_source.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

// Hooks of a car file as a test sees them: facts set by the test, calls counted,
// and stand-ins for the injector factors and the map that write one key each.
class Fake_Car_File_Hooks : public Car_File_Hooks
{
public:
    bool Connected = false;
    bool Power = false;
    bool Lambda = true;
    bool Keeps_ID = true;
    int Most_Cylinders = 8;
    Car_File_Page Page = Car_File_Page::Other;
    // A constant moment, so that whatever is derived from the time comes out the same on every
    // run.
    QDateTime Clock { QDate(2024, 3, 7), QTime(14, 5, 30) };

    int Identity_Reads = 0;
    int Factor_Reads = 0;
    int Calibration_Reads = 0;
    int Configuration_Shows = 0;
    int Lambda_Packs = 0;
    QStringList Statuses;
    QString Version_Seen;

    bool Controller_Connected() const override { return Connected; }
    bool Power_Input() const override { return Power; }
    bool Lambda_Corrector_Available() const override { return Lambda; }
    bool Keeps_Car_ID() const override { return Keeps_ID; }
    int Max_Cylinders() const override { return Most_Cylinders; }
    Car_File_Page Active_Page() const override { return Page; }
    QDateTime Now() const override { return Clock; }
    void Identity_Read(const Configuration_Class& cfg) override
    {
        ++Identity_Reads;
        // Taken during the call, so later changes to the configuration do not alter what the test
        // sees.
        Version_Seen = cfg.Program_Version;
    }
    void Read_Injector_Factors(Key_File&) override { ++Factor_Reads; }
    void Write_Injector_Factors(Key_File& file, const Language_Text& text) override
    {
        // One key with a fixed value is enough to tell in a saved file that this part was written;
        // the remark goes through the text function passed in.
        file.Key_File_Write("ACB_Inject_Factor1", "128", text(QStringLiteral("ACB_Inject_Factor1_Rem")));
    }
    void Read_Calibration_Part(Key_File&) override { ++Calibration_Reads; }
    void Write_Calibration_Part(Key_File& file, const Language_Text& text) override
    {
        file.Key_File_Write("Gas_Point_0", "2000", "0 " + text(QStringLiteral("Gas_Point_Rem")));
    }
    void Lambda_Corrector_To_Config() override { ++Lambda_Packs; }
    void Read_Grid(Key_File&) override { }
    void Write_Grid(Key_File&) override { }
    // Counted apart from Restore_Grid, so a test can check that keeps and restores match.
    void Keep_Grid() override { ++Grid_Keeps; }
    void Restore_Grid() override { ++Grid_Restores; }
    int Grid_Keeps = 0;
    int Grid_Restores = 0;
    void Values_For_File(Configuration_Class&) const override { }
    void Write_Error_Keys(Key_File&, const Language_Text&) override { }
    void Configuration_Read() override { ++Configuration_Shows; }
    // The prefix shows that a text came through this hook: key Car_Model gives T:Car_Model.
    QString Comment_Text(const QString& key) override { return QStringLiteral("T:") + key; }
    void Report_Status(const QString& text) override { Statuses << text; }
    QString Map_Notice() const override { return Map_Told; }
    QString Map_Told;
};

// Returns Value whatever range is asked for, without clipping it, and keeps the last range in Low
// and High, which are both -1 until the first call.
class Fixed_Random : public Random_Source
{
public:
    int Value = 4660;
    int Low = -1;
    int High = -1;
    int Next(int low, int high) override
    {
        Low = low;
        High = high;
        return Value;
    }
};

// A configuration, settings and car file over a temporary program folder with a "Cars" folder.
struct Car_File_Fixture {
    // The order of these members matters: Settings is built from the path of Dir, and Car_File
    // from the four members before it, so each must already exist. Destruction runs the other way,
    // with the folder removed last.
    QTemporaryDir Dir;
    Configuration_Class Config;
    Settings_Class Settings;
    Fake_Car_File_Hooks Hooks;
    Fixed_Random Random;
    Car_File_Class Car_File;

    explicit Car_File_Fixture(Program_Variant variant = Program_Variant::ViretoGAS)
        : Settings(Environment(Dir.path()))
        , Car_File(Config, Settings, Hooks, Random, variant)
    {
        CFG_Set_Sensor_Defaults(Config, variant);
        CFG_Set_Defaults(Config, Default_Conditions(variant));
        Settings.Code_Page = "1252";
        Settings.Save_Dir = false;
        // The folder has to exist beforehand, because opening a file for writing does not create
        // its directory.
        QDir(Dir.path()).mkpath(QStringLiteral("Cars"));
        // encodeName turns the path into the bytes of the platform's file-name encoding.
        Settings.CFG_File_Path = QFile::encodeName(Cars());
        Settings.CFG_File_Name = "AB123.cfg";
    }

    // Static because the constructor calls it while the members are still being initialised.
    static Settings_Environment Environment(const QString& folder)
    {
        Settings_Environment environment;
        environment.Program_Folder = folder;
        return environment;
    }

    QString Cars() const { return Dir.path() + QStringLiteral("/Cars"); }
    QString Path(const QString& name) const { return Cars() + QLatin1Char('/') + name; }

    // An empty result means either an empty file or one that could not be opened.
    QByteArray Read(const QString& path) const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Replaces the whole content of an existing file.
    void Write(const QString& path, const QByteArray& content) const
    {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(content);
    }
    // CFG_Load_File takes no argument, so the path is set first; name is relative to the Cars
    // folder.
    Car_File_Result Load(const QString& name)
    {
        Car_File.CFG_Load_Path = Path(name);
        return Car_File.CFG_Load_File();
    }
};
