#pragma once
#include "link/link_health.h"
#include "link/link_view.h"
#include "link/status_ring.h"
#include "platform/forms/vector_window.h"
#include "ui3d/clb_3d_texts.h"
#include "ui3d/forms/title_buttons_3d.h"
#include <QTimer>
#include <memory>

class Vector_Button;
class Vector_Check_Box;
class Vector_Label;

// What the main window tells the program and asks of it.
class CLB_3D_Services
{
public:
    virtual ~CLB_3D_Services() = default;
    // True while nothing may close the program (records of a firmware load are going out).
    virtual bool Close_Refused() const = 0;
    // The fitter closes the program: changes neither in the controller nor in a car file are asked about first;
    // false keeps it open.
    virtual bool Close_Allowed() = 0;
    virtual void Close_Requested() = 0;
    // The window became the active one (the texts are applied then).
    virtual void Activated() = 0;
    // The status line's next message is due.
    virtual void Status_Tick() = 0;
    // The link's report of a lost transfer (a language key).
    virtual void Link_Message(const QString& key) = 0;
    // A write given up: the message of `key` naming what was not written.
    virtual void Write_Given_Up(const QString& key, const QString& what) = 0;
    // The link's state as the Control window shows it: connected or not, the port's state, each exchange, the
    // link quality (a negative percent: lost), how current the live values are (the Control window says
    // "connected, no data") and the status ring's text (empty: none).
    virtual void Link_State_Changed() = 0;
    virtual void Protocol_Activity(bool sent) = 0;
    virtual void Link_Quality(int percent) = 0;
    // The fault's language key comes with the state "no data" (empty when none is known).
    virtual void Status_Text(const QString& text, int colour_item) = 0;
    // The window was moved or sized (by the user or by code); the title buttons' presses.
    virtual void Position_Changed() = 0;
    virtual void Minimise_Pressed() = 0;
    virtual void Maximise_Pressed() = 0;
};

// The main window of Sorvik ("General"): one HUD window titled "Diagram" over the diagram panel, the view
// buttons, the lambda and oscilloscope panels and the error line. It is the link's view: the link state and the
// status messages show on it, and every receive refreshes the live displays.
class TForm_CLB_3D : public Vector_Window, public Link_View, public Status_Display, public Status_Timer
{
    Q_OBJECT
public:
    explicit TForm_CLB_3D(QWidget* parent = nullptr);

    static constexpr QSize Design_Client { 638, 569 };

    // What the program answers; until it is set the window tells nobody.
    void Set_Services(CLB_3D_Services* services) { Services_ = services; }
    CLB_3D_Services* Services() const { return Services_; }

    // Puts the texts on the window and keeps them for the other windows' routines.
    void CLB_3D_Apply_Texts(const CLB_3D_Texts& texts);
    // The diagram's position line between the axis names above the diagram: its box spans the room between them,
    // and a line too long for it is drawn smaller (not below 7 pixels) rather than over them. Run after its text,
    // the axis names or the fonts change.
    void Fit_Position_Line();
    const CLB_3D_Texts& Texts() const { return Texts_; }
    Title_Button_3D& Minimise_Button() { return *Minimise; }
    Title_Button_3D& Maximise_Button() { return *Maximise; }

    // The connection as last shown (tests and the caption read it).
    bool Shown_Connected() const { return Connected_Shown; }
    // The link's state as the status line last showed it.
    const Link_Status& Link_Status_Shown() const { return Status_Shown; }
    void Set_Controller_Name(const QString& name) { Controller_Name = name; }

    Vector_Label* HudLabel_3D_Errors = nullptr;

    // Link_View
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
    void Show_No_Current_Data(const QString& fault_key) override;
    void Close_Main_Window() override;

    // Status_Display, Status_Timer
    void Show_Status(const Status_Colour& colour, const QString& text) override;
    void Hide_Status() override;
    void Start_Status_Timer() override;
    void Stop_Status_Timer() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    // The position line's font size as the fonts gave it, and as last fitted.
    int Position_Full_Px = 10;
    int Position_Fitted_Px = 0;
    CLB_3D_Services* Services_ = nullptr;
    QTimer Timer_Error;
    bool Connected_Shown = false;
    Link_Status Status_Shown;
    QString Controller_Name;
    CLB_3D_Texts Texts_;
    std::unique_ptr<Title_Button_3D> Minimise;
    std::unique_ptr<Title_Button_3D> Maximise;
};
