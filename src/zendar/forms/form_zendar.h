#pragma once
#include "link/link_view.h"
#include "platform/forms/key_gate.h"
#include "zendar/zendar_quick_setup.h"
#include "zendar/zendar_state.h"
#include <QMainWindow>
#include <memory>

class Program_Context;
class Zendar_Link_Host;
class Zendar_Check_Window_Host;
class Zendar_Gauges_Panel;
class Zendar_Check_Panel;
class Zendar_Diagram_Panel;
class Zendar_Quick_Setup_Panel;
class Zendar_Button_Panel;
class Zendar_Switch_Panel;
class Zendar_Injector_Panel;
class Zendar_Status_Bar;
struct Zendar_Windows;

// What the main window asks of its program after the replies and for its caption: the program block answers.
class Zendar_Main_Window_Program
{
public:
    virtual ~Zendar_Main_Window_Program() = default;
    // After every current-data reply: the diagnostic and configuration windows that are open follow.
    virtual void Current_Data_Windows() = 0;
    // After every reply while no check runs: the RPM window's scan, the scaler's and the detection's steps.
    virtual void Reply_Windows() = 0;
    // After a map reply: the map window and the diagram follow.
    virtual void Map_Windows() = 0;
    // What the caption shows after the version: the installer of a password-locked controller.
    virtual QString Caption_Installer() = 0;
};

// The main window of Zendar: its panels laid out from 780 x 520 up to a full screen, and the wiring between them,
// the installation check and the link. The panels are the live data as dials and a lambda trend (gauges), the
// check's start and message area, the map's diagram, the quick setup, the buttons that open the other windows, the
// switch panel, the injector panels and the status bar; each holds its controls under their names.
class TForm_Zendar : public QMainWindow, public Link_View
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
    // A starting program of the family took the port: the close must happen.
    bool Closing_For_Sibling = false;

    QWidget* Panel_Zendar;
    Zendar_Gauges_Panel* Panel_Display;
    Zendar_Check_Panel* Panel_Start;
    Zendar_Diagram_Panel* Panel_Diagram;
    Zendar_Quick_Setup_Panel* Panel_Config;
    Zendar_Button_Panel* Panel_Button;
    Zendar_Switch_Panel* Panel_Control;
    Zendar_Injector_Panel* Panel_Injectors;
    Zendar_Status_Bar* Panel_Status_Bar;
    // The presses the mouse table answers go through the window's filter.
    void Watch_Mouse_Table();

    // The installation check on this window.
    std::unique_ptr<Zendar_Check_Window_Host> Check;
    // Start and key S ask first; Yes starts, or stops a running check at once.
    void Ask_Start_Stop_Check_Script();
    // Before the check starts: the configuration and map the program holds as a copy in the car file's history;
    // false (and why, in the message window) when it could not be written.
    bool Keep_Configuration_Before_Check();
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
    void Zendar_Show_Link_State();
    void Zendar_Show_Work_Mode();
    void Zendar_Show_Quick_Setup();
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
    void Zendar_Enable_Param_Control(int code, bool enabled);
    // The quick-setup box's limits: from the link host's capability rules, or the disconnected answer.
    Quick_Setup_Query Quick_Setup() const;
    void Set_Controller_Name(const QString& name) { Controller_Name = name; }
    // The window's caption with the version and date.
    void Zendar_Show_Main_Caption();
    // Left press on a gauge or label: the value's indicator window.
    void Show_Indicator(int kind);
    // Right press or wheel: the mini configuration at a group (the wheel with its marker).
    void Show_MiniCFG(int group, bool wheel);
    int MiniCFG_Group = 0;
    bool MiniCFG_Wheel = false;
    // The program's windows that follow the replies, and the caption's installer (quiet until it is set).
    void Set_Program(Zendar_Main_Window_Program& program) { Program = &program; }
    Zendar_Main_Window_Program& Main_Program() const { return *Program; }
    // The controller's password lock on the diagram, configuration, button and start panels.
    void Apply_PSW_Lock(bool access);
    // The panels are locked by the connected controller's password (the lock ends with that controller).
    bool PSW_Locked() const { return PSW_Locked_; }
    // The window's table of command keys (true when the key was one of them); the key gate asks first.
    bool FormKeyDown(int key, Qt::KeyboardModifiers modifiers);
    // Decides for every window of the program whether a key acts as a command.
    Key_Gate Keys;
    // The "F" key: maximized or normal, in turn.
    void Toggle_Maximized();
    // The configuration window's grid holds the keys: the hot keys wait.
    bool RPM_Grid_Has_Keys() const;

    // Link_View
    void Show_Connected_State() override;
    void Show_Disconnected_State() override;
    void Show_Port_Status(const QString& text, int colour_item) override;
    void Show_Protocol_Activity(int colour_item) override;
    void Show_Link_Quality(int percent, int colour_item) override;
    void Stop_Link_Quality_Display() override;
    void Show_Link_Message(const QString& key) override;
    void Show_Write_Given_Up(const QString& key, const QString& what) override;
    void Show_Transfer_Failed() override;
    void Refresh_Live_Displays() override;
    void Show_Live_Data_State(Live_Data_State state) override;
    void Show_No_Current_Data(const QString& fault_key) override;
    void Show_Link_Status(const Link_Status& status) override;
    void Close_Main_Window() override;
    void Reset_Status_Messages() override;
    void Show_No_Port() override;
    void Log_Exchange(Exchange_Event event, int sum, int last_byte, int count, int expected) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void FormCreate();
    // The window became the active one.
    void FormActivate();
    QString Text_Of(const QString& key) const;
    Zendar_Main_Window_Program* Program;
    QString Controller_Name;
    QString Title;
    bool Exited = false;
    bool Start_Maximised = false;
    bool PSW_Locked_ = false;
    // The texts grow with the window: the design point size of the window's texts and the scale shown now.
    double Design_Point_Size = 0;
    double Start_Point_Size = 0;
    int Text_Tenths = 10;

public:
    // The scale of the window's texts now, in tenths of their design size.
    int Text_Scale() const { return Text_Tenths; }
};
