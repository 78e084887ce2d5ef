#pragma once
#include "config/cfg_page_host.h"
#include "config/configuration.h"
#include <QString>
#include <array>
#include <functional>
#include <initializer_list>
#include <vector>

struct CFG_Editor_Row;

// Rules of the Configuration page's editors that need no widget. The page answers two questions about its
// controls (by objectName); the rules decide what the editors show.
struct CFG_Control_States {
    std::function<bool(const QString&)> Enabled; // the control's own enabled state (false when there is none)
    std::function<bool(const QString&)> Checked; // a box or button ticked
};

struct CFG_Control_Mark {
    QString Control;
    bool Marked = false;
};

// Which editors show that their value is away from the factory value (Marking_Reference): every control the page
// colours, in the page's order, with its mark. A value counts only while its editor is available (its own control,
// or the one named for it, enabled) and, for a value that an option box switches on, while that box is ticked.
std::vector<CFG_Control_Mark> CFG_Non_Default_Marks(
    const Configuration_Class& cfg, const Default_Conditions& conditions, const CFG_Control_States& states);

// An editor whose member holds a value outside the editor's range: kept as read (from a file or the controller), the
// editor showing the nearest end. Its edit is marked apart from the non-default marking.
struct CFG_Range_Mark {
    QString Control; // the edit that shows the value
    QString Key; // the member's car-file key
    bool Outside = false;
    int Held = 0;
    int Minimum = 0;
    int Maximum = 0;
};

// Before a fill while a controller is connected: the options its firmware cannot hold (their editors disabled) are
// switched off, so that what the page shows and sends is what the controller has. The gas type falls back to LPG.
void CFG_Drop_Unavailable_Options(Configuration_Class& cfg, const CFG_Control_States& states);

// The page's controls as the editor rules reach them, by objectName: up-downs and track bars (a position), boxes
// and radio buttons, edits and labels (a text), combo boxes, and any control's enabled and shown state. Only
// Set_Checked runs the control's own rule, as the fitter's click does; everything else shows a value quietly (a
// track bar's rule waits while the editor fills the page).
class CFG_Editor_Controls
{
public:
    virtual ~CFG_Editor_Controls() = default;
    virtual bool Exists(const QString& name) const = 0;
    // The control's own enabled state (the page as a whole may be disabled); false when there is none.
    virtual bool Enabled(const QString& name) const = 0;
    virtual void Set_Enabled(const QString& name, bool on) = 0;
    virtual void Set_Visible(const QString& name, bool on) = 0;
    virtual bool Checked(const QString& name) const = 0;
    virtual void Set_Checked(const QString& name, bool on) = 0;
    virtual void Show_Checked(const QString& name, bool on) = 0;
    // Up-downs and track bars.
    virtual int Position(const QString& name) const = 0;
    virtual void Set_Position(const QString& name, int position) = 0;
    virtual int Increment(const QString& name) const = 0;
    virtual void Set_Increment(const QString& name, int increment) = 0;
    virtual int Maximum(const QString& name) const = 0;
    virtual int Minimum(const QString& name) const = 0;
    virtual void Set_Range(const QString& name, int minimum, int maximum) = 0;
    virtual void Set_Minimum(const QString& name, int minimum) = 0;
    // True while the up-down's change runs for a typed value (which may jump over other editors' positions).
    virtual bool Typed(const QString& name) const = 0;
    // Edits, labels and buttons.
    virtual QString Text(const QString& name) const = 0;
    virtual void Set_Text(const QString& name, const QString& text) = 0;
    virtual void Set_Hint(const QString& name, const QString& text) = 0;
    // Combo boxes: the text shown, the index chosen and the values of the items.
    virtual QString Combo_Text(const QString& name) const = 0;
    virtual void Show_Combo_Text(const QString& name, const QString& text) = 0;
    virtual int Combo_Index(const QString& name) const = 0;
    virtual std::vector<int> Combo_Values(const QString& name) const = 0;
    // The item of a value; a value that is no item's leaves none chosen and says "Error".
    virtual void Show_Combo_Value(const QString& name, int value) = 0;
};

// What the rules leave to the window: colours, pictures, the help line and the car and owner data.
class CFG_Editor_Window
{
public:
    virtual ~CFG_Editor_Window() = default;
    // Colours the editors whose value is away from the factory value.
    virtual void CFG_Mark_Non_Defaults() = 0;
    virtual void CFG_Draw_Polarity(bool plus) = 0;
    // Lights the given LEDs of the switch-panel copy (red, green 1 to 5, yellow) and darkens the others.
    virtual void CFG_Set_Level_LEDs(const std::array<bool, 7>& lit) = 0;
    virtual void CFG_Show_Help(const QString& text) = 0;
    virtual void Show_Client_Data() = 0;
    // The level group changed what it shows: it takes the size of that.
    virtual void Fit_Level_Group() = 0;
};

// The rules of the Configuration page's editors over the member table, without a window: a fitter's change of an
// editor stores its member, runs the linked rules and sends the member's code; the fill shows what is in memory;
// the enabling follows the options, the firmware's capabilities and the petrol injection mode; the influence and
// level groups have rules of their own. The page wires its controls to it.
class CFG_Page_Editor
{
public:
    CFG_Page_Editor(Program_Variant program, CFG_Editor_Controls& controls, CFG_Editor_Window& window);

    // The configuration edited and what the rules need of the program; nothing runs without a configuration.
    void Attach(Configuration_Class* configuration, CFG_Page_Host* host);

    // False while a fill writes the editors: nothing goes to the link then.
    bool CFG_Changes_Enabled = true;
    // The petrol injection mode was changed by the fitter since the flag was cleared.
    bool CFG_Inject_Mode_Changed = false;
    // The fill writes the editors (track bars and the petrol mode wait).
    bool Is_Filling() const { return Filling; }
    // The program, not the fitter, changes editors (the firmware's capabilities switch options off): what it
    // changes is no edit of the fitter's waiting to be sent or saved.
    bool Program_Changing() const { return Program_Changes > 0; }
    CFG_Control_States Control_States() const;
    // Every up-down editor that shows its member as a number, in the page's order, with whether the member holds a
    // value outside the editor's range (only while the editor is enabled).
    std::vector<CFG_Range_Mark> CFG_Out_Of_Range_Marks() const;

    // ---- the RPM signal's prescaler and threshold set by a tool beside the page (the RPM window, the scaler, the
    // installation check): the configuration takes the value and the page shows it; sending it is the caller's.
    void Set_RPM_Source(const QString& ratio);
    void Set_RPM_Sensitiv(int hundredths);

    // ---- fill: every editor shows what the configuration holds
    void CFG_Show();
    void CFG_Show_Influences();
    void CFG_Show_Level_Sensor();
    void CFG_Show_Service_Timer();
    void CFG_Show_Yellow_Wire();

    // ---- the change-handler family
    // Runs the change rule of an editor as the fitter's change would.
    void Member_Changed(const QString& editor);
    void Run_Row(const CFG_Editor_Row& row);
    // An up-down stepped by the fitter (its direction decides some increments).
    void Stepped(const CFG_Editor_Row& row, bool up);
    // The text the value edit beside an up-down shows for a position; empty when no rule gives one (the edit
    // then stays read-only).
    QString Up_Down_Text(const QString& up_down, int position) const;
    // A member's value as its edit shows it (value / divisor).
    static QString Scaled_Text_Of(int value, int divisor);
    // The members of the switch-over and pressure-sensor rows read their up-down themselves, so that a value set by
    // moving the up-down takes effect as the fitter's change would.
    void CFG_PG_Pressure_Changed() { Member_Changed(QStringLiteral("UpDown_CFG_PG_Pressure")); }
    void CFG_GP_Pressure_Changed() { Member_Changed(QStringLiteral("UpDown_CFG_GP_Pressure")); }
    void CFG_PG_Time_Changed() { Member_Changed(QStringLiteral("UpDown_CFG_PG_Time")); }
    void CFG_GP_Time_Changed() { Member_Changed(QStringLiteral("UpDown_CFG_GP_Time")); }
    void CFG_Pressure_1_Bar_Changed() { Member_Changed(QStringLiteral("UpDown_CFG_Pressure_1_Bar")); }
    void CFG_Select_MAP_Sensor(const QString& name);
    void CFG_Set_Cylinder_Count(int n);
    void CFG_Apply_Cylinder_Count();
    void CFG_Apply_Injector_Type();
    void CFG_Enable_Sensor_Editors(bool e);
    void Polarity_Clicked(bool plus);
    void Petrol_Mode_Rule();
    // Switch-over speed and idle speed stored together (159 with the idle option, else 67).
    void CFG_PG_RPM_Idle_Changed();
    void CFG_BO_Gas_Period_Update();

    // ---- enable routines: the controls of an option follow its state or the capability
    void CFG_Enable_Inject_Corr(bool e);
    void CFG_Enable_GP_RPM_Switch(bool e);
    void CFG_Enable_GP_RPM_Editors(bool e);
    void CFG_Enable_GP_RPM_Petrol_Idle(bool e);
    void CFG_Enable_GP_Cut_Off_Time(bool e);
    void CFG_Enable_Enrichment_Petrol(bool e);
    void CFG_Enable_Service_Timer(bool e);
    void CFG_Enable_GP_Pressure_High(bool e);
    void CFG_Enable_Blow_Off(bool e);
    void CFG_Enable_Preheating(bool e);
    void CFG_Enable_Petrol_Filter(bool e);
    void CFG_Enable_Petrol_Pass(bool e);
    void CFG_Enable_RPM_Sensitivity_Group(bool e);
    void CFG_Show_YW_Editors(bool show);
    // The capability set-up: an enable routine by its name.
    void CFG_Run_Enable_Routine(const QString& name, bool on);

    // ---- yellow wire, service timer and the gas-accident counter
    QString CFG_Yellow_Wire_Hint();
    void CFG_Yellow_Wire_Changed();
    void CFG_Show_ST_Mileage();
    void CFG_Service_Timer_Message();
    void Button_CFG_ST_SetClick();
    void Button_CFG_ST_ClrClick();
    void Button_CFG_ST_RefreshClick();
    void Button_CFG_GAS_Accident_CurrentClick();

    // ---- influence table: Clear, Default or Set all for the options list's entry
    void Influence_Button_Run(Influence_Button button, int options_entry, int value);

    // ---- gas-level sensor group
    void CFG_Apply_Level_Type(const QString& name);
    void CFG_Show_Level_Soft_Panel(bool s);
    // The LEDs from the current input and the thresholds; only while working on gas.
    void CFG_Show_Level_LEDs();
    bool Level_Software() const;
    void UpDown_CFG_Level_EtalonClick();
    void Button_CFG_LevelSensor_SetClick();
    void Button_CFG_LevelSensor_ClrClick();

private:
    // An up-down of the page by its name, used as the control itself.
    class Up_Down_Ref
    {
    public:
        Up_Down_Ref(CFG_Editor_Controls& controls, QString name)
            : Controls(&controls)
            , Name(std::move(name))
        {
        }
        Up_Down_Ref* operator->() { return this; }
        const Up_Down_Ref* operator->() const { return this; }
        explicit operator bool() const { return Controls->Exists(Name); }
        int Position() const { return Controls->Position(Name); }
        void Set_Position(int position) const { Controls->Set_Position(Name, position); }
        int Increment() const { return Controls->Increment(Name); }
        void Set_Increment(int increment) const { Controls->Set_Increment(Name, increment); }
        int Maximum() const { return Controls->Maximum(Name); }
        void Set_Range(int minimum, int maximum) const { Controls->Set_Range(Name, minimum, maximum); }
        void Set_Minimum(int minimum) const { Controls->Set_Minimum(Name, minimum); }
        void Set_Enabled(bool on) const { Controls->Set_Enabled(Name, on); }
        bool Typed() const { return Controls->Typed(Name); }

    private:
        CFG_Editor_Controls* Controls;
        QString Name;
    };
    Up_Down_Ref Up_Down(const QString& name) const { return Up_Down_Ref(Controls, name); }
    void Set_Edit(const QString& name, const QString& text) { Controls.Set_Text(name, text); }
    void Set_Enabled(const QString& name, bool on) { Controls.Set_Enabled(name, on); }
    void Set_Visible(const QString& name, bool on) { Controls.Set_Visible(name, on); }
    void Set_Checked(const QString& name, bool on) { Controls.Set_Checked(name, on); }
    bool Checked(const QString& name) const { return Controls.Checked(name); }
    bool Own_Enabled(const QString& name) const { return Controls.Enabled(name); }
    void Set_Enabled_All(std::initializer_list<const char*> names, bool on);
    void Enable_By_Capability(const QString& capability, std::initializer_list<const char*> names);
    void Send(int code);
    void Set_And_Run(const char* up_down, int position);

    bool Run_Special(const CFG_Editor_Row& row);
    bool Run_Extended_Special(const CFG_Editor_Row& row);
    void Run_Extended_Rule(const CFG_Editor_Row& row, int& code);
    void Apply_Push(const CFG_Editor_Row& row);
    void Fill_Row(const CFG_Editor_Row& row);
    void Show_Row_Value(const CFG_Editor_Row& row, int value);
    // False when the identified controller lacks the capability that decides the row's value.
    bool Held_By_Controller(const CFG_Editor_Row& row) const;
    QString Row_Text(const CFG_Editor_Row& row, int value) const;
    static QString Level_Etalon_Text(int position);
    void CFG_Show_MAP_Type();
    void CFG_Enable_Petrol_Filter_Editors(bool e);
    void CFG_Set_All_Infl_CollPress(int value);
    void CFG_Show_Enabling();
    void Show_Extended_Fill();
    void Edit_RPM_Collector_Bands();
    // The limiter runs on `limited`: the configuration after a change of the fitter's, a copy while only showing.
    void Apply_Basic_Limit(Basic_Influence factor, Configuration_Class& limited);
    void Apply_Group_Limit(Influence_Group group, Configuration_Class& limited);
    void Apply_Fill_Limits();
    void RPM_CollPress_Rule(int index, int depth);
    void Level_Type_Rule(const QString& text);

    Program_Variant Shown_By;
    CFG_Editor_Controls& Controls;
    CFG_Editor_Window& Window;
    Configuration_Class* Config = nullptr;
    CFG_Page_Host* Host = nullptr;
    int Program_Changes = 0;
    bool Filling = false; // the fill writes the editors
    bool Last_Step_Up = true; // direction of the last step of an up-down
};
