/*
 * Watches the serial port after an error and drives its recovery. An error report starts the
 * supervision and a 100 ms timer; each timeout runs one supervision step, which reaches the link,
 * the settings and the windows through the host object. The timer runs only while the supervision
 * does. Connect_Port_Supervision has to come first, since without its host an error report is
 * ignored.
 */
#include "config/settings.h"
#include "program/program_link.h"
#include "ui3d/colours_3d.h"
#include "ui3d/forms/form_3d_msg.h"
#include "ui3d/forms/form_3d_port.h"
#include "ui3d/forms/form_3d_tools.h"
#include "ui3d/forms/sorvik_look_3d.h"
#include "ui3d/forms/sorvik_program.h"

namespace
{

// The supervision over Sorvik's link: the port component, the settings' port, the Control and message windows.
class Sorvik_Supervision_Host : public Port_Supervision_Host
{
public:
    explicit Sorvik_Supervision_Host(Sorvik_Program& program)
        : P(program)
    {
    }
    QString Saved() const { return P.Context.Settings->Port(); }
    bool Saved_Port_Listed() override { return P.Context.Link_Control_Ptr()->Port_In_Registry(Saved()); }
    bool Port_Error() override { return P.Context.Link_Owner->Com_Port().Port_Error() != 0; }
    void Clear_Port_Error() override { P.Context.Link_Owner->Com_Port().Port_Error() = 0; }
    // The link took the port down already when the write failed; with searching on, the search takes over.
    void Port_Failure() override
    {
        // With searching off nothing happens here, and the supervision is not stopped.
        if (P.Context.Settings->Search_Port) {
            P.Supervision.Stop();
            P.Context.Link_Control_Ptr()->Start_Port_Search();
        }
    }
    void Open_Saved_Port() override { P.Context.Link_Control_Ptr()->Open_Port(Saved()); }
    void Close_Saved_Port() override { P.Context.Link_Control_Ptr()->Close_Port(); }
    void Stop_Sending() override { }
    void Show_Port_Blocked() override
    {
        P.Form_3D_Tools->Show_Port_Text(
            QStringLiteral("Block"), QColor::fromRgba(P.Look->Colours.Value("Color_3D_Port_Close")));
    }
    void Show_Saved_Port_Name() override
    {
        P.Form_3D_Tools->Show_Port_Text(
            Tools_3D_Port_Text(Saved()), QColor::fromRgba(P.Look->Colours.Value("Color_3D_Port_Close")));
    }
    void Show_Message(int kind) override { P.Show_Message(kind, QString(), 0); }
    void Close_Port_Message() override
    {
        // Only kinds 19 and 20 are closed, so another message on show stays open.
        const int kind = P.Form_3D_MSG->MSG_3D_Kind();
        if (kind == 19 || kind == 20)
            P.Form_3D_MSG->Close_MSG_3D();
    }
    void Enable_Search_Button(bool on) override { P.Form_3D_Tools->Enable_Search_Button(on); }
    bool Search_Port_On() override { return P.Context.Settings->Search_Port; }
    bool Port_Window_Shown() override { return P.Form_3D_Port->isVisible(); }
    void Start_Search() override { P.Context.Link_Control_Ptr()->Start_Port_Search(); }

private:
    Sorvik_Program& P;
};

} // namespace

void Sorvik_Program::Connect_Port_Supervision()
{
    // The host stays null here, which later keeps Port_3D_Supervise_After_Error from reaching
    // through the missing Link_Owner.
    if (!Context.Link_Owner)
        return;
    Supervision_Host = std::make_unique<Sorvik_Supervision_Host>(*this);
    Timer_Error_ComPort.setInterval(100);
    QObject::connect(&Timer_Error_ComPort, &QTimer::timeout, [this] {
        Supervision.Tick(*Supervision_Host);
        if (!Supervision.Is_Running())
            Timer_Error_ComPort.stop();
    });
}

void Sorvik_Program::Port_3D_Supervise_After_Error()
{
    // The host is tested before Link_Owner is used. After Exit_3D has set Finished and stopped the
    // timer, a late error must not start it again.
    if (!Supervision_Host || Finished || Context.Link_Owner->Com_Port().Port_Error() == 0)
        return;
    Supervision.Start_After_Error();
    // Calling start on a running QTimer begins its interval anew: errors reported every 50 ms
    // would put off the 100 ms step each time.
    if (Supervision.Is_Running() && !Timer_Error_ComPort.isActive())
        Timer_Error_ComPort.start();
}
