#pragma once
#include "link/link_timer.h"
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

// One spin edit of the test drive: its value kept inside its range.
struct Drive_Spin {
    int Value;
    int Minimum;
    int Maximum;
    int Step;
};

// Colours of the time panel (Windows colour numbers, blue-green-red) and of the time text.
inline constexpr uint32_t Drive_Panel_Ready = 0x80FFFF;
inline constexpr uint32_t Drive_Panel_Running = 0x01FE9F;
inline constexpr uint32_t Drive_Panel_Finished = 0x8C8CFF;
enum class Drive_Text_Colour { Green, Red, Aqua };

// The test drive's timing: a run starts when the engine speed passes the start speed and stops at the end speed;
// a new run needs the speed to drop 200 rpm below the start first. In road-speed mode the two speeds come from
// the road speeds by the ratio taken with Set. Counts 100 ms ticks of its timer.
class Test_Drive
{
public:
    explicit Test_Drive(Link_Timer_Factory& timers);

    Drive_Spin RPM_From { 2000, 800, 8000, 100 };
    Drive_Spin RPM_To { 4000, 800, 8000, 100 };
    Drive_Spin Speed_From { 60, 20, 200, 1 };
    Drive_Spin Speed_To { 100, 20, 200, 1 };

    bool Speed_Mode = false;
    bool Calibrated = false;
    bool Armed = false;
    bool Open = false;
    int Ticks = 0;
    int Current_RPM = 0;
    int Reference_RPM = 0;
    int Reference_Speed = 0;
    uint32_t Panel_Colour = Drive_Panel_Ready;
    Drive_Text_Colour Text_Colour = Drive_Text_Colour::Red;

    // The window was activated / closed.
    void Activate();
    void Close();
    // A mode chosen by radio button: the mode is applied, then both rules of that mode run.
    void Choose_Mode(bool speed);
    // The spin edits as the fitter changes them: the value is kept in range, and a change runs its rule.
    void Set_RPM_From(int value);
    void Set_RPM_To(int value);
    void Set_Speed_From(int value);
    void Set_Speed_To(int value);
    void Button_Drive_Set();
    // The engine speed of a current-data reply.
    void Drive_Update(int rpm);

    // What the window enables.
    bool Time_Enabled() const { return !Speed_Mode || Calibrated; }
    bool Speed_From_Enabled() const { return Speed_Mode; }
    bool Speed_To_Enabled() const { return Speed_Mode && Calibrated; }
    bool RPM_Enabled() const { return !Speed_Mode; }
    // The time shown, seconds with one decimal.
    QString Time_Text() const;
    bool Timing() const { return Timer->Enabled(); }

private:
    bool Change(Drive_Spin& spin, int value);
    void RPM_From_Rule();
    void RPM_To_Rule();
    void Speed_From_Rule();
    void Speed_To_Rule();

    std::unique_ptr<Link_Timer> Timer;
};
