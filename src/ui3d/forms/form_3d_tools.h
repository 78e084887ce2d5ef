#pragma once
#include "config/request_code.h"
#include "ui3d/forms/window_3d.h"
#include "ui3d/mini_traces_3d.h"
#include <QColor>
#include <QPointer>
#include <array>
#include <vector>

class Vector_Button;
class Vector_Label;
class Vector_Panel;
class Vector_Rectangle;

// What the Control window's buttons reach: the link's state and the other windows. The program implements it;
// tests record the calls.
class Tools_3D_Services
{
public:
    virtual ~Tools_3D_Services() = default;
    // A multi-step transfer runs: editing windows and car files wait.
    virtual bool Busy() = 0;
    virtual bool Link_Connected() = 0;
    // True (the fitter told why) when the connected controller takes no command from here, as P and G give.
    virtual bool Command_Refused() = 0;
    // The cause is the fitter's action behind the request (Read for a reading); the link's gate drops a write without
    // one.
    virtual void Set_Pending_Request(Request_Code request, Request_Cause cause) = 0;
    // The configuration window: its configuration (16 categories, start 1) or tools mode (7 categories, start 0).
    virtual void Open_CFG_Window(bool tools_mode) = 0;
    virtual void Open_CFG_Page(int page) = 0;
    virtual void Open_Map_Window() = 0;
    virtual void Open_OSC_Window() = 0;
    virtual void Open_General() = 0;
    virtual void Save_Car_File_As() = 0;
    virtual void Open_Car_File() = 0;
    virtual void Show_Defaults() = 0;
    virtual void Start_Port_Search() = 0;
    virtual void Toggle_Adjustment() = 0;
};

// What the link labels show.
struct Tools_3D_Link_Status {
    QString Port_Name;
    bool Port_Open = false;
    bool Connected = false;
    QString Device;
    QString Version;
    QString Date;
    QString Open_Text; // "Open" in the current language
    QString Close_Text;
    QString Not_Connected_Text;
    // The link's word that nobody answers on the open port (shown instead of "Open"); empty otherwise.
    QString Port_Warning;
    QColor Warning_Colour { 0xFF, 0xAC, 0x00 };
    QColor Open_Colour { 0x00, 0xC0, 0x00 };
    QColor Close_Colour { 0xFF, 0x40, 0x40 };
    // The device label's colour while connected (the controller's name, or that no current data comes), and
    // while not (not connected, or the loader's label); invalid: the open and the closed colour.
    QColor Device_Colour;
    QColor Not_Connected_Colour;
    // The loader owns the link: the percentage follows its exchanges, as its window shows them.
    bool Loader_Owns = false;
    // The percentage while the status line has one of its own (no current data); empty: "0%" until the next reply.
    QString Percent;
    QColor Percent_Colour;
};

// The port as the port label shows it: a device path without its "/dev/".
QString Tools_3D_Port_Text(const QString& port_name);

// The work-hours line of the status label: gas and petrol work times (minutes) in hours with two decimals.
QString Tools_3D_Work_Hours_Text(
    int gas_minutes, int petrol_minutes, const std::function<QString(const QString&)>& lang_text);

// The Control window: the link and controller labels, the status line, the injector panels, the switch panel and
// eight buttons that open the other windows. It docks beside the main window or at a screen edge and stretches
// its content to its height.
class TForm_3D_Tools : public Window_3D
{
    Q_OBJECT
public:
    explicit TForm_3D_Tools(QWidget* parent = nullptr);

    static constexpr QSize Design_Client { 205, 569 };
    static constexpr int Design_Layout_Height = 522;

    void Set_Services(Tools_3D_Services* services) { Services = services; }
    // Locks every control of the window (drawn disabled, taking no click), but the loader's button when
    // `keep_loader`; unlocked, the controls this lock took are given back as they were.
    void Lock_Controls(bool locked, bool keep_loader);
    bool Controls_Locked() const { return Locked; }
    void Tools_3D_Apply_Texts(const std::function<QString(const QString&)>& lang_text);
    void Tools_3D_Show_Link_Status(const Tools_3D_Link_Status& status);
    // While connected: the device label names the controller, or says that no current data comes.
    void Tools_3D_Show_Device(const QString& text, const QColor& colour);
    void Tools_3D_Show_Status_Message(const QString& text, const QColor& colour);
    // The rows' cylinder count against the controller's: shown in place of the injectors' caption while it is not
    // empty.
    void Tools_3D_Show_Cylinder_Note(const QString& text, const QColor& colour);
    // The port label alone: "Block", or a port's name.
    void Show_Port_Text(const QString& text, const QColor& colour);
    void Show_Link_Quality(const QString& text, const QColor& colour);
    // The request/reply lamp: lit while a request waits for its reply.
    void Show_Lamp(bool request_sent);
    void Enable_Search_Button(bool on);
    // The injector-time zone bar under "Injectors": its zones for the injector type's idle range, hidden from
    // 1200 rpm; the marker at the live gas time (hidden at 0).
    void Show_Zone_Bar(const Zone_Bar_3D& bar, int rpm, int live_gas);
    // The bar's picture: the panel's width less 2.
    static constexpr int Zone_Bar_Width = 170;
    Vector_Rectangle* Zone_Rectangle(int index) const { return Zones[size_t(index)]; }
    Vector_Rectangle* Zone_Marker() const { return Marker; }

    Vector_Label* Port_Label() const { return Port; }
    Vector_Label* Device_Label() const { return Device; }
    Vector_Label* Version_Label() const { return Version; }
    Vector_Label* Date_Label() const { return Date; }
    Vector_Label* Status_Label() const { return Status; }
    Vector_Label* Quality_Label() const { return Quality; }
    Vector_Label* Cylinder_Note_Label() const { return Cylinder_Note; }
    Vector_Button* Search_Button() const { return Search; }
    Vector_Rectangle* Lamp() const { return Lamp_; }

    // The user closed it (the program ends with it).
    std::function<void()> Closed;
    // The window became the active one (its texts follow the language chosen since).
    std::function<void()> Activated;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    bool Locked = false;
    std::vector<QPointer<Vector_Item>> Locked_Items;
    Vector_Button* Add_Button(Vector_Panel* panel, const char* name, const char* text, qreal x, qreal y);
    // Places the status line, the link panel and the switch panel beside it by their texts' lines; the layout
    // grows by what they need beyond their design height.
    void Lay_Out_Link_Area();
    void Right_Button_Page(Vector_Item* item, int page);

    Tools_3D_Services* Services = nullptr;
    Vector_Panel* Status_Panel = nullptr;
    Vector_Panel* Link_Panel = nullptr;
    Vector_Panel* Pult_Panel = nullptr;
    Vector_Label* Port = nullptr;
    Vector_Label* Device = nullptr;
    Vector_Label* Version = nullptr;
    Vector_Label* Date = nullptr;
    Vector_Label* Status = nullptr;
    Vector_Label* Quality = nullptr;
    Vector_Label* Firm_Name = nullptr;
    Vector_Label* Jet_Caption = nullptr;
    Vector_Label* Cylinder_Note = nullptr;
    Vector_Button* Search = nullptr;
    Vector_Rectangle* Lamp_ = nullptr;
    std::array<Vector_Rectangle*, 5> Zones {};
    Vector_Rectangle* Marker = nullptr;
};
