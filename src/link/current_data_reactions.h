#pragma once
#include "config/configuration.h"
#include "config/level_display.h"
#include "link/injection_averaging.h"
#include "link/link_script.h"
#include "link/live_state.h"
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>

class Link_Codec;
class Link_Warnings;
class ViretoMSG_Class;
struct Transfer_State;

// Level lamps of the Configuration page and the bottom bar (lit or dark).
struct Level_LEDs {
    bool Red = false;
    bool Yellow = false;
    std::array<bool, 5> Green {}; // Green1 .. Green5
    bool operator==(const Level_LEDs&) const = default;
};

// What the current-data reactions show.  The main window implements it; tests
// fake it.  Texts are language keys; the window looks them up.
class Current_Data_View
{
public:
    virtual ~Current_Data_View() = default;
    virtual QString Lang_Text(const QString& key) const { return key; }

    // Label_WorkMode: the key of its text, its background and text colour items.
    virtual void Show_Work_Mode(const QString& key, int background_item, int text_item) = 0;
    virtual void Set_Level_LEDs(const Level_LEDs& lit) = 0;
    // Timer_Led_Automat: the automatic mode's blinking.
    virtual void Set_Automat_Blink(bool /*on*/) { }
    // While Button_CLB_Mapa is down: RadioButton_MAP_TopLayer0 or 1.
    virtual void Select_MAP_Top_Layer(int /*layer*/) { }
    // Label_CFG_Level_Mode: text and hint keys (both empty for mode 0), then CFG_Show_Level_Sensor.
    virtual void Show_Level_Mode(const QString& key, const QString& hint_key) = 0;
    // Memo_ERR_Current: one language key per line.
    virtual void Show_Error_Memo(const QStringList& keys) = 0;
    virtual void Enable_Injector_Buttons(bool /*on*/) { }
    virtual void Set_Injector_Buttons_Down(bool /*down*/) { }
    // The engine started (Button_ACB_StartStop enabled while connected) or
    // stopped (disabled; a running automatic calibration released and stopped).
    virtual void Engine_Started() { }
    virtual void Engine_Stopped() { }
    // Flag byte B above 15: Gauge_Transmit hidden, Button_Input shown.
    virtual void Hide_Transmit_Gauge() { }
    // A sound event (the window plays it only while sound is on and the hold-off has run out).
    virtual void Raise_Sound(int /*event*/) { }
    // Every error is gone: the latches of sound events 16 to 21 open again.
    virtual void Clear_Sound_Latches() { }
    // With sound on: the threshold events and the lambda side of the values just decoded.
    virtual void Current_Data_Sounds() { }
    // The engine speed was decoded: the open test-drive window times it.
    virtual void Drive_Update(int /*rpm*/) { }
    virtual void Restart_Averaging() { }
    // Label_ERR_CPU_Freq_MHz shows the clock; Label_ERR_Quartz_Freq_Err is shown with the quartz error.
    virtual void Show_CPU_Frequency(int /*mhz*/, bool /*quartz_error*/) { }
    // The controller reports the injector-set mode while Button_GEN_Inject_Set is up: the button goes
    // down and the General page enters the mode.
    virtual void Enter_Inject_Set_Mode() { }
    // Button_Gas_Fors1 .. Button_Gas_Fors<count> go down or up as the injectors are active.
    virtual void Set_Forcing_Buttons(const std::array<bool, Live_Cylinders>& /*down*/, int /*count*/) { }
    // Button_Gas_Fors_All follows the forcing buttons within the cylinder count; true when one is down.
    virtual bool Any_Injector_Forced() { return false; }
    // The new-car wizard holds the main window: its engine panel, and its
    // buttons after the controller confirmed a save.
    virtual void Wizard_Engine(bool /*running*/) { }
    virtual void Wizard_Saved() { }
    // Last after every reply: the open page and the open windows show the new
    // values (the injection averaging and the level display are theirs).
    virtual void Refresh_Page() { }

    virtual bool Simulator_On() const { return false; } // CheckBox_Sim
    virtual bool Map_View_Down() const { return false; } // Button_CLB_Mapa
    virtual bool ACB_Running() const { return false; } // Button_ACB_StartStop down
    virtual bool Main_Window_Disabled() const { return false; } // the new-car wizard is active
    // CheckBox_GEN_Averaging and the samples of an average (GEN_Averaging_Num).
    virtual bool Averaging_On() const { return false; }
    virtual int Averaging_Samples() const { return 20; }
};

// Colour items of the work-mode panel (the level lamps' are beside the level display).
inline constexpr int Colour_Work_Mode_Gas = 12;
inline constexpr int Colour_Work_Mode_Petrol = 14;
inline constexpr int Colour_Work_Mode_Automat = 16;

// The Configuration page's level display, computed from the live state.
Level_Display Compute_Level_Display(const Live_State& live, const Configuration_Class& config);
// Automatic mode with petrol injection and no gas injection: work state 2,
// gas average 0 and a gas time among the existing cylinders.
bool Compute_No_Gas_Injection(const Live_State& live, int cylinders);

// The reactions to a current-data reply: the work mode and level mode, the
// status texts of the status ring, the save marks the programs test, the
// controller's error list, and the page refresh.
class Current_Data_Reactions : public Current_Data_Processor
{
public:
    Current_Data_Reactions(Link_Codec& codec, Transfer_State& transfer, ViretoMSG_Class& ring, Current_Data_View& view);

    // Decodes the reply in the receive buffer and reacts.
    void Process_Current_Data() override;
    // The short-pulse warning and the cut-off hold-off window; without them
    // neither runs.
    void Set_Warnings(Link_Warnings* warnings) { Warnings = warnings; }
    // Runs right after each decoding, before the reactions: the link keeps the live values current.
    void Set_Decoded_Hook(std::function<void()> hook) { Decoded_Hook = std::move(hook); }
    // The live values were cleared: the averages start again from the next reply.
    void Clear_Averages();

    void Show_Work_Mode();
    void Show_Level_Mode();
    void Status_Reactions();
    void Check_Error_Flags();
    void Show_Error_Memo();
    // Flag byte A: the injector-set mode the controller reports, the processor clock.
    void Flag_Byte_A();
    // The per-cylinder times of the cylinders the reply carries: short pulses,
    // averaging, blow-off or cut-off, the averages and the forcing buttons.
    void Injection_Times(int cylinders);
    // The Errors page's Clear button: the list is rebuilt at the next reply.
    void Request_Memo_Rebuild() { Memo_Rebuild = true; }
    // The lamps the work state and the level mode light.
    Level_LEDs Work_Mode_LEDs() const;

    uint8_t Last_Error_1 = 0;
    uint8_t Last_Error_2 = 0;
    int Last_Level_Mode = 0;
    QStringList Error_Lines;
    Injection_Averaging Averaging;

private:
    void Cut_Off_Detection();
    void Clear_Times();
    bool Level_Software() const;
    void Add(int colour_item, const QString& key);
    void Remove(const QString& key);
    void Flash(int colour_item, const QString& key);

    Link_Codec& C;
    Transfer_State& Transfer;
    ViretoMSG_Class& Ring;
    Current_Data_View& View;
    Link_Warnings* Warnings = nullptr;
    std::function<void()> Decoded_Hook;
    bool Memo_Rebuild = false;
    // The petrol times of cylinders 1-4 when the cut-off window last restarted.
    std::array<int, 4> Cut_Off_Petrol {};
};
