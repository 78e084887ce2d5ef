// The Configuration page's editor rules without a window: the controls are a table of states, the window a
// recorder, the program a quiet host that records what would go to the link.
#include "config/cfg_editor_rows.h"
#include "config/cfg_page_editor.h"
#include "config/cfg_page_rules.h"
#include "config/config_members.h"
#include "config/option_lists.h"
#include "page_services_fake.h"
#include <QHash>
#include <algorithm>
#include <gtest/gtest.h>

namespace
{

// One control as the rules see it. Up-downs take their range and step from the member table, as on the page.
struct Control_State {
    bool Enabled = true;
    bool Visible = true;
    bool Checked = false;
    int Position = 0;
    int Minimum = -1000000;
    int Maximum = 1000000;
    int Increment = 1;
    QString Text;
    QString Hint;
    int Combo_Index = -1;
    std::vector<int> Combo_Values;
};

class Controls_Table : public CFG_Editor_Controls
{
public:
    // What a tick of a box or radio button runs on the page: its row's rule.
    std::function<void(const QString&)> Clicked;

    Control_State& State(const QString& name) const
    {
        auto it = States.find(name);
        if (it == States.end()) {
            Control_State state;
            const QByteArray key = name.toLatin1();
            if (const CFG_Editor_Row* row = CFG_Editor_Row_Of(key.constData()))
                if (const Member_Descriptor* d = Find_Member(QLatin1String(row->Key)); d && d->Has_Range()) {
                    state.Minimum = d->Min;
                    state.Maximum = d->Max;
                    state.Increment = d->Step;
                }
            it = States.insert(name, state);
        }
        return *it;
    }

    bool Exists(const QString&) const override { return true; }
    bool Enabled(const QString& name) const override { return State(name).Enabled; }
    void Set_Enabled(const QString& name, bool on) override { State(name).Enabled = on; }
    void Set_Visible(const QString& name, bool on) override { State(name).Visible = on; }
    bool Checked(const QString& name) const override { return State(name).Checked; }
    void Set_Checked(const QString& name, bool on) override
    {
        Control_State& state = State(name);
        if (state.Checked == on)
            return;
        state.Checked = on;
        // A radio button's rule runs for the button ticked, not for the one that lost the tick.
        if (Clicked && (on || !name.startsWith(QLatin1String("RadioButton_"))))
            Clicked(name);
    }
    void Show_Checked(const QString& name, bool on) override { State(name).Checked = on; }
    int Position(const QString& name) const override { return State(name).Position; }
    void Set_Position(const QString& name, int position) override
    {
        Control_State& state = State(name);
        state.Position = std::clamp(position, state.Minimum, state.Maximum);
    }
    int Increment(const QString& name) const override { return State(name).Increment; }
    void Set_Increment(const QString& name, int increment) override { State(name).Increment = increment; }
    int Maximum(const QString& name) const override { return State(name).Maximum; }
    int Minimum(const QString& name) const override { return State(name).Minimum; }
    void Set_Range(const QString& name, int minimum, int maximum) override
    {
        State(name).Minimum = minimum;
        State(name).Maximum = maximum;
    }
    void Set_Minimum(const QString& name, int minimum) override { State(name).Minimum = minimum; }
    bool Typed(const QString&) const override { return false; }
    QString Text(const QString& name) const override { return State(name).Text; }
    void Set_Text(const QString& name, const QString& text) override { State(name).Text = text; }
    void Set_Hint(const QString& name, const QString& text) override { State(name).Hint = text; }
    QString Combo_Text(const QString& name) const override { return State(name).Text; }
    void Show_Combo_Text(const QString& name, const QString& text) override { State(name).Text = text; }
    int Combo_Index(const QString& name) const override { return State(name).Combo_Index; }
    std::vector<int> Combo_Values(const QString& name) const override { return State(name).Combo_Values; }
    void Show_Combo_Value(const QString& name, int value) override
    {
        Control_State& state = State(name);
        const auto it = std::find(state.Combo_Values.begin(), state.Combo_Values.end(), value);
        state.Combo_Index = it == state.Combo_Values.end() ? -1 : int(it - state.Combo_Values.begin());
    }

private:
    mutable QHash<QString, Control_State> States;
};

class Window_Recorder : public CFG_Editor_Window
{
public:
    void CFG_Mark_Non_Defaults() override { ++Markings; }
    void CFG_Draw_Polarity(bool plus) override { Polarity.push_back(plus); }
    void CFG_Set_Level_LEDs(const std::array<bool, 7>& lit) override { LEDs.push_back(lit); }
    void CFG_Show_Help(const QString& text) override { Help = text; }
    void Show_Client_Data() override { ++Client_Shown; }
    void Fit_Level_Group() override { }

    int Markings = 0;
    int Client_Shown = 0;
    std::vector<bool> Polarity;
    std::vector<std::array<bool, 7>> LEDs;
    QString Help;
};

class Host_Recorder : public Page_Services_Fake
{
public:
    void Transmit_Item_Now(int code) override { Sent.push_back(code); }
    void Transmit_Item_Now_Direct(int code) override { Sent_Direct.push_back(code); }
    int Work_State() const override { return State; }
    int Level_Input() const override { return Input; }

    std::vector<int> Sent;
    std::vector<int> Sent_Direct;
    int State = 0;
    int Input = 0;
};

struct Editor_Fixture : testing::Test {
    Configuration_Class Cfg;
    Controls_Table Controls;
    Window_Recorder Window;
    Host_Recorder Host;
    CFG_Page_Editor Editor { Program_Variant::ViretoGAS, Controls, Window };

    Editor_Fixture()
    {
        CFG_Set_Sensor_Defaults(Cfg, Program_Variant::ViretoGAS);
        CFG_Set_Defaults(Cfg, Host.Defaults());
        Controls.Clicked = [this](const QString& name) { Editor.Member_Changed(name); };
        Editor.Attach(&Cfg, &Host);
        Editor.CFG_Show();
        Host.Sent.clear();
        Host.Sent_Direct.clear();
    }
    // The fitter moves an up-down to a position.
    void Move(const char* up_down, int position)
    {
        Controls.Set_Position(QLatin1String(up_down), position);
        Editor.Member_Changed(QLatin1String(up_down));
    }
    QString Shown(const char* edit) const { return Controls.Text(QLatin1String(edit)); }
    bool Enabled(const char* control) const { return Controls.Enabled(QLatin1String(control)); }
};

} // namespace

// The fill writes every editor from memory and sends nothing; afterwards changes go to the link again.
TEST_F(Editor_Fixture, TheFillShowsMemoryAndSendsNothing)
{
    Cfg.PG_Pressure = 12;
    Cfg.GP_Time = 35;
    Cfg.PG_Temper = 45;
    Cfg.Pressure_1_Bar = 1850;
    Cfg.GP_Buzzer = true;
    Editor.CFG_Show();

    EXPECT_EQ(Controls.Position("UpDown_CFG_PG_Pressure"), 12);
    EXPECT_EQ(Shown("Edit_CFG_PG_Pressure"), "1.2"); // value / 10
    EXPECT_EQ(Shown("Edit_CFG_GP_Time"), "3.5");
    EXPECT_EQ(Shown("Edit_CFG_PG_Temper"), "45");
    EXPECT_EQ(Shown("Edit_CFG_Pressure_1_Bar"), "1.85"); // value / 1000
    EXPECT_TRUE(Controls.Checked("CheckBox_CFG_GP_Buzzer"));
    EXPECT_TRUE(Host.Sent.empty());
    EXPECT_TRUE(Host.Sent_Direct.empty());
    EXPECT_FALSE(Editor.Is_Filling());
    EXPECT_TRUE(Editor.CFG_Changes_Enabled);
    EXPECT_GE(Window.Client_Shown, 1);

    // A read right after the fill changes nothing: the same fill again leaves memory as it was.
    const Configuration_Class before = Cfg;
    Editor.CFG_Show();
    EXPECT_EQ(Cfg.PG_Pressure, before.PG_Pressure);
    EXPECT_EQ(Cfg.Pressure_1_Bar, before.Pressure_1_Bar);
    EXPECT_TRUE(Host.Sent.empty());
}

// Each row stores its member, shows it and sends the member's parameter code.
TEST_F(Editor_Fixture, AChangeSendsItsParameterCode)
{
    const struct {
        const char* Editor;
        int Position; // an up-down's position, or -1 to tick a box or button
        int Code;
    } cases[] = {
        { "UpDown_CFG_PG_Time", 30, 82 },
        { "UpDown_CFG_GP_Time", 30, 69 },
        { "UpDown_CFG_PG_Preheating", 10, 155 },
        { "UpDown_CFG_PG_Preheating_Temp", 40, 173 },
        { "UpDown_CFG_Pressure_1_Bar", 1500, 90 },
        { "CheckBox_CFG_GP_Buzzer", -1, 84 },
        { "CheckBox_CFG_GP_Link", -1, 159 },
        { "CheckBox_CFG_Save_Map", -1, 82 },
        { "CheckBox_CFG_Liambda_Sensor", -1, 82 },
        { "CheckBox_CFG_GP_RPM_Temp", -1, 92 },
    };
    for (const auto& c : cases) {
        Host.Sent.clear();
        if (c.Position >= 0)
            Move(c.Editor, c.Position);
        else
            Controls.Set_Checked(QLatin1String(c.Editor), !Controls.Checked(QLatin1String(c.Editor)));
        EXPECT_EQ(Host.Sent, std::vector<int> { c.Code }) << c.Editor;
    }
    EXPECT_EQ(Cfg.PG_Time, 30);
    EXPECT_EQ(Shown("Edit_CFG_PG_Time"), "3");
    EXPECT_EQ(Cfg.Pressure_1_Bar, 1500);
    EXPECT_EQ(Shown("Edit_CFG_Pressure_1_Bar"), "1.5");
    EXPECT_EQ(Controls.Combo_Text("ComboBox_CFG_Map_Type"), CFG_MAP_Type_Name(1500));
}

// The switch-over pressures: petrol to gas stays at least 0.1 bar above gas to petrol, whichever moves.
TEST_F(Editor_Fixture, TheSwitchOverPressuresStayApart)
{
    const struct {
        const char* Moved;
        int PG, GP, To;
        int Expected_PG, Expected_GP;
        std::vector<int> Sent;
    } cases[] = {
        { "UpDown_CFG_PG_Pressure", 10, 5, 9, 9, 5, { 66 } },
        { "UpDown_CFG_PG_Pressure", 6, 5, 5, 5, 4, { 66, 66 } }, // 5 - 1 < 5: gas to petrol follows to 4
        { "UpDown_CFG_GP_Pressure", 10, 5, 9, 10, 9, { 66 } },
        { "UpDown_CFG_GP_Pressure", 10, 5, 10, 11, 10, { 66, 66 } }, // 10 - 1 < 10: petrol to gas follows to 11
    };
    for (const auto& c : cases) {
        Cfg.PG_Pressure = c.PG;
        Cfg.GP_Pressure = c.GP;
        Editor.CFG_Show();
        Host.Sent.clear();
        Move(c.Moved, c.To);
        EXPECT_EQ(Cfg.PG_Pressure, c.Expected_PG) << c.Moved << " to " << c.To;
        EXPECT_EQ(Cfg.GP_Pressure, c.Expected_GP) << c.Moved << " to " << c.To;
        EXPECT_EQ(Controls.Position("UpDown_CFG_PG_Pressure"), c.Expected_PG);
        EXPECT_EQ(Controls.Position("UpDown_CFG_GP_Pressure"), c.Expected_GP);
        EXPECT_EQ(Shown("Edit_CFG_GP_Pressure"), QString::number(c.Expected_GP / 10.0, 'g', 10));
        EXPECT_EQ(Host.Sent, c.Sent) << c.Moved << " to " << c.To;
    }
}

// The switch-over temperatures never meet: the other one steps away by its increment and both are stored.
TEST_F(Editor_Fixture, TheSwitchOverTemperaturesNeverMeet)
{
    Cfg.PG_Temper = 40;
    Cfg.GP_TempVap = 20;
    Editor.CFG_Show();

    Move("UpDown_CFG_PG_Temper", 20);
    EXPECT_EQ(Cfg.PG_Temper, 20);
    EXPECT_EQ(Cfg.GP_TempVap, 15); // stepped down by its increment of 5
    EXPECT_EQ(Shown("Edit_CFG_GP_TempVap"), "15");

    Move("UpDown_CFG_GP_TempVap", 20);
    EXPECT_EQ(Cfg.GP_TempVap, 20);
    EXPECT_EQ(Cfg.PG_Temper, 25); // stepped up by its increment of 5
    EXPECT_EQ(Shown("Edit_CFG_PG_Temper"), "25");
}

// The switch-over speed with the petrol idle option: the idle speed stays 100 below and both go with code 159.
TEST_F(Editor_Fixture, TheSwitchOverSpeedPushesTheIdleSpeedWithTheIdleOption)
{
    Cfg.GP_RPM_Petrol_Idle_ON = true;
    Cfg.GP_RPM_Petrol_Idle = 1500;
    Cfg.PG_RPM = 2500;
    Editor.CFG_Show();
    Host.Sent.clear();

    Move("UpDown_CFG_PG_RPM", 1500);
    EXPECT_EQ(Cfg.PG_RPM, 1500);
    EXPECT_EQ(Cfg.GP_RPM_Petrol_Idle, 1400);
    EXPECT_EQ(Shown("Edit_CFG_GP_RPM_Petrol_Idle"), "1400");
    EXPECT_EQ(Host.Sent, std::vector<int> { 159 });

    // Without the option's box the speed goes alone with its own code.
    Controls.Set_Enabled("CheckBox_CFG_GP_RPM_Petrol_Idle", false);
    Host.Sent.clear();
    Move("UpDown_CFG_PG_RPM", 1600);
    EXPECT_EQ(Host.Sent, std::vector<int> { 67 });
}

// Linked boxes: automatic correction ticks the map saving, whose own rule runs; the automatic filter locks the
// filter's editors, and goes to the controller only while its option is available.
TEST_F(Editor_Fixture, LinkedBoxesRunTheirRules)
{
    Cfg.Save_Map = false;
    Editor.CFG_Show();
    Controls.Set_Checked("CheckBox_CFG_Auto_Corr_Map", true);
    EXPECT_TRUE(Cfg.Auto_Corr_MAP);
    EXPECT_TRUE(Cfg.Save_Map);
    EXPECT_TRUE(Controls.Checked("CheckBox_CFG_Save_Map"));
    EXPECT_EQ(Host.Sent, (std::vector<int> { 82, 92 }));

    Host.Sent.clear();
    Controls.Set_Checked("CheckBox_CFG_RPM_AutoFilter", !Cfg.RPM_AutoFilter);
    EXPECT_EQ(Host.Sent, std::vector<int> { 92 });
    for (const char* name : { "Label_CFG_RPM_Filter", "Edit_CFG_RPM_Filter", "UpDown_CFG_RPM_Filter" })
        EXPECT_EQ(Enabled(name), !Cfg.RPM_AutoFilter) << name;

    Controls.Set_Enabled("Label_CFG_RPM_AutoFilter", false);
    Host.Sent.clear();
    Controls.Set_Checked("CheckBox_CFG_RPM_AutoFilter", !Cfg.RPM_AutoFilter);
    EXPECT_TRUE(Host.Sent.empty());
}

// Nothing reaches the link while changes are held (the fill's flag), whatever the row.
TEST_F(Editor_Fixture, HeldChangesSendNothing)
{
    Editor.CFG_Changes_Enabled = false;
    Move("UpDown_CFG_PG_Time", 40);
    Controls.Set_Checked("CheckBox_CFG_GP_Buzzer", !Cfg.GP_Buzzer);
    Controls.Show_Combo_Text("ComboBox_CFG_RPM_Source", RPM_Source_List(Program_Variant::ViretoGAS).value(2));
    Editor.Member_Changed("ComboBox_CFG_RPM_Source");
    EXPECT_EQ(Cfg.PG_Time, 40); // stored all the same
    EXPECT_TRUE(Host.Sent.empty());
    EXPECT_TRUE(Host.Sent_Direct.empty());
}

// A combo text that is none of its options puts the stored text back, and the stored value is sent again.
TEST_F(Editor_Fixture, AnUnknownComboTextKeepsTheStoredValue)
{
    const QString stored = Cfg.RPM_Source;
    ASSERT_FALSE(stored.isEmpty());
    Controls.Show_Combo_Text("ComboBox_CFG_RPM_Source", QStringLiteral("1:9"));
    Editor.Member_Changed("ComboBox_CFG_RPM_Source");
    EXPECT_EQ(Cfg.RPM_Source, stored);
    EXPECT_EQ(Controls.Combo_Text("ComboBox_CFG_RPM_Source"), stored);
    EXPECT_EQ(Host.Sent_Direct, std::vector<int> { 69 });
    EXPECT_TRUE(Host.Sent.empty());
}

// The petrol injection mode decides which petrol options are offered.
TEST_F(Editor_Fixture, ThePetrolInjectionModeDecidesItsOptions)
{
    const struct {
        const char* Mode;
        bool Filter, Pass, Save_Map, Mazda;
    } cases[] = {
        { "RadioButton_CFG_SequentInjection", true, false, true, true },
        { "RadioButton_CFG_NoSequentInjection", false, true, true, false },
        { "RadioButton_CFG_MonoInjection", false, false, false, false },
    };
    for (const auto& c : cases) {
        for (const char* mode : { "RadioButton_CFG_SequentInjection", "RadioButton_CFG_NoSequentInjection",
                 "RadioButton_CFG_MonoInjection" })
            Controls.Show_Checked(QLatin1String(mode), QLatin1String(mode) == QLatin1String(c.Mode));
        Host.Sent.clear();
        Editor.Petrol_Mode_Rule();
        EXPECT_EQ(Enabled("CheckBox_CFG_Petrol_Filter_ON"), c.Filter) << c.Mode;
        EXPECT_EQ(Enabled("CheckBox_CFG_Petrol_Pass_ON"), c.Pass) << c.Mode;
        EXPECT_EQ(Enabled("CheckBox_CFG_Save_Map"), c.Save_Map) << c.Mode;
        EXPECT_EQ(Enabled("CheckBox_CFG_MAZDA_ON_Inject"), c.Mazda) << c.Mode;
        EXPECT_EQ(Cfg.MonoInject, QLatin1String(c.Mode) == QLatin1String("RadioButton_CFG_MonoInjection"));
        EXPECT_EQ(Cfg.NoSequentInject, QLatin1String(c.Mode) == QLatin1String("RadioButton_CFG_NoSequentInjection"));
        EXPECT_EQ(Host.Sent.front(), 82) << c.Mode;
        EXPECT_TRUE(Editor.CFG_Inject_Mode_Changed);
    }
    // Mono injection saves no map points.
    EXPECT_FALSE(Controls.Checked("CheckBox_CFG_Save_Map"));
    EXPECT_FALSE(Cfg.Save_Map);
}

// Sensors switched off: their influence editors are locked; on again, they follow the capabilities.
TEST_F(Editor_Fixture, SensorsOffLockTheirEditors)
{
    Controls.Set_Checked("CheckBox_CFG_Sensor_OFF", true);
    EXPECT_TRUE(Cfg.Sensor_OFF);
    for (const char* name : { "Edit_CFG_Influence_TempGas", "UpDown_CFG_PG_Temper", "UpDown_CFG_GP_TempVap",
             "UpDown_CFG_Infl_CollPress_S0", "UpDown_CFG_Infl_CollPress_B3", "CheckBox_CFG_Inject_Auto" })
        EXPECT_FALSE(Enabled(name)) << name;

    Host.Missing = { QStringLiteral("Inject_Auto") };
    Controls.Set_Checked("CheckBox_CFG_Sensor_OFF", false);
    for (const char* name : { "Edit_CFG_Influence_TempGas", "UpDown_CFG_PG_Temper", "UpDown_CFG_GP_TempVap",
             "UpDown_CFG_Infl_CollPress_S0", "UpDown_CFG_Infl_CollPress_B3" })
        EXPECT_TRUE(Enabled(name)) << name;
    EXPECT_FALSE(Enabled("CheckBox_CFG_Inject_Auto"));
}

// The switch-panel copy: a green LED lights from its threshold on (below it when inverted); red while the input
// is below every threshold (above every one when inverted). Only while the controller works on gas.
TEST_F(Editor_Fixture, TheLevelLEDsFollowTheInputAndTheThresholds)
{
    const int thresholds[] = { 200, 400, 600, 800, 1000 };
    for (int n = 0; n < 5; ++n)
        Controls.Set_Position(QStringLiteral("TrackBar_CFG_Level%1").arg(n + 1), thresholds[n]);
    const struct {
        int Input;
        bool Invert;
        std::array<bool, 7> Lit; // red, green 1..5, yellow
    } cases[] = {
        { 500, false, { false, true, true, false, false, false, false } },
        { 100, false, { true, false, false, false, false, false, false } },
        { 1000, false, { false, true, true, true, true, true, false } },
        { 500, true, { false, false, false, true, true, true, false } },
        { 1023, true, { true, false, false, false, false, false, false } },
    };
    Host.State = 4;
    for (const auto& c : cases) {
        Host.Input = c.Input;
        Controls.Show_Checked("CheckBox_CFG_Level_Invert", c.Invert);
        Window.LEDs.clear();
        Editor.CFG_Show_Level_LEDs();
        ASSERT_EQ(Window.LEDs.size(), 1u);
        EXPECT_EQ(Window.LEDs.front(), c.Lit) << c.Input << (c.Invert ? " inverted" : "");
    }
    Host.State = 1;
    Window.LEDs.clear();
    Editor.CFG_Show_Level_LEDs();
    EXPECT_TRUE(Window.LEDs.empty());
}

// A value outside its editor's range stays in memory as read and is marked as such (its edit, the value held, the
// range) while its editor is enabled; the mark goes when the fitter moves the editor, which stores a value within.
TEST_F(Editor_Fixture, AValueOutsideItsEditorsRangeIsMarkedUntilTheFitterChangesIt)
{
    const Member_Descriptor* rpm = Find_Member(QStringLiteral("PG_RPM"));
    const Member_Descriptor* delay = Find_Member(QStringLiteral("PG_Delay"));
    ASSERT_TRUE(rpm && delay && rpm->Has_Range() && delay->Has_Range());
    Cfg.PG_RPM = rpm->Max + 500;
    Cfg.PG_Delay = delay->Min - 1;
    Editor.CFG_Show();
    EXPECT_EQ(Cfg.PG_RPM, rpm->Max + 500);
    EXPECT_EQ(Cfg.PG_Delay, delay->Min - 1);
    const auto outside = [&] {
        QStringList list;
        for (const CFG_Range_Mark& mark : Editor.CFG_Out_Of_Range_Marks())
            if (mark.Outside)
                list << QStringLiteral("%1 %2 %3 %4..%5")
                            .arg(mark.Control, mark.Key)
                            .arg(mark.Held)
                            .arg(mark.Minimum)
                            .arg(mark.Maximum);
        list.sort();
        return list.join(QStringLiteral("; ")).toStdString();
    };
    EXPECT_EQ(outside(),
        QStringLiteral("Edit_CFG_PG_Delay PG_Delay %1 %2..%3; Edit_CFG_PG_RPM PG_RPM %4 %5..%6")
            .arg(delay->Min - 1)
            .arg(delay->Min)
            .arg(delay->Max)
            .arg(rpm->Max + 500)
            .arg(rpm->Min)
            .arg(rpm->Max)
            .toStdString());
    // Every other editor that shows its member as a number is listed unmarked.
    EXPECT_GT(Editor.CFG_Out_Of_Range_Marks().size(), 20U);
    Controls.Set_Enabled(QStringLiteral("UpDown_CFG_PG_Delay"), false);
    EXPECT_EQ(outside(),
        QStringLiteral("Edit_CFG_PG_RPM PG_RPM %1 %2..%3")
            .arg(rpm->Max + 500)
            .arg(rpm->Min)
            .arg(rpm->Max)
            .toStdString());
    Move("UpDown_CFG_PG_RPM", rpm->Max);
    EXPECT_EQ(Cfg.PG_RPM, rpm->Max);
    EXPECT_EQ(outside(), "");
}
