#pragma once
#include "link/link_view.h"
#include "link/status_ring.h"
#include "platform/forms/vector_window.h"
#include "ui3d/clb_3d_texts.h"
#include "ui3d/forms/title_buttons_3d.h"
#include <QTimer>
#include <functional>
#include <memory>

class Vector_Button;
class Vector_Check_Box;
class Vector_Label;

// The main window of Sorvik ("General"): one HUD window titled "Diagram" over the diagram panel, the view
// buttons, the lambda and oscilloscope panels and the error line. It is the link's view: the link state and the
// status messages show on it, and every receive refreshes the live displays.
class TForm_CLB_3D : public Vector_Window, public Link_View, public Status_Display, public Status_Timer
{
    Q_OBJECT
public:
    explicit TForm_CLB_3D(QWidget* parent = nullptr);

    static constexpr QSize Design_Client { 638, 569 };

    // What the program block attaches: the refresh after each receive, the close of the program.
    std::function<void()> Live_Refresh;
    // How current the live values are (the Control window says "connected, no data").
    std::function<void(Live_Data_State)> Live_Data_Shown;
    std::function<void()> Close_Requested;
    // The window became the active one (the texts are applied then); the title buttons' presses.
    std::function<void()> Activated;
    // The window was moved or sized (by the user or by code).
    std::function<void()> Position_Changed;
    // The link's report of a lost transfer (a language key).
    std::function<void(const QString& key)> Link_Message;
    std::function<void()> Minimise_Pressed;
    std::function<void()> Maximise_Pressed;
    // The link's state as the Control window shows it: connected or not, the port's state, each exchange, the
    // link quality (a negative percent: lost) and the status ring's text (empty: none).
    std::function<void()> Link_State_Changed;
    std::function<void(bool sent)> Protocol_Activity;
    std::function<void(int percent)> Link_Quality;
    // True while nothing may close the program (records of a firmware load are going out).
    std::function<bool()> Close_Refused;
    std::function<void(const QString& text, int colour_item)> Status_Text;

    // Puts the texts on the window and keeps them for the other windows' routines.
    void CLB_3D_Apply_Texts(const CLB_3D_Texts& texts);
    const CLB_3D_Texts& Texts() const { return Texts_; }
    Title_Button_3D& Minimise_Button() { return *Minimise; }
    Title_Button_3D& Maximise_Button() { return *Maximise; }

    // The connection as last shown (tests and the caption read it).
    bool Shown_Connected() const { return Connected_Shown; }
    QString Port_Status_Text() const { return Port_Status; }
    void Set_Controller_Name(const QString& name) { Controller_Name = name; }

    Vector_Label* HudLabel_3D_Errors = nullptr;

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

    // Status_Display, Status_Timer
    void Show_Status(const Status_Colour& colour, const QString& text) override;
    void Hide_Status() override;
    void Start_Status_Timer() override;
    void Stop_Status_Timer() override;
    std::function<void()> Status_Tick;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    QTimer Timer_Error;
    bool Connected_Shown = false;
    QString Port_Status;
    QString Controller_Name;
    CLB_3D_Texts Texts_;
    std::unique_ptr<Title_Button_3D> Minimise;
    std::unique_ptr<Title_Button_3D> Maximise;
};
