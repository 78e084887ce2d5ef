#pragma once
#include "link/link_view.h"
#include "link/status_ring.h"
#include "zendar/zendar_port_watch.h"
#include <QTimer>
#include <QWidget>

class Program_Context;
class QProgressBar;
class QPushButton;
class Zendar_Status_Panel;

// The main window's status bar (Panel_Status_Bar): port search, protocol lamp, port, connection and link quality,
// the controller's program, its working times, the status ring's messages, the transfer progress and the work
// mode. Its timer turns the status ring; its port watch tells a port that failed in use and stays away.
class Zendar_Status_Bar : public QWidget, public Status_Display, public Status_Timer
{
public:
    explicit Zendar_Status_Bar(Program_Context& context, QWidget* parent = nullptr);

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

    QTimer Timer_Error;
    // A port that failed in use and does not come back is reported blocked, and free again when it does.
    Zendar_Port_Watch Port_Watch;

    // The port, connection and controller panels in the colours and texts of the link's state.
    void Show_Link_State();
    // The work mode the controller reports; blank while not connected.
    void Show_Work_Mode();
    // Connected: the protocol lamp instead of the port search; disconnected the other way round.
    void Show_Connected(bool connected);
    // The port's state from the link (its colour item tells open or failed): the port watch's event about it.
    Zendar_Port_Watch::Event Port_Status(const QString& text, int colour_item);
    void Show_Protocol_Activity(int colour_item);
    void Show_Link_Quality(int percent, int colour_item);
    void Stop_Link_Quality_Display();
    // The link's state: the port and connection panels are drawn from it.
    void Show_Link_Status(const Link_Status& status);
    void Show_No_Port();

    // Status_Display, Status_Timer
    void Show_Status(const Status_Colour& colour, const QString& text) override;
    void Hide_Status() override;
    void Start_Status_Timer() override { Timer_Error.start(); }
    void Stop_Status_Timer() override { Timer_Error.stop(); }

private:
    QString Text_Of(const QString& key) const;
    // A panel in the bar's colours of a status line's colour item.
    void Colour_Field(QWidget* panel, int colour_item);
    Link_Status Status;

    Program_Context& Context;
};
