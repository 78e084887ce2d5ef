#pragma once
#include "config/cfg_page_editor.h"
#include "config/cfg_page_rules.h"
#include "config/forms/car_file_operations.h"
#include "config/forms/cfg_client_panel.h"
#include "config/forms/cfg_page_layout.h"
#include "config/forms/configuration_page_services.h"
#include "config/level_display.h"
#include "platform/forms/cfg_up_down.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>
#include <array>
#include <initializer_list>
#include <memory>
#include <vector>

class Configuration_Class;
struct CFG_Editor_Row;

// The Configuration page (TabSheet_Configuration) of the main window: the options list that switches the groups,
// the help line, the editors of every configuration member, the car and owner data and the transfer and file
// buttons. Every control carries its name as objectName; Control() finds it.
class Configuration_Page : public QWidget
{
    Q_OBJECT
public:
    // The program showing the page decides its option lists (the RPM ratios) and its defaults.
    explicit Configuration_Page(Program_Variant program, QWidget* parent = nullptr);
    ~Configuration_Page() override;

    // The configuration the page edits and what it needs of the program; until attached the page shows and
    // edits nothing.
    void Attach(Configuration_Class& configuration, Configuration_Page_Services& services);
    // The same, the page keeping the services.
    void Attach(Configuration_Class& configuration, std::unique_ptr<Configuration_Page_Services> services);
    void Attach_Car_Files(Car_File_Operations* car_files)
    {
        Car_Files = car_files;
        Client_Panel->Attach_Car_Files(car_files);
    }
    void Attach_Car_Files(std::unique_ptr<Car_File_Operations> car_files)
    {
        Owned_Car_Files = std::move(car_files);
        Attach_Car_Files(Owned_Car_Files.get());
    }

    QPushButton* Button_CFG_Receiv;
    QPushButton* Button_CFG_Transmitt;
    QPushButton* Button_CFG_Save;
    QPushButton* Button_CFG_Load;
    QPushButton* Button_CFG_Default;
    QPushButton* Button_CFG_User_Password;
    QFrame* Panel_CFG_Options_List;
    QFrame* Panel_CFG_Options;
    QFrame* Panel_CFG_Options_Help;
    QLabel* Label_CFG_Help;
    QLabel* Label_Car_File;

    // A control of the page by its name; nullptr when there is none.
    QWidget* Control(const QString& name) const { return Layout.Control(name); }
    template <class T> T* Control_As(const QString& name) const { return qobject_cast<T*>(Control(name)); }
    QStringList Control_Names() const { return Layout.All_Controls().keys(); }
    Program_Variant Program() const { return Shown_By; }

    // ---- language
    // Captions and hints from the language texts, then the options list rebuilt in the order the last
    // capability set-up chose.
    void Apply_Language();

    // ---- options list and help line
    void CFG_Options_List_Basic();
    void CFG_Options_List_Extended();
    void CFG_Build_Options_List();
    void CFG_Select_Option(int n);
    void CFG_Option_Key(char c);
    const CFG_Options_List_State& Options_List() const { return Options; }
    void CFG_Show_Help(const QString& text);
    void CFG_Hover_Label(QLabel* label);
    void CFG_Unhighlight_Labels();
    void CFG_Color_Labels();
    // Up and Down arrow keys step the up-down by one position; true when the key was one of them.
    static bool Step_UpDown_By_Key(int key, CFG_Up_Down* up_down);
    // Up and Down keys of the main window: the previous or next entry of the options list.
    void Select_Options_Step(int step) { CFG_Option_Key(step < 0 ? 'U' : 'D'); }

    // ---- fill and marking
    void CFG_Show();
    void CFG_Mark_Non_Defaults();
    bool CFG_Changes_Enabled = true;

    // ---- change handlers
    // Runs the change-handler member of an editor (an up-down, check box, radio button, combo box or an
    // associated edit), as the fitter's change would.
    void Member_Changed(const QString& editor);
    void CFG_PG_Pressure_Changed();
    void CFG_GP_Pressure_Changed();
    void CFG_PG_Time_Changed();
    void CFG_GP_Time_Changed();
    void CFG_Pressure_1_Bar_Changed();
    void CFG_Select_MAP_Sensor(const QString& name);
    void CFG_Show_MAP_Type();
    void CFG_Set_Cylinder_Count(int n);
    void CFG_Apply_Cylinder_Count();
    void CFG_Apply_Injector_Type();
    void CFG_Enable_Sensor_Editors(bool e);
    void CFG_Show_Inject_Picture(int index);
    void CFG_Hide_Inject_Picture();
    void CFG_Draw_Polarity(bool plus);
    bool CFG_Inject_Mode_Changed = false;

    // ---- buttons
    // Asks first, naming what the defaults replace; Yes restores them.
    void Button_CFG_DefaultClick();
    // The configuration's defaults (and the map's with the configuration's calibration part) without a question.
    void CFG_Restore_Defaults();
    void Button_CFG_ReceivClick();
    void Button_CFG_TransmittClick();
    void CFG_Transmit();
    // The car and owner data with the car-file buttons.
    CFG_Client_Panel& Client() { return *Client_Panel; }

    // ---- extended parameters
    // Enable routines: the controls of an option follow its state or the capability.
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
    void CFG_Show_YW_Editors(bool show);
    // Switch-over speed and idle speed stored together (159 with the idle option, else 67).
    void CFG_PG_RPM_Idle_Changed();
    void CFG_BO_Gas_Period_Update();
    void CFG_Show_Yellow_Wire();
    void CFG_Yellow_Wire_Changed();
    QString CFG_Yellow_Wire_Hint();
    void CFG_Show_Service_Timer();
    void CFG_Show_ST_Mileage();
    void CFG_Service_Timer_Message();
    void Button_CFG_ST_SetClick();
    void Button_CFG_ST_ClrClick();
    void Button_CFG_ST_RefreshClick();
    void Button_CFG_GAS_Accident_CurrentClick();
    // The capability set-up: an enable routine by its name, and the yellow-wire functions the firmware has.
    void CFG_Run_Enable_Routine(const QString& name, bool on);
    void CFG_Fill_Yellow_Wire_List(const std::vector<int>& modes);

    // ---- influence and support table
    // Supports, factors and the factor limits as the configuration holds them.
    void CFG_Show_Influences();
    void Button_CFG_Infl_ClearClick();
    void Button_CFG_Infl_DefaultClick();
    void Button_CFG_Infl_CollPress_SetClick();

    // ---- gas-level sensor group (configuration_page_level.cpp)
    void CFG_Apply_Level_Type(const QString& name);
    void CFG_Show_Level_Sensor();
    void CFG_Show_Level_Soft_Panel(bool s);
    // The LEDs from the current input and the thresholds of the scroll bars; only while working on gas.
    void CFG_Show_Level_LEDs();
    // Lights the given LEDs of the switch-panel copy (red, green 1 to 5, yellow) and darkens the others.
    void CFG_Set_Level_LEDs(const std::array<bool, 7>& lit);
    // LED index 0 red, 1..5 green 1..5, 6 yellow; nothing is drawn when it already shows the colour.
    void CFG_Paint_Level_LED(QLabel* image, const QColor& colour, int index);
    void CFG_Draw_Level_Marker(int value, int maximum);
    // The level display of a current-data reply.
    void CFG_Show_Level_Live(const Level_Display& display);
    void UpDown_CFG_Level_EtalonClick();
    void Button_CFG_LevelSensor_SetClick();
    void Button_CFG_LevelSensor_ClrClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Connect_Handlers();
    void Show_Group(int n, bool show);
    QString Hint_Of(QWidget* w) const;
    void Run_Row(const CFG_Editor_Row& row);
    void Fill_Row(const CFG_Editor_Row& row);
    void Show_Row_Value(const CFG_Editor_Row& row, int value);
    // The text a row's edit shows for a value.
    QString Row_Text(const CFG_Editor_Row& row, int value) const;
    // The text the value edit beside an up-down shows for a position; empty when the page has no rule for it (the
    // edit then stays read-only).
    QString Up_Down_Text(const QString& up_down, int position) const;
    static QString Level_Etalon_Text(int position);
    // Value edits paired with an up-down take typed numbers.
    void Associate_Value_Edits();
    void Apply_Push(const CFG_Editor_Row& row);
    void Send(int code);
    void Set_Edit(const QString& name, const QString& text);
    void Set_Enabled(const QString& name, bool on);
    void Set_Checked(const QString& name, bool on);
    bool Own_Enabled(const QString& name) const;
    bool Checked(const QString& name) const;
    CFG_Up_Down* Up_Down(const QString& name) const { return Control_As<CFG_Up_Down>(name); }
    void Mark(QWidget* w, bool marked);
    // The page's controls as the window-free editor rules ask about them.
    CFG_Control_States Control_States() const;
    void Petrol_Mode_Rule();
    void Set_And_Run(const char* up_down, int position);
    void Enable_By_Capability(const QString& capability, std::initializer_list<const char*> names);
    void CFG_Enable_Petrol_Filter(bool e);
    void CFG_Enable_Petrol_Filter_Editors(bool e);
    void CFG_Enable_Petrol_Pass(bool e);
    void CFG_Enable_RPM_Sensitivity_Group(bool e);
    void CFG_Set_All_Infl_CollPress(int value);
    void CFG_Show_Enabling();
    bool Run_Special(const CFG_Editor_Row& row);
    void Edit_RPM_Collector_Bands();
    void Fill_Yellow_Wire_Items();
    void Polarity_Clicked(bool plus);
    void Gas_Type_Rule(bool lpg);
    void Show_PWM();
    // Extended parameters and the influence table.
    void Connect_Extended_Handlers();
    bool Hover_Extended(QWidget* w);
    bool Run_Extended_Special(const CFG_Editor_Row& row);
    void Run_Extended_Rule(const CFG_Editor_Row& row, int& code);
    void Show_Extended_Fill();
    void Apply_Basic_Limit(Basic_Influence factor);
    void Apply_Group_Limit(Influence_Group group);
    void Apply_Fill_Limits();
    void RPM_CollPress_Rule(int index, int depth);
    void Influence_Button_Run(Influence_Button button, int value);
    void Set_Enabled_All(std::initializer_list<const char*> names, bool on);
    static QString Scaled_Text_Of(int value, int divisor);

    // Until attached: no controller, nothing available, the program's own defaults.
    class Idle_Page_Services : public Configuration_Page_Services
    {
    public:
        explicit Idle_Page_Services(Program_Variant program)
            : Program(program)
        {
        }
        bool Connected() const override { return false; }
        int Firmware_Version() const override { return 0; }
        bool KR_Model() const override { return false; }
        bool Service_Mode() const override { return false; }
        bool Power_Input() const override { return false; }
        Default_Conditions Defaults() const override { return Default_Conditions(Program); }
        bool Capability(const QString&) const override { return false; }

    private:
        Program_Variant Program;
    };

    Program_Variant Shown_By;
    Configuration_Class* Config = nullptr;
    Configuration_Page_Services* Services = nullptr;
    Idle_Page_Services Idle_Services;
    CFG_Page_Layout Layout;
    std::unique_ptr<Configuration_Page_Services> Owned_Services;
    std::unique_ptr<Car_File_Operations> Owned_Car_Files;
    Car_File_Operations* Car_Files = nullptr;
    CFG_Client_Panel* Client_Panel = nullptr; // a child of the page
    CFG_Options_List_State Options;
    bool Extended_Order_Chosen = true;
    int Current_Shown = 0; // the entry whose group is shown
    bool Filling = false; // the page fill writes the editors
    bool Last_Step_Up = true; // direction of the last step of an up-down
    int Cylinder_Panels_Built = 0;
    std::vector<int> Yellow_Wire_Modes { 1, 2, 4 }; // without a controller every function is offered

    // ---- gas-level sensor group
    void Connect_Level_Handlers();
    void Level_Type_Rule(const QString& text);
    bool Level_Software() const;
    std::array<QColor, 7> Level_LED_Colours; // what each LED shows
};
