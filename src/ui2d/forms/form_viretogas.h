#pragma once
#include "config/car_file.h"
#include "config/request_code.h"
#include "link/link_view.h"
#include "link/status_ring.h"
#include "platform/forms/key_gate.h"
#include "program/delayed_event_queue.h"
#include "ui2d/key_commands.h"
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>

class Program_Context;
struct ViretoGAS_Windows;
class Skin_Manager;
class Car_File_View;
class Program_Link_Host;
class General_Page;
class Configuration_Page;
class Calibration_Page;
class Oscilloscope_Page;
class AutoCalibration_Page;
class Errors_Page;
class Settings_Page;
class About_Page;
class RPM_Grid_Editor;
class ViretoGAS_General;

// Keeps a window on the screen: a saved position that lies off the screen (another monitor, a smaller
// screen) is moved back onto it.
QPoint Clamp_Window_Position(const QPoint& top_left, const QSize& size, const QRect& screen);

// Help document of a page: help folder + "/F" + page number [+ "-" + inner page number] + "_" + the first three
// letters of the language + ".pdf".
QString Help_Document_Path(const QString& help_folder, int page, int inner_page, const QString& language);

// The 2D main window: the page control with its eight pages, the bottom bar and the new-car start panel. The
// pages are classes of the areas that own them; this window composes them and holds what is common.
class TForm_ViretoGAS : public QMainWindow,
                        public Status_Display,
                        public Status_Timer,
                        public Link_View,
                        public Delayed_Event_Handler
{
    Q_OBJECT
public:
    explicit TForm_ViretoGAS(Program_Context& context, QWidget* parent = nullptr);
    ~TForm_ViretoGAS() override;

    Program_Context& Context;
    // The program's other windows, set by the program block once they exist (null for a window alone).
    ViretoGAS_Windows* Windows = nullptr;
    // The file dialogs of the pages (a test's chooser replaces them): folder, preset name, filter and default
    // suffix in, the chosen path out (empty: cancelled).
    std::function<QString(const QString& folder, const QString& name, const QString& filter, const QString& suffix)>
        Choose_File;
    // The windows' half of the link host while the link session runs (a car file read offline applies the
    // set-up of its firmware through it).
    Program_Link_Host* Link_Host = nullptr;
    // A starting program of the family took the port: the close must happen.
    bool Closing_For_Sibling = false;

    QWidget* Panel_ViretoGAS;
    QTabWidget* PageControl_ViretoGAS;
    General_Page* TabSheet_General;
    Configuration_Page* TabSheet_Configuration;
    Calibration_Page* TabSheet_Calibration;
    Oscilloscope_Page* TabSheet_Oscilloscope;
    AutoCalibration_Page* TabSheet_AutoCalibration;
    Errors_Page* TabSheet_Errors;
    Settings_Page* TabSheet_Settings;
    About_Page* TabSheet_About;
    // The RPM-dependence grid's editor in the Configuration page's Panel_CFG_Depend.
    RPM_Grid_Editor* Grid_Editor = nullptr;
    // The General page's refresh, shortcuts, indicator windows and blink timers.
    ViretoGAS_General* General = nullptr;

    // Bottom bar.
    QFrame* Panel_Bar;
    // Port search, at the bar's left end; hidden while connected.
    QPushButton* Button_Select_ComPort;
    QPushButton* Button_WorkMode;
    // The work mode the controller reports.
    QFrame* Panel_WorkMode;
    QLabel* Label_WorkMode;
    QFrame* Panel_PortStatus;
    QFrame* Panel_ConnectStatus;
    QFrame* Panel_ConnectStatus_PerCent;
    std::array<QPushButton*, 8> Button_Gas_Fors; // Button_Gas_Fors1 .. Button_Gas_Fors8
    QPushButton* Button_Gas_Fors_All;
    QPushButton* Button_Input;
    QLabel* Label_PortStatus;
    QLabel* Label_Status;
    // Connection status: the controller's name or "not connected", the link quality, the exchange lamp.
    QLabel* Label_ConnectStatus;
    QLabel* Label_ConnectStatus_PerCent;
    QFrame* Panel_ProtokolStatus;
    QLabel* Label_ProtokolStatus;
    QProgressBar* Gauge_Transmit;

    // New-car start panel.
    QFrame* Panel_New_Car;
    QPushButton* Button_IN_New;
    QPushButton* Button_IN_No_New;
    QCheckBox* CheckBox_Show_New_Car;
    QLabel* Label_IN_Panel;
    QLabel* Image_New_Car;

    QTimer Timer_Resize;
    QTimer Timer_Error;

    // The delayed-event queue on Timer_Event.
    void Queue_Event(uint8_t kind, int delay_ms) { Event_Queue->Queue_Event(kind, delay_ms); }
    Delayed_Event_Queue& Events() { return *Event_Queue; }
    // Another timer for the queue (tests drive it); the queue starts empty on it.
    void Use_Event_Timer(std::unique_ptr<Event_Timer> timer);
    void Skin_Start_Begin() override;
    void Skin_Start_End() override;
    void Skin_Apply_Begin() override;
    // The skin switch is complete: the Settings page's box is usable again.
    void Skin_Apply_End() override;
    // Skin_Text_Color from the text colour the current sheet gives Panel_GEN_RPM.
    void Take_Skin_Text_Color();
    // The skinned look as style sheets on the program's windows.
    Skin_Manager& Skins();
    // Whether the skin's sheets are on, without setting up the skins (they need every window to exist first).
    bool Skin_Look_Active() const;
    // The group boxes' captions in the current look; nothing before the first show.
    void Refresh_Group_Captions();
    void Skin_On_Look();
    void Skin_Off_Look();
    void Select_General_Page() override;
    // The main window, its indicator windows and the adjustment columns from the colour items.
    void Apply_Colors_Main_Window() override;

    // Status ring display and its rotation timer.
    void Show_Status(const Status_Colour& colour, const QString& text) override;
    void Hide_Status() override;
    void Start_Status_Timer() override { Timer_Error.start(); }
    void Stop_Status_Timer() override { Timer_Error.stop(); }

    // The link's view of the window.
    void Show_Connected_State() override;
    void Show_Disconnected_State() override;
    void Show_Port_Status(const QString& text, int colour_item) override;
    void Show_Link_Status(const Link_Status& status) override;
    void Show_Protocol_Activity(int colour_item) override;
    void Show_Link_Quality(int percent, int colour_item) override;
    void Stop_Link_Quality_Display() override;
    void Show_Link_Message(const QString& key) override;
    void Show_Write_Given_Up(const QString& key, const QString& what) override;
    void Show_Transfer_Failed() override;
    void Refresh_Live_Displays() override;
    void Show_Live_Data_State(Live_Data_State state) override;
    // The colour item the connection status is shown in.
    int Connect_Status_Colour() const { return Connect_Status_Item; }
    void Close_Main_Window() override;
    void Reset_Status_Messages() override;
    void Show_No_Port() override;
    void Show_Port_Name(const QString& name) override;
    void Enable_Port_Setup(bool enabled) override;
    void Log_Exchange(Exchange_Event event, int sum, int last_byte, int count, int expected) override;
    // A car file was loaded or saved: a failure is shown in the message window with what failed.
    void Show_Car_File_Result(const Car_File_Result& result);
    // The configuration was read from the controller or corrected: the pages show it again.
    void Configuration_Shown() { emit Configuration_Changed(); }
    // The current data was decoded: the open page and the open windows show it.
    void Live_Data_Changed() { emit Live_Data_Refreshed(); }
    // The RPM-dependence grid was changed outside its editor (Clear, Default): its editor shows it again.
    void RPM_Grid_Changed() { emit RPM_Grid_Data_Changed(); }
    // The controller name shown while connected (set by the identification).
    void Set_Controller_Name(const QString& name) { Controller_Name = name; }

    // Event handlers of the window.
    void FormCreate();
    void FormShow();
    void FormActivate();
    void FormClose();
    void FormDestroy();
    // The window's table of command keys: true when the key was one of them. The key gate asks first.
    bool FormKeyDown(int key, Qt::KeyboardModifiers modifiers);
    // Decides for every window of the program whether a key acts as a command.
    Key_Gate Keys;
    // A key command run as the window's keys run it (the grid editor's own keys).
    void Run_Key_Command(const Key_Action& action) { Run_Key_Action(action); }
    // The active page becomes the page to return to.
    void Remember_Page();
    void FormKeyUp(int key);

    // Run once by the program block after every window exists.
    void Post_Start_Step();

    void Restore_Window_Position();
    // The three lambda trends from the configuration's lambda sensor type; emptied.
    void Lambda_Plots_Reset();
    // The lambda sensor type was applied (chosen, read or loaded): the trends start again on the new scale when
    // the type is not the one they are drawn for; a trace of another range never stays drawn.
    void Lambda_Plots_Follow_Type();
    void Select_Start_Page();
    // Shows the window as placed (maximised or normal).
    void Show_Placed();
    // Maximised, taking the screen's free area also without a window manager.
    void Show_Maximised();
    void Enable_Link_Buttons(bool enable);
    // Off does nothing while Button_GEN_Inject_Set is down: the fitter switches the injectors then.
    void Enable_Injector_Buttons(bool enable);
    // The forcing buttons after a new cylinder count: by the count, mono injection, the link and the gas pressure
    // of the last status byte; the simulator and the inject-set mode hold them as they stand.
    void Cylinder_Count_Injector_Buttons(bool mono);
    // An automatic calibration or adjustment run owns the injectors: their buttons and keys force nothing until
    // it ends, and then are as the link last asked.
    void Set_Injectors_Owned(bool owned);
    bool Injectors_Owned() const { return Injectors_Owned_By_Run; }
    // The forcing buttons within the cylinder count and the all-injectors button go down or up.
    void Set_Injector_Buttons_Down(bool down);
    // Button_Gas_Fors1 .. Button_Gas_Fors<count> down or up by the flags (the all-injectors button stays).
    void Set_Forcing_Buttons(const std::array<bool, 8>& down, int count);
    // True when a forcing button within the cylinder count is down; the all-injectors button follows.
    bool Any_Injector_Forced();
    // The injector-set mode as Button_GEN_Inject_Set stands: the General page alone, the injector buttons
    // enabled while it is down; released (and disabled unless the engine runs) when it comes up.
    void GEN_Inject_Set_Mode();
    // The fitter's press of Button_GEN_Inject_Set: the mode, and petrol with the injector-set flag (code 7).
    void Button_GEN_Inject_SetClick();
    // The Errors page's Clear: the controller's errors are cleared while connected (code 14); the list is
    // rebuilt at the next reply.
    void Button_ERR_ClearClick();
    void Page_Changed_Hints();
    // The hint flags and help cursors of a page change; set by the program.
    std::function<void()> Page_Change_Hints_Step;
    void PageControl_ViretoGASChange(int index);
    // The port set-up dialog: the port chosen or typed is stored and the link reopens on it.
    void Button_Setup_PortClick();
    // The About page's loader button: the loader window takes the link.
    void Button_HEX_LoaderClick();
    void Button_Select_ComPortClick();
    // The bar: work mode (code 1; in the simulator the mode cycles petrol, automatic, gas), the injector buttons
    // (codes 6 and 7), and the hints of its buttons on the help line.
    void Button_WorkModeClick();
    void Button_Gas_Fors_AllClick();
    // Any of Button_Gas_Fors1 .. 8.
    void Button_Gas_Fors1Click();
    void Bar_Hint(QWidget* control);
    // The bar's hints with their hot keys, in the current language.
    void Apply_Bar_Hints();
    // The Configuration page's password button: the password window without its "do not show" box.
    void Button_CFG_User_PasswordClick();
    // The pages and "Step by step" usable exactly while the controller's password lock is open; the caption follows.
    void Apply_PSW_Lock(bool access);
    // Program name, version and date; the installer's name of the controller's password block when there is one.
    void Show_Main_Caption();
    // The check panel's Default: configuration, calibration map and RPM-dependence grid to their defaults, shown.
    void Reset_To_Factory_Settings();
    // True while the connected controller's password locks the pages.
    bool PSW_Locked() const;
    void Timer_ResizeTimer();

    void Show_New_Car_Panel();
    void Hide_New_Car_Panel();
    bool New_Car_Panel_Shown() const { return New_Car_Shown; }
    void Button_IN_No_NewClick();
    void CheckBox_Show_New_CarClick();

    int Remembered_Page() const { return Page_Remembered; }
    const QString& Application_Title() const { return Title; }
    // True when the key commands run the command given (for tests and the key preview).
    Key_Action Last_Key_Action() const { return Last_Action; }
    // The cylinder count that enables the injector buttons.
    int Cylinders() const { return Cylinder_Count; }
    void Set_Cylinders(int count) { Cylinder_Count = count; }

signals:
    void Configuration_Changed();
    void Live_Data_Refreshed();
    void RPM_Grid_Data_Changed();
    // A key command for a page that a later part of the program acts on (help document opened, work mode...).
    void Key_Command_Run(Key_Action action);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The lambda sensor type the trends are scaled for.
    QString Lambda_Plots_Type;
    void Build_Bottom_Bar(QWidget* parent);
    void Connect_Bottom_Bar();
    void Set_Pending(Request_Code code, Request_Cause cause);
    // The link sends the forcing buttons as they stand.
    void Injector_Buttons_Changed();
    void Build_New_Car_Panel(QWidget* parent);
    void Run_Key_Action(const Key_Action& action);
    void Press_Button(QPushButton* button);
    void Open_Help_Document();

    // A label in the background and text colours of a colour item and the item after it.
    void Colour_Label(QWidget* label, int colour_item);
    QString Text_Of(const QString& key) const;

    QString Title;
    QString Controller_Name;
    // The Configuration page's services as the car files see them.
    Car_File_View* Configuration_View = nullptr;

    int Connect_Status_Item = Colour_Disconnected;
    bool Shown_Once = false;
    bool New_Car_Shown = false;
    bool Injectors_Owned_By_Run = false;
    bool Injector_Buttons_Wanted = false;
    bool Start_Maximised = false;
    // The window as the start panel found it: size and border icons come back when it goes.
    QSize Size_Before_New_Car;
    Qt::WindowFlags Flags_Before_New_Car;
    // New border icons on a shown window, which stays shown.
    void Set_Window_Flags_Kept_Visible(Qt::WindowFlags flags);
    bool P_Held = false;
    int Page_Remembered = 0;
    int Cylinder_Count = 4;
    // The step-by-step button as it was when the injector-set mode began.
    bool Input_Enabled_Before_Inject_Set = true;
    QSize Size_Remembered;
    QSize Client_Size_Created;
    Key_Action Last_Action;
    std::unique_ptr<Event_Timer> Timer_Event;
    std::unique_ptr<Delayed_Event_Queue> Event_Queue;
    std::unique_ptr<Skin_Manager> Skin_Pack;
};
