#pragma once
#include "calibration/forms/oscilloscope_page.h"
#include "link/live_state.h"
#include <QDialog>
#include <functional>
#include <memory>

class Settings_Class;

// What Zendar's oscilloscope window needs of the program: texts, fonts and hints, and the indicator and mini
// configuration windows its value boxes open. The program implements every answer.
class OSC_Window_Services
{
public:
    virtual ~OSC_Window_Services() = default;
    virtual QString Text(const QString& key) = 0;
    // The group the mini configuration shows now (0 none) and whether the firmware has the RPM grid.
    virtual int MiniCFG_Group() = 0;
    virtual bool RPM_Grid() = 0;
    virtual void Show_MiniCFG(int group) = 0;
    virtual void Show_Indicator(int kind) = 0;
    virtual void Apply_Fonts_And_Caption(QWidget* window) = 0;
    // Hints are shown while the setting is on, each wrapped to the hint length.
    virtual bool Show_Hint() = 0;
    virtual QString Wrap_Hint(const QString& text) = 0;
};

// Zendar's oscilloscope window: the shared oscilloscope (eight live traces, the record writer, playback of one or
// two recordings) in a window of its own, with fixed trace colours, value boxes that open the indicator window
// (double press) or the mini configuration (right press), and live values fed after every reply while the window
// was opened once, hidden or not.
class TForm_OSC : public QDialog
{
public:
    explicit TForm_OSC(QWidget* parent = nullptr);
    // The settings are read and changed in place (none: the window keeps its own); the seams give the dialogs and
    // messages, the services the rest of the program. Until then the window shows its design texts and opens
    // nothing.
    void Attach(Settings_Class* settings, Oscilloscope_Seams seams, std::unique_ptr<OSC_Window_Services> services);

    Oscilloscope_Page* Page;
    // The record and playback file dialogs (tests answer them): the chosen path, empty when cancelled.
    std::function<QString(const QString& folder, const QString& name)> Choose_Record_File;
    std::function<QString(const QString& folder, const QString& name)> Choose_Playback_File;
    // One reply's values in channel order (live units); beyond 16 bits they are held at the limit.
    void OSC_Current_Data(const OSC_Values& values, bool temperatures_known = true);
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
    std::unique_ptr<OSC_Window_Services> Services;
};

// The eight channels of a reply in channel order, in the units the window shows and records.
OSC_Values Zendar_OSC_Live_Values(const Live_State& live);
