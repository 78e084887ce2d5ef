#pragma once
#include <QRectF>
#include <QString>
#include <array>
#include <functional>
#include <vector>

// Button types of a 3D message; the type is the button's tag.
// Loader: a button that says it opens the loader.
enum class MSG_3D_Button : uint8_t { None = 0, OK = 1, Yes = 2, No = 3, Cancel = 4, Setting = 5, Loader = 6 };

// What pressing a button of a kind does (besides closing the message).
enum class MSG_3D_Reaction : uint8_t {
    None,
    Skip, // only the one-shot activation skip
    Open_Loader, // OK or Loader: the loader window; Cancel only closes
    Loader_When_Connected, // OK or Yes while a controller answers: the loader window
    Password_Page, // Setting: the configuration window's password page
    Clear_Password_Factory, // Yes
    Clear_Password, // Yes
    Set_Password, // Yes
};

struct MSG_3D_Kind_Row {
    int Kind = 0;
    std::array<MSG_3D_Button, 3> Buttons {};
    int Countdown_Ms = 0;
    int Width_Percent = 30;
    MSG_3D_Reaction Reaction = MSG_3D_Reaction::None;
    bool Skip = false;
    int Button_Count() const;
};

// The row of a kind, or nullptr outside 1..22.
const MSG_3D_Kind_Row* MSG_3D_Find_Kind(int kind);

// The message text of a kind: language texts of the kind's keys and the text given with it.
QString MSG_3D_Build_Text(int kind, const QString& given, const std::function<QString(const QString&)>& lang_text);

// The places in a message window: the text panel and the buttons strip inside the layout, the buttons, the
// indicator and the countdown label.
struct MSG_3D_Layout {
    QRectF Text_Panel;
    QRectF Strip;
    bool Strip_Visible = true;
    std::vector<QRectF> Buttons; // in strip coordinates
    QRectF Indicator; // in strip coordinates; empty without a countdown
    QRectF Countdown_Label; // in strip coordinates; empty without a countdown
};
MSG_3D_Layout MSG_3D_Lay_Out(int buttons, bool countdown, int width_percent);

// What the message service asks of the rest of the program.
class MSG_3D_Reactions
{
public:
    virtual ~MSG_3D_Reactions() = default;
    virtual void Set_Skip_Next_Activate() = 0;
    virtual bool Link_Connected() = 0;
    virtual void Open_Loader() = 0;
    // The configuration window, at once, at a page (41: the password page).
    virtual void Open_CFG_Page_Now(int page) = 0;
    virtual void Clear_Password(bool factory_settings) = 0;
    virtual void Set_Password() = 0;
    // The user closed the message that the controller cannot be served: the program ends at the next reply.
    virtual void Request_Exit() = 0;
    // The do-not-show box of the password warning.
    virtual void Set_Check_Password(bool on) = 0;
};

// The one message of the 3D program: a new message replaces the one on screen, the same one asked again is
// ignored. The window and its two timers drive it: `Display` at the start timer's tick, `Countdown_Tick` at the
// countdown timer's, `Closed` from the window's close.
class MSG_3D_Service
{
public:
    explicit MSG_3D_Service(MSG_3D_Reactions& reactions)
        : React(reactions)
    {
    }

    // False when nothing changes: the same kind and text, or a kind 21 is on screen (it stays until closed). A new
    // message cancels a close still running for the one it replaces: it stays until answered or closed itself.
    // The missing temperature table (kind 12) never hides a firmware message: it waits until that one is closed
    // (also when the firmware message comes second); false then too. A firmware message that comes over the
    // table's, another controller's (kind 13) or the not-served firmware's (kind 2) takes the screen and the one
    // it covers waits behind it: each is shown in turn, in the order they were covered.
    bool Show_MSG_3D(int kind, const QString& text);
    // The start timer's tick: the message is (re)built. False when the kind has no row: the message closes.
    bool Display();
    // Ends the message: the next countdown tick (200 ms) closes the window.
    void Close_MSG_3D();
    // One tick of the countdown; true when the window closes now.
    bool Countdown_Tick();
    void Press(MSG_3D_Button button);
    // The window closed. A message asked for and not yet shown stays asked for. True when a message that waited
    // behind the closed one is asked for now (the start timer shows it).
    bool Closed();
    void Not_Show_Box_Changed(bool ticked);

    // The countdown label's text: prefix, seconds left with one decimal, unit.
    QString Countdown_Text() const;

    int Kind = 0;
    QString Text;
    bool Showing = false;
    bool Start_Pending = false;
    bool Countdown_Running = false;
    // A close runs for the message on screen (its countdown ends in the window's close).
    bool Closing = false;
    bool Not_Show_Box = false;
    int Interval_Ms = 100;
    int Remaining_Ms = 0;
    int Ticks = 0;
    QString Countdown_Prefix;
    QString Seconds_Unit;

    // The messages that wait behind the one on screen, oldest first; one of a kind.
    struct Waiting_Message {
        int Kind = 0;
        QString Text;
    };
    std::vector<Waiting_Message> Waiting;

private:
    void Reset();
    void Wait(int kind, const QString& text);
    MSG_3D_Reactions& React;
};
