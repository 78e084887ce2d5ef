#pragma once
#include "config/car_file.h"
#include "config/request_cause.h"
#include "link/link_view.h"
#include "link/status_ring.h"
#include "platform/forms/key_gate.h"
#include "program/delayed_event_queue.h"
#include "ui2d/forms/viretogas_bar.h"
#include "ui2d/forms/viretogas_look.h"
#include "ui2d/forms/viretogas_pages.h"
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

// The 2D main window: the pages (ViretoGAS_Pages), the bottom bar (ViretoGAS_Bar), the look (ViretoGAS_Look) and
// the new-car start panel. The window wires them to each other, to the link and to the program's other windows.
class TForm_ViretoGAS : public QMainWindow,
                        public ViretoGAS_Pages,
                        public ViretoGAS_Bar,
                        public ViretoGAS_Look,
                        public Status_Timer,
                        public Link_View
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
    // The General page's refresh, shortcuts, indicator windows and blink timers.
    ViretoGAS_General* General = nullptr;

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
    void Select_General_Page() override;

    // The status ring's rotation timer.
    void Start_Status_Timer() override { Timer_Error.start(); }
    void Stop_Status_Timer() override { Timer_Error.stop(); }

    // The link's view of the window.
    void Show_Connected_State() override;
    void Show_Disconnected_State() override;
    void Show_Port_Status(const QString& text, int colour_item) override;
    void Show_Link_Status(const Link_Status& status) override { Show_Link_Fields(status); }
    void Show_Protocol_Activity(int colour_item) override { Show_Lamp(colour_item); }
    void Show_Link_Quality(int percent, int colour_item) override;
    void Stop_Link_Quality_Display() override;
    void Show_Link_Message(const QString& key) override;
    void Show_Write_Given_Up(const QString& key, const QString& what) override;
    void Show_Transfer_Failed() override;
    void Refresh_Live_Displays() override;
    void Show_Live_Data_State(Live_Data_State state) override;
    void Close_Main_Window() override;
    void Reset_Status_Messages() override;
    void Show_No_Port() override { Show_No_Port_Field(); }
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
    void FormKeyUp(int key);

    // Run once by the program block after every window exists.
    void Post_Start_Step();

    void Restore_Window_Position();
    // Shows the window as placed (maximised or normal).
    void Show_Placed();
    // Maximised, taking the screen's free area also without a window manager.
    void Show_Maximised();
    void Enable_Link_Buttons(bool enable);
    // The injector-set mode as Button_GEN_Inject_Set stands: the General page alone, the injector buttons
    // enabled while it is down; released (and disabled unless the engine runs) when it comes up.
    void GEN_Inject_Set_Mode();
    // The fitter's press of Button_GEN_Inject_Set: the mode, and petrol with the injector-set flag (code 7).
    void Button_GEN_Inject_SetClick();
    // The Errors page's Clear: the controller's errors are cleared while connected (code 14); the list is
    // rebuilt at the next reply.
    void Button_ERR_ClearClick();
    // The port set-up dialog: the port chosen or typed is stored and the link reopens on it.
    void Button_Setup_PortClick();
    // The About page's loader button: the loader window takes the link.
    void Button_HEX_LoaderClick();
    void Button_Select_ComPortClick();
    // The bar's work mode (code 1; in the simulator the mode cycles petrol, automatic, gas).
    void Button_WorkModeClick();
    // The Configuration page's password button: the password window without its "do not show" box.
    void Button_CFG_User_PasswordClick();
    // The pages and "Step by step" usable exactly while the controller's password lock is open; the caption follows.
    void Apply_PSW_Lock(bool access);
    // True while the connected controller's password locks the pages.
    bool PSW_Locked() const;
    void Timer_ResizeTimer();

    void Show_New_Car_Panel();
    void Hide_New_Car_Panel();
    bool New_Car_Panel_Shown() const { return New_Car_Shown; }
    void Button_IN_No_NewClick();
    void CheckBox_Show_New_CarClick();

    // True when the key commands run the command given (for tests and the key preview).
    Key_Action Last_Key_Action() const { return Last_Action; }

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
    void Connect_Bottom_Bar();
    void Build_New_Car_Panel(QWidget* parent);
    void Run_Key_Action(const Key_Action& action);
    void Press_Button(QPushButton* button);
    // The Configuration page's services as the car files see them.
    Car_File_View* Configuration_View = nullptr;
    bool New_Car_Shown = false;
    bool Start_Maximised = false;
    // The window as the start panel found it: size and border icons come back when it goes.
    QSize Size_Before_New_Car;
    Qt::WindowFlags Flags_Before_New_Car;
    // New border icons on a shown window, which stays shown.
    void Set_Window_Flags_Kept_Visible(Qt::WindowFlags flags);
    bool P_Held = false;
    // The step-by-step button as it was when the injector-set mode began.
    bool Input_Enabled_Before_Inject_Set = true;
    QSize Size_Remembered;
    QSize Client_Size_Created;
    Key_Action Last_Action;
    std::unique_ptr<Event_Timer> Timer_Event;
    std::unique_ptr<Delayed_Event_Queue> Event_Queue;
};
