#pragma once
#include "ui3d/forms/acb_panel_3d.h"
#include <vector>

// The auto-calibration panel's program answered quietly: offline, no mono injection, no cylinders, the keys as
// texts (so the captions stay English), white text and frames, red errors, no settings file, every run refused.
// What the panel tells the program is recorded.
class Quiet_ACB_Panel_Services : public ACB_Panel_3D_Services
{
public:
    bool Connected() const override { return Is_Connected; }
    bool Mono_Inject() const override { return Mono; }
    int Cylinders() const override { return Cylinder_Count; }
    QString Lang_Text(const QString& key) const override { return Text_Prefix + key; }
    bool English() const override { return Is_English; }
    QColor Font_Colour() const override { return QColor(Qt::white); }
    QColor Error_Colour() const override { return QColor(Qt::red); }
    QColor Frame_Colour() const override { return QColor(Qt::white); }
    QString Settings_File_Path() const override { return Settings_Path; }
    void Opened(bool open) override { Opened_Calls.push_back(open); }
    void Lock_Others(bool on) override { Others_On = on; }
    bool Run(bool start) override
    {
        Runs.push_back(start);
        return Accept;
    }
    void Font_Update(int id) override { Fonts.push_back(id); }

    bool Is_Connected = false;
    bool Mono = false;
    int Cylinder_Count = 0;
    // Put before each key: a text the language has.
    QString Text_Prefix;
    bool Is_English = false;
    QString Settings_Path;
    bool Accept = false;
    bool Others_On = true;
    std::vector<bool> Opened_Calls;
    std::vector<bool> Runs;
    std::vector<int> Fonts;
};
