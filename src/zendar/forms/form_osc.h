#pragma once
#include "calibration/forms/oscilloscope_page.h"
#include "link/live_state.h"
#include <QDialog>
#include <functional>

class Settings_Class;

// Zendar's oscilloscope window: the shared oscilloscope (eight live traces, the record writer, playback of one or
// two recordings) in a window of its own, with fixed trace colours, value boxes that open the indicator window
// (double press) or the mini configuration (right press), and live values fed after every reply while the window
// was opened once, hidden or not.
class TForm_OSC : public QDialog
{
public:
    struct Links {
        std::function<QString(const QString&)> Text;
        // The group the mini configuration shows now (0 none) and whether the firmware has the RPM grid.
        std::function<int()> MiniCFG_Group;
        std::function<bool()> RPM_Grid;
        std::function<void(int group)> Show_MiniCFG;
        std::function<void(int kind)> Show_Indicator;
        std::function<void(QWidget*)> Apply_Fonts_And_Caption;
        // Hints are shown while the setting is on, each wrapped to the hint length.
        std::function<bool()> Show_Hint;
        std::function<QString(const QString&)> Wrap_Hint;
    };

    explicit TForm_OSC(QWidget* parent = nullptr);
    // The settings are read and changed in place (none: the window keeps its own); the seams give the dialogs and
    // messages.
    void Attach(Settings_Class* settings, Oscilloscope_Seams seams, Links links);

    Oscilloscope_Page* Page;
    // The record and playback file dialogs (tests answer them): the chosen path, empty when cancelled.
    std::function<QString(const QString& folder, const QString& name)> Choose_Record_File;
    std::function<QString(const QString& folder, const QString& name)> Choose_Playback_File;
    // One reply's values in channel order (live units); beyond 16 bits they are held at the limit.
    void OSC_Current_Data(const OSC_Values& values);
    // The program ends: the samples collected since the last block are written.
    void OSC_Exit() { Page->OSC_Exit(); }
    void FormActivate();
    // The right press on a value box: the group it opens (the RPM box steps 19, 20, 28).
    int MiniCFG_Group_For(int channel) const;

    // The fixed trace and axis colours of a colour item.
    static QColor Fixed_Colour(int item);

private:
    void Apply_Hints();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    Links L;
};

// The eight channels of a reply in channel order, in the units the window shows and records.
OSC_Values Zendar_OSC_Live_Values(const Live_State& live);
