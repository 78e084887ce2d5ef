#pragma once
#include "calibration/forms/trend_images.h"
#include "calibration/injector_size_bar.h"
#include "link/link_view.h"
#include "link/status_ring.h"
#include "zendar/zendar_map_arrows.h"
#include "zendar/zendar_port_watch.h"
#include "zendar/zendar_quick_setup.h"
#include "zendar/zendar_state.h"
#include <QMainWindow>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>

class Program_Context;
class Zendar_Dial;
class Zendar_Trend;
class Zendar_Pult;
class Zendar_Diagram;
class Zendar_Wait_Spinner;
class Zendar_Status_Panel;
class Zendar_Link_Host;
class Zendar_Check_Window_Host;
struct Zendar_Windows;
class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;

// The main window of Zendar: the live data as dials and a lambda trend, the switch panel, the quick-setup box,
// the buttons that open the other windows, the check script's message area, the injector panels and the status
// bar. Its layout follows the window's size from 780 x 520 up to a full screen.
class TForm_Zendar : public QMainWindow, public Status_Display, public Status_Timer, public Link_View
{
public:
    // The shared state belongs to the program block; the window reads and sets it.
    TForm_Zendar(
        Program_Context& context, Zendar_Constant& constant, Zendar_Variable& variable, QWidget* parent = nullptr);
    ~TForm_Zendar() override;

    Program_Context& Context;
    Zendar_Windows* Windows = nullptr;
    Zendar_Link_Host* Link_Host = nullptr;
    Zendar_Constant& Constant;
    Zendar_Variable& Variable;

    QWidget* Panel_Zendar;
    QWidget* Panel_Display;
    Zendar_Dial* Image_RPM;
    Zendar_Dial* Image_PressVap;
    Zendar_Dial* Image_PressColl;
    Zendar_Dial* Image_PressDiff;
    Zendar_Dial* Image_TempVap;
    Zendar_Dial* Image_TempGas;
    Zendar_Dial* Image_Power;
    QLabel* Label_RPM;
    QLabel* Label_PressVap;
    QLabel* Label_PressColl;
    QLabel* Label_PressDiff;
    QLabel* Label_TempVap;
    QLabel* Label_TempGas;
    QLabel* Label_Power;
    QLabel* Label_Lambda;
    QLabel* Label_RPM_Dig;
    QLabel* Label_PressVap_Dig;
    QLabel* Label_PressColl_Dig;
    QLabel* Label_PressDiff_Dig;
    QLabel* Label_TempVap_Dig;
    QLabel* Label_TempGas_Dig;
    QLabel* Label_Power_Dig;
    QLabel* Label_lambda_Dig;
    Zendar_Trend* Image_Lambda;

    QWidget* Panel_Start;
    QPushButton* Label_Btn_Start;
    Zendar_Wait_Spinner* Image_Wait_Time;
    QLabel* Label_MSG;
    QProgressBar* Gauge_ACB_Process;
    QWidget* Panel_Msg_Data;
    QLabel* Panel_Msg_Data1;
    QLabel* Panel_Msg_Data2;
    QWidget* Panel_Btn_Ignore;
    QPushButton* Label_Btn_Ignore;
    QWidget* Panel_Diagram;
    QLabel* Label_Diagram;
    Zendar_Diagram* Image_Diagram;
    QLabel* Label_D_Offset;
    QLabel* Panel_D_Offset;
    QLabel* Label_D_Angl;
    QLabel* Panel_D_Angl;
    // Left and right arrow of each: a hold moves the map, the release sends it.
    QWidget* UpDown_D_Offset;
    QWidget* UpDown_D_Angl;
    QPushButton* Label_Btn_CLB_Default;
    QWidget* Panel_Config;
    QLabel* Label_Config;
    QLabel* Label_Inject_Type;
    QComboBox* ComboBox_Inject_Type;
    QLabel* Label_Inject_Num;
    QSpinBox* UpDown_Inject_Num;
    QLabel* Label_Level_Type;
    QComboBox* ComboBox_Level_Type;
    QCheckBox* Image_CheckBox_Virtual_RPM_Check;
    QLabel* Label_Virtual_RPM;
    QCheckBox* Image_CheckBox_GasType_CNG_Check;
    QLabel* Label_GasType_CNG;
    QLabel* Label_ACB_Script_Mode;
    QComboBox* ComboBox_ACB_Script;
    QWidget* Panel_Button;
    QPushButton* Label_Btn_About;
    QPushButton* Label_Btn_Scheme;
    QPushButton* Label_Btn_Setting;
    QPushButton* Label_Btn_Loader;
    QPushButton* Label_Btn_Injection;
    QPushButton* Label_Btn_OSC;
    QPushButton* Label_Btn_Errors;
    QPushButton* Label_Btn_Password;
    QWidget* Panel_Control;
    Zendar_Pult* Panel_Pult;
    QLabel* Label_Pult_Vireto;
    QPushButton* Label_Btn_Pult_Gas;
    QPushButton* Label_Btn_Pult_Petrol;
    QWidget* Panel_Petrol;
    QWidget* Panel_Gas;
    QLabel* Label_Petrol;
    QLabel* Label_Gas;
    std::array<QLabel*, 8> Panel_Petrol_Time {};
    std::array<QLabel*, 8> Panel_Gas_Time {};
    std::array<QPushButton*, 8> Button_Gas_Inject {};
    QPushButton* Button_Gas_Inject_All;
    QLabel* Label_GEN_Jets;
    QWidget* Panel_GEN_Jets;
    QLabel* Image_GEN_Jets;

    QPushButton* Button_Select_ComPort;
    Zendar_Status_Panel* Panel_ProtokolStatus;
    Zendar_Status_Panel* Panel_PortStatus;
    Zendar_Status_Panel* Panel_ConnectStatus;
    Zendar_Status_Panel* Panel_ConnectStatus_PerCent;
    Zendar_Status_Panel* Panel_ProgramVersion;
    Zendar_Status_Panel* Panel_ProgramDate;
    Zendar_Status_Panel* Panel_WorkGasStatus;
    Zendar_Status_Panel* Panel_WorkPetrolStatus;
    Zendar_Status_Panel* Panel_ErrorStatus;
    QProgressBar* Gauge_Transmit;
    Zendar_Status_Panel* Panel_ModeStatus;
    // The presses the mouse table answers go through the window's filter.
    void Watch_Mouse_Table();

    QTimer Timer_Error;
    QTimer Timer_Pult;
    // A port that failed in use and does not come back is reported blocked, and free again when it does.
    Zendar_Port_Watch Port_Watch;

    // The installation check on this window.
    std::unique_ptr<Zendar_Check_Window_Host> Check;
    // Start and key S ask first; Yes starts, or stops a running check at once.
    void Ask_Start_Stop_Check_Script();
    void Start_Stop_Check_Script();
    bool Check_Running() const;

    // Runs once after every window exists: the icon rule, the port supervision and the updater.
    void Post_Start_Step();
    void Show_Placed();
    // The exit steps (destroy handler and F10 share them; they run once).
    void Zendar_Exit();

    // Link unit
    void Zendar_Set_Connected();
    void Zendar_Set_Disconnected();
    // Displays
    // The dials, values and injector times of the live state; blank while it is cleared.
    void Zendar_Show_Live_Data();
    // A current-data reply was decoded: the lambda trend takes its sample.
    void Zendar_Take_Live_Sample();
    void Zendar_Show_Link_State();
    void Zendar_Show_Work_Mode();
    void Zendar_Show_Quick_Setup();
    // The map's offset and angle and its diagram.
    void Zendar_Show_Map_Offset_Angle();
    void Zendar_Show_Level_LEDs(bool red, const std::array<bool, 5>& green);
    // The switch panel at rest: its name from the settings, the G and P letters black, every LED unlit.
    void Zendar_Init_Pult();
    void Zendar_Apply_Main_Captions();
    void Zendar_Apply_Main_Hints();
    // Fonts: only the family changes (the character set has no part in Unicode text); size, style and colour
    // stay as designed. The flags after the name are accepted and ignored, as the shared windows pass them.
    void Zendar_Apply_Font_To_Control(QWidget* control, bool name, bool character_set = false, bool size = false,
        bool style = false, bool colour = false) const;
    void Zendar_Set_Control_Font(QWidget* control) const { Zendar_Apply_Font_To_Control(control, true, true); }
    // The language's font on the windows of the font table.
    void Zendar_Apply_Font_Windows();
    // The "English menu" option: window captions and the main window's hints in English, read directly from the
    // built-in texts (the chosen language stays chosen).
    void Zendar_Set_Caption_English_Menu(QWidget* window, const QString& key) const;
    void Zendar_Apply_Menu_Language();
    void Zendar_Apply_Show_Hint_Setting() { Zendar_Apply_Main_Hints(); }
    void Zendar_Enable_Main_Controls(bool enabled);
    void Zendar_Enable_Quick_Setup(bool enabled);
    void Zendar_Enable_Gas_Injector_Buttons(bool enabled);
    void Zendar_Enable_Param_Control(int code, bool enabled);
    void Zendar_Set_Gas_Injector_Buttons(bool down);
    bool Zendar_Any_Gas_Injector_On();
    void Zendar_Toggle_All_Gas_Injectors();
    void Zendar_Gas_Injector_Pressed();
    // The injectors whose buttons are down, as the link's forcing request names them.
    void Zendar_Injector_Buttons_Changed();
    void Zendar_Injector_Hot_Key(int key);
    // The injector-size bar: its zones from the injector type's idle range, then the average gas time on it.
    void Zendar_Jets_Prepare();
    void Zendar_Jets_Draw();
    // The next frame of the wait spinner.
    void Zendar_Draw_Wait_Animation();
    // The quick-setup box's limits: from the link host's capability rules, or the disconnected answer.
    Quick_Setup_Query Quick_Setup() const;
    void Show_Check_Message(const QString& text);
    void Set_Controller_Name(const QString& name) { Controller_Name = name; }
    // The calibration scripts in the current language, the stored one selected.
    void ACB_Fill_Script_List();
    void ACB_Select_Script_Item();
    // The window's caption with the version and date.
    void Zendar_Show_Main_Caption();
    // The controller's wiring picture (key I, Scheme button): found in the language folder, else chosen by the
    // fitter there; opened through the document viewer.
    void Zendar_Show_Scheme();
    // The wiring-picture file dialog (tests answer it): the chosen file, empty when cancelled.
    std::function<QString(const QString& folder)> Choose_Scheme_File;
    // A double press on the configuration or diagram label: read and show it, while a served controller is
    // connected and no check script runs.
    void Label_ConfigDblClick();
    void Label_DiagramDblClick();
    // Left press on a gauge or label: the value's indicator window.
    void Show_Indicator(int kind);
    // Right press or wheel: the mini configuration at a group (the wheel with its marker).
    void Show_MiniCFG(int group, bool wheel);
    int MiniCFG_Group = 0;
    bool MiniCFG_Wheel = false;
    // The button column's actions.
    void Label_Btn_AboutClick();
    void Label_Btn_SettingClick();
    void Label_Btn_LoaderClick();
    void Label_Btn_ErrorsClick();
    void Label_Btn_PasswordClick();
    // The injection view opens and closes with its button, which stays down while the view is open.
    void Label_Btn_InjectionClick();
    void Injection_Window_Closed();
    void Label_Btn_OSCClick();
    // The default map, shown and sent once the transmit-now pause is over.
    void Label_Btn_CLB_DefaultClick();
    static constexpr uint8_t Map_Default_Code = 4;
    // After every current-data reply, and after a map reply: the diagnostic windows that are open follow.
    std::function<void()> Current_Data_Windows;
    // After every reply while no check runs: the RPM window's scan, the scaler's and the detection's steps.
    std::function<void()> Reply_Windows;
    std::function<void()> Map_Windows;
    // The controller's password lock on the diagram, configuration, button and start panels.
    void Apply_PSW_Lock(bool access);
    // What the caption shows after the version: the installer of a password-locked controller.
    std::function<QString()> Caption_Installer;
    // A key of the window (true when it was taken).
    bool FormKeyDown(int key, Qt::KeyboardModifiers modifiers);

    // Status_Display, Status_Timer
    void Show_Status(const Status_Colour& colour, const QString& text) override;
    void Hide_Status() override;
    void Start_Status_Timer() override { Timer_Error.start(); }
    void Stop_Status_Timer() override { Timer_Error.stop(); }

    // Link_View
    void Show_Connected_State() override;
    void Show_Disconnected_State() override;
    void Show_Port_Status(const QString& text, int colour_item) override;
    void Show_Protocol_Activity(int colour_item) override;
    void Show_Link_Quality(int percent, int colour_item) override;
    void Stop_Link_Quality_Display() override;
    void Show_Link_Message(const QString& key) override;
    void Show_Transfer_Failed() override;
    void Refresh_Live_Displays() override;
    void Show_Live_Data_State(Live_Data_State state) override;
    void Close_Main_Window() override;
    void Reset_Status_Messages() override;
    void Show_No_Port() override;
    void Log_Exchange(Exchange_Event event, int sum, int last_byte, int count, int expected) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void FormCreate();
    void Build_Display(QWidget* parent);
    void Build_Start(QWidget* parent);
    void Build_Diagram(QWidget* parent);
    void Build_Config(QWidget* parent);
    void Build_Buttons(QWidget* parent);
    void Build_Injectors(QWidget* parent);
    void Build_Status_Bar(QWidget* parent);
    void Colour_Label(QWidget* label, int colour_item);
    void Colour_Panel(QWidget* panel, const QColor& background, const QColor& text);
    void Pult_Changed();
    void Connect_Quick_Setup();
    // A quick-setup editor changed a parameter: it goes to the controller by the transmit-now rule.
    void Transmit_Item(uint8_t code);
    int Shown_Inject_Num = 4;
    Injector_Size_Zones Jet_Zones;
    std::unique_ptr<Zendar_Map_Arrows> Map_Arrows;
    QWidget* Build_Map_Arrows(QWidget* parent, const char* name, Zendar_Map_Arrows::Arrow arrow);
    Injector_Bar_Colours Jet_Colours;
    std::array<int, 4> Jets_Drawn {};
    QString Text_Of(const QString& key) const;
    void Set_Pending_Request(uint8_t code);

    // A combo box or an edit has the focus.
    bool Text_Entry_Has_Focus() const;
    QString Controller_Name;
    QString Title;
    bool Exited = false;
    bool Start_Maximised = false;
};
