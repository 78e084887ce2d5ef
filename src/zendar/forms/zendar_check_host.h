#pragma once
#include "calibration/rpm_scaler.h"
#include "zendar/zendar_check_script.h"
#include <QTimer>
#include <array>
#include <functional>
#include <memory>

class CFG_Page_Editor;
class TForm_Zendar;
class TForm_Injection_Set;
class TForm_RPM_set;
class Program_Context;
class Zendar_Check_Calibration;
class QWidget;

// The installation check on the main window: the message area, the Start and Ignore buttons, the script's wait
// and demonstration timers, the link's requests, the RPM scaler in script mode, injection-type detection and
// the two dialogs that finish a step by hand.
class Zendar_Check_Window_Host : public Check_Script_Host, public RPM_Scaler_Host
{
public:
    Zendar_Check_Window_Host(TForm_Zendar& window, Program_Context& context);
    ~Zendar_Check_Window_Host() override;

    Zendar_Check_Script Script { *this };
    QTimer Timer_SCR;
    QTimer Timer_Demo;
    // The automatic calibration of the check's last step.
    std::unique_ptr<Zendar_Check_Calibration> Calibration;
    TForm_Injection_Set* Injection_Dialog = nullptr;
    TForm_RPM_set* RPM_Dialog = nullptr;

    // After every current-data reply.
    void Reply();
    // The shared flag the other windows read (no window opens by a double press while the check runs).
    void Sync_Running();
    // The detection's reply program read the configuration back.
    void Injection_Detected();
    // The controller did not finish the detection in time: the fitter chooses the type.
    void Injection_Detection_Timed_Out();
    // The link had no exchange for a request: a detection asked for so is done by hand in the dialog.
    void Request_Dropped(int code);
    // The program closes: a running check returns the controller to petrol first and waits (bounded) for the
    // controller's answer, so the port does not close on a controller left in gas mode.
    void Stop_Before_Exit();
    static constexpr int Exit_Petrol_Wait_Ms = 3000;
    static constexpr int Exit_Calibration_Wait_Ms = 20000;
    // A write of the configuration, the map or the factors has ended.
    void Transmission_Ended();
    // The link went down: a calibration run can reach the controller no more.
    void Link_Lost();

    // Check_Script_Host
    Check_Live_Values Live() const override;
    Check_Setup Setup() const override;
    bool Connected() const override;
    QString Text(const QString& key) const override;
    QChar Decimal_Point() const override;
    void Set_Message_Caption(const QString& text) override;
    QString Message_Caption() const override;
    void Show_Message_Icon(int icon) override;
    void Set_Message_Colour(uint32_t colour) override;
    void Show_Script_Error(const QString& text) override;
    void Start_Wait(int ms) override;
    void Stop_Wait() override { Timer_SCR.stop(); }
    // A write still on its way counts as waiting: the save checks start once the controller has it all.
    bool Wait_Running() const override;
    void Set_Cut_Off_Interval(int ms) override;
    void Set_Pending_Request(Request_Code code, Request_Cause cause) override;
    void Show_Data_Panel(bool shown) override;
    void Set_Data_Value(int box, const QString& caption, const QString& value, uint32_t background) override;
    void Set_Data_Value_Text(int box, const QString& value) override;
    bool Data_Value_Visible(int box) const override;
    void Show_Ignore_Button(bool shown) override;
    void Set_Start_Caption(const QString& text) override;
    void Enable_Start(bool enabled) override;
    void Show_Start_Pressed(bool pressed) override;
    void Show_Spinner(bool shown, bool restart) override;
    void Next_Spinner_Frame() override;
    // The settings window's (hidden) demonstration box.
    bool Demonstration() const override;
    void Start_Demo_Timer() override { Timer_Demo.start(); }
    void Write_Factory_Configuration() override;
    void Write_Factory_Map() override;
    void Press_First_Gas_Injector() override;
    void Start_Inject_Detect() override;
    bool Inject_Detect_Running() const override { return Detecting; }
    void Stop_Inject_Detect() override;
    void Open_Injection_Dialog() override;
    void Open_RPM_Dialog() override;
    void Start_RPM_Scaler() override;
    bool RPM_Scaler_Running() const override { return Scaler_Active; }
    void Stop_RPM_Scaler() override;
    void RPM_Scaler_Step() override;
    void Clear_RPM_Scaler_Running() override { Scaler_Active = false; }
    void Start_Auto_Calibration() override;
    bool Auto_Calibration_Running() const override;
    void Stop_Auto_Calibration() override;
    void Auto_Calibration_Step() override;

    // RPM_Scaler_Host
    void Scaler_Petrol() override { Set_Pending_Request(Request_Code::Petrol, Request_Cause::Run_Step); }
    void Scaler_Set_Prescaler(const QString& ratio) override;
    void Scaler_Set_Threshold(int hundredths) override;
    const RPM_Scaler_Class& Scaler_State() const { return Scaler; }

private:
    bool With_Threshold() const;
    // The connected controller takes a threshold sensitivity over this link.
    bool Threshold_Writable() const;
    bool Write_Under_Way() const;
    QString Injection_Type_Text() const;
    void Transmit_Direct(int code);
    // The Configuration window's page editor, which sets the RPM signal's values and shows them.
    CFG_Page_Editor* Page_Editor() const;
    void Show_Data(int box);
    // A dialog's activation: the language's font, and the caption in English under the English-menu option.
    void Dress_Dialog(QWidget& dialog, const QString& caption_key);
    // Runs the event loop until done() holds or the time is over; false when it did not hold.
    bool Wait_For(const std::function<bool()>& done, int timeout_ms);

    TForm_Zendar& Window;
    Program_Context& Context;
    RPM_Scaler_Class Scaler;
    bool Scaler_Active = false;
    bool Detecting = false;
    bool Exiting = false;
    std::array<QString, 2> Data_Caption;
    std::array<QString, 2> Data_Value;
};
