#pragma once
#include "calibration/forms/indicator_windows.h"
#include "calibration/general_blink.h"
#include "calibration/general_shortcuts.h"
#include <QObject>
#include <functional>
#include <memory>

class TForm_ViretoGAS;

// The General page on the main window: the page refresh of its values, the lambda trend and the injector-size
// bar, the mouse shortcuts of the page and its neighbours (indicator windows, mini configuration, loader), the
// "D" and "=" buttons and the two blink timers.
class ViretoGAS_General : public QObject, public GEN_Blink_View
{
    Q_OBJECT
public:
    ViretoGAS_General(TForm_ViretoGAS& window, Link_Timer_Factory* timers = nullptr);
    ~ViretoGAS_General() override;

    ICO_Windows_Manager& Indicators() { return *ICO; }
    GEN_Blinkers& Blinkers() { return *Blink; }

    // The mini configuration as the right presses reach it: until its window exists the group asked for is
    // remembered, so the RPM value's cycle runs.
    std::function<void(int group)> Show_MiniCFG;
    std::function<int()> MiniCFG_Group;
    int Requested_Group = 0;

    // The General row of the page refresh and the indicator windows, after every current-data reply.
    void Refresh_Page();
    // The display refresh after every reply: the injector-size bar.
    void Refresh_Displays();
    // The values were cleared: the General row, the injector rows and the indicator windows are blank.
    void Show_Live_Data_Lost();
    // The action of a press on a control, as the shortcuts run it; true when the press was one of theirs.
    bool Press(const QString& control, GEN_Press press);

    void Button_GEN_Injection_DiagramClick();
    void Button_GEN_Idle_Run_CorrectionClick();
    // The averaging of the idle run decides whether "=" is usable.
    void Check_Idle_Correction();

    // GEN_Blink_View
    void Set_Level_LEDs(const Level_LEDs& lit) override;
    void Blink_Labels(bool gas_side, int colour_item, bool opaque) override;
    void Labels_Transparent() override;
    void Set_Averaging_Caption(const QString& caption) override;
    int Work_State() const override;
    int First_Petrol_Samples() const override;
    int Averaging_Samples() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ICO_Seams Indicator_Seams();
    QColor Colour(int item) const;
    int Configured_Cylinders() const;

    TForm_ViretoGAS& Window;
    std::unique_ptr<Link_Timer_Factory> Own_Timers;
    std::unique_ptr<GEN_Blinkers> Blink;
    ICO_Windows_Manager* ICO = nullptr;
};
