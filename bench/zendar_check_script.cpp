// The installation check's interpreter: one run per data reply, with the message shown in a label centred in its
// panel as the main window does, over the longest program (the factory-settings step and its save checks).
#include "zendar/zendar_check_script.h"
#include <QLabel>
#include <QWidget>
#include <benchmark/benchmark.h>

namespace
{

// Answers the script with fixed values and does real work only for the message label, so the
// measured time is the script's own plus that of setting, sizing and colouring the caption. The
// empty overrides drop what the script asks for, and the queries about running sub-steps answer
// false.
class Label_Host : public Check_Script_Host
{
public:
    QWidget Panel;
    // The panel is the parent and deletes the label. It must stay declared above it, because
    // members are initialised in order of declaration.
    QLabel* Label = new QLabel(&Panel);
    Check_Live_Values Values;
    Check_Setup Setup_Values;
    // Zero stands for no wait running. Nothing counts it down, so it stays set until Stop_Wait()
    // or the benchmark loop clears it.
    int Wait = 0;

    Label_Host()
    {
        Panel.resize(347, 80);
        Values.Engine_Running = true;
        Values.Work_State = 1;
    }
    Check_Live_Values Live() const override { return Values; }
    Check_Setup Setup() const override { return Setup_Values; }
    bool Connected() const override { return true; }
    // The key serves as its own text, so no language file is needed.
    QString Text(const QString& key) const override { return key; }
    void Set_Message_Caption(const QString& text) override
    {
        Label->setText(text);
        // The size must follow the new text before the position is worked out from it. A label of
        // 147 by 20 in the 347 by 80 panel lands at (100, 30); one wider than the panel gets a
        // negative x and sticks out on both sides.
        Label->adjustSize();
        Label->move((Panel.width() - Label->width()) / 2, (Panel.height() - Label->height()) / 2);
    }
    QString Message_Caption() const override { return Label->text(); }
    void Show_Message_Icon(int) override { }
    void Set_Message_Colour(uint32_t colour) override
    {
        QPalette palette = Label->palette();
        // Red is in the lowest byte and blue in the third: 0xFF8040 gives red 0x40, green 0x80 and
        // blue 0xFF. The top byte is ignored.
        palette.setColor(QPalette::WindowText, QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF));
        Label->setPalette(palette);
    }
    void Show_Script_Error(const QString&) override { }
    void Start_Wait(int ms) override { Wait = ms; }
    void Stop_Wait() override { Wait = 0; }
    bool Wait_Running() const override { return Wait != 0; }
    void Set_Cut_Off_Interval(int) override { }
    void Set_Pending_Request(Request_Code, Request_Cause) override { }
    void Show_Data_Panel(bool) override { }
    void Set_Data_Value(int, const QString&, const QString&, uint32_t) override { }
    void Set_Data_Value_Text(int, const QString&) override { }
    bool Data_Value_Visible(int) const override { return false; }
    void Show_Ignore_Button(bool) override { }
    void Set_Start_Caption(const QString&) override { }
    void Enable_Start(bool) override { }
    void Show_Start_Pressed(bool) override { }
    void Show_Spinner(bool, bool) override { }
    void Next_Spinner_Frame() override { }
    void Write_Factory_Configuration() override { }
    void Write_Factory_Map() override { }
    void Press_First_Gas_Injector() override { }
    void Start_Inject_Detect() override { }
    bool Inject_Detect_Running() const override { return false; }
    void Stop_Inject_Detect() override { }
    void Open_Injection_Dialog() override { }
    void Open_RPM_Dialog() override { }
    void Start_RPM_Scaler() override { }
    bool RPM_Scaler_Running() const override { return false; }
    void Stop_RPM_Scaler() override { }
    void RPM_Scaler_Step() override { }
    void Clear_RPM_Scaler_Running() override { }
    void Start_Auto_Calibration() override { }
    bool Auto_Calibration_Running() const override { return false; }
    void Stop_Auto_Calibration() override { }
    void Auto_Calibration_Step() override { }
};

// A controller that never confirms the save: the step runs all its checks and its failure ending.
void Factory_Step_Reply(benchmark::State& state)
{
    // Declared before the script that is built on it, so it outlives the script.
    Label_Host host;
    Zendar_Check_Script script(host);
    int64_t replies = 0;
    for (auto _ : state) {
        // When a run has ended, the next one is started with the clock paused, so only replies are
        // timed. The flag is set before Start_Check_Script() is called.
        if (!script.Check_Script_Running) {
            state.PauseTiming();
            script.Check_Script_Running = true;
            script.Start_Check_Script();
            state.ResumeTiming();
        }
        // Acts as if the wait had run out. No timer runs here, so otherwise a wait begun at one
        // reply would still count as running at the next.
        host.Wait = 0;
        script.Receive_Reply(true);
        ++replies;
    }
    // Lets the library report replies per second beside the time of one.
    state.SetItemsProcessed(replies);
}
BENCHMARK(Factory_Step_Reply)->Unit(benchmark::kMicrosecond);

} // namespace
