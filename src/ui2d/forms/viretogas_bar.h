#pragma once
#include "config/request_code.h"
#include "link/link_view.h"
#include "link/status_ring.h"
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <array>
#include <functional>
#include <optional>

class Program_Context;

// The main window's bottom bar: port search, work mode, the injector buttons, "Step by step", the status strip and
// the link's status fields. It owns the bar's controls and the injector buttons' state; the window wires it to the
// pages and the link.
class ViretoGAS_Bar : public Status_Display
{
public:
    explicit ViretoGAS_Bar(Program_Context& context);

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

    // What the bar asks of the rest of the window (set by the window).
    // The simulator holds the injector buttons as it set them.
    std::function<bool()> Simulator_On;
    // Button_GEN_Inject_Set is down: the fitter switches the injectors.
    std::function<bool()> Inject_Set_Down;
    // The skin's sheets are on: the status labels let them through.
    std::function<bool()> Over_Skin;
    // A hint of a bar button goes to the help line.
    std::function<void(const QString& hint)> Show_Hint;

    // Status ring display.
    void Show_Status(const Status_Colour& colour, const QString& text) override;
    void Hide_Status() override;

    // The link's status line: port, connection (the controller's name while identified) and link quality.
    void Show_Link_Fields(const Link_Status& status);
    // The status line in the colours of the state it shows, after the colour scheme changed; false while it shows
    // no state yet.
    bool Recolour_Link_Fields();
    // The exchange lamp in the colour item.
    void Show_Lamp(int colour_item);
    void Show_No_Port_Field();
    // The colour item the connection status is shown in.
    int Connect_Status_Colour() const { return Connect_Status_Item; }
    // The controller name shown while connected (set by the identification).
    void Set_Controller_Name(const QString& name) { Controller_Name = name; }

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
    // The injector buttons (codes 6 and 7).
    void Button_Gas_Fors_AllClick();
    // Any of Button_Gas_Fors1 .. 8.
    void Button_Gas_Fors1Click();
    // The cylinder count that enables the injector buttons.
    int Cylinders() const { return Cylinder_Count; }
    void Set_Cylinders(int count) { Cylinder_Count = count; }

    void Bar_Hint(QWidget* control);
    // The bar's hints with their hot keys, in the current language.
    void Apply_Bar_Hints();

protected:
    void Build_Bottom_Bar(QWidget* parent);
    // The hints of the bar's buttons go to the help line when the mouse comes over them.
    void Install_Bar_Hints();
    // The link sends the forcing buttons as they stand.
    void Injector_Buttons_Changed();
    // A label in the background and text colours of a colour item and the item after it.
    void Colour_Label(QWidget* label, int colour_item);
    QString Text_Of(const QString& key) const;
    void Set_Pending(Request_Code code, Request_Cause cause);

    int Connect_Status_Item = Colour_Disconnected;

private:
    Program_Context& Bar_Context;
    QString Controller_Name;
    // The link's state the status line shows, and whether the port field says that no port exists.
    std::optional<Link_Status> Shown_Link;
    bool No_Port_Shown = false;
    bool Injectors_Owned_By_Run = false;
    bool Injector_Buttons_Wanted = false;
    int Cylinder_Count = 4;
};
