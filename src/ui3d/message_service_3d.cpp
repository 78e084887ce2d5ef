/*
 * Decides which message the 3D message window shows, lays it out and carries out what its buttons
 * ask for. Show_MSG_3D takes a message and marks it as pending, Display makes it the shown one and
 * starts its countdown, and Closed clears it and brings up the next waiting one. A press or a
 * close request does not end the message at once: it sets the countdown to zero ticks, and the
 * next Countdown_Tick reports the end. The current kind, its text and the flags are shared by all
 * these steps, so their order matters.
 */
#include "ui3d/message_service_3d.h"
#include "ui3d/text_helpers_3d.h"
#include <QLocale>
#include <utility>

namespace
{

using B = MSG_3D_Button;
using R = MSG_3D_Reaction;

// The rows must stay in the order of their kinds without gaps, because MSG_3D_Find_Kind uses kind
// - 1 as the index. A new kind goes at the end and needs a larger array size. A countdown of 0
// means the message stays until it is closed.
const std::array<MSG_3D_Kind_Row, 22> Kinds { {
    { 1, { B::OK }, 0, 30, R::None, true },
    // The firmware this program cannot serve: the fitter opens the loader, or closes the message and nothing is sent.
    { 2, { B::Loader, B::Cancel }, 0, 40, R::Open_Loader, false },
    { 3, { B::OK }, 0, 30, R::None, true },
    { 4, { B::OK, B::Setting }, 0, 30, R::Password_Page, false },
    { 5, { B::OK }, 3000, 30, R::None, true },
    { 6, { B::Yes, B::No }, 0, 30, R::Clear_Password_Factory, false },
    { 7, { B::Yes, B::No }, 0, 30, R::Clear_Password, false },
    { 8, { B::Yes, B::No }, 0, 30, R::Set_Password, false },
    { 9, { B::OK }, 5000, 30, R::None, true },
    { 10, { B::OK }, 5000, 30, R::None, true },
    { 11, { B::OK }, 5000, 30, R::None, true },
    { 12, { B::OK }, 0, 30, R::None, true },
    { 13, { B::OK }, 0, 30, R::None, true },
    { 14, { B::OK }, 0, 30, R::None, true },
    { 15, { B::OK }, 0, 50, R::Loader_When_Connected, false },
    { 16, { B::Yes, B::No }, 0, 40, R::Loader_When_Connected, false },
    { 17, { B::OK }, 3000, 30, R::None, true },
    { 18, {}, 0, 30, R::None, false },
    { 19, {}, 0, 30, R::None, false },
    { 20, {}, 0, 30, R::None, false },
    { 21, { B::OK }, 0, 30, R::None, true },
    { 22, { B::OK }, 3000, 30, R::None, true },
} };

// Design sizes of the message window's layout.
constexpr qreal Layout_Width = 334;
constexpr qreal Layout_Height = 165;
constexpr qreal Panel_Left = 3;
constexpr qreal Panel_Top = 3;
constexpr qreal Panel_Width = 329;
constexpr qreal Panel_Height = 133;
// Top edge, text panel and strip take 3 + 133 + 27 = 163 of the height of 165, which leaves 2
// below the strip.
constexpr qreal Strip_Height = 27;

} // namespace

int MSG_3D_Kind_Row::Button_Count() const
{
    // Places holding None are unused, so the count can be smaller than the array.
    int n = 0;
    for (MSG_3D_Button b : Buttons)
        n += b != MSG_3D_Button::None ? 1 : 0;
    return n;
}

const MSG_3D_Kind_Row* MSG_3D_Find_Kind(int kind)
{
    // Kind 0, the state without a message, also ends here, so callers have to handle null.
    if (kind < 1 || kind > int(Kinds.size()))
        return nullptr;
    return &Kinds[size_t(kind - 1)];
}

QString MSG_3D_Build_Text(int kind, const QString& given, const std::function<QString(const QString&)>& lang_text)
{
    // Each key goes through the caller's function, so that function must be set for every kind
    // that uses a language key.
    const auto t = [&lang_text](const char* key) { return lang_text(QString::fromLatin1(key)); };
    switch (kind) {
    case 1:
        return t("MSG_OLD_Version") + QStringLiteral(" <<ViretoGAS>>. ") + t("MSG_New_Version")
            + QStringLiteral(" 3.02; 2.54; x.44");
    case 2:
        return t("MSG_OLD_Version") + QStringLiteral(" <<ViretoGAS>>. ") + t("MSG_New_Version_NoLoader");
    case 3:
        return t("Error_MSG_Run_ACB");
    case 4:
        return t("Label_PSW_Warning");
    case 5:
        return t("Label_PSW_Ok");
    case 6:
    // The three password questions share one text; only their reactions differ.
    case 7:
    case 8:
        return t("Error_Sure") + QStringLiteral(" ?");
    case 9:
        return t("Label_PSW_Def");
    case 10:
        return t("Label_PSW_Clr");
    case 11:
        return t("Label_PSW_Set");
    case 12:
        return given + QLatin1Char(' ') + t("Error_File_not_found") + QLatin1Char(' ') + t("Error_Temperature");
    case 14:
        return t("Text_Full_File");
    case 15:
        return t("Error_HEX_Version");
    case 16:
        return t("New_HEX_Version") + QLatin1Char(' ') + given;
    case 19:
        return t("Error_ComPort_Block");
    case 20:
        return t("Error_ComPort_UnBlock");
    case 21:
        return t("Error_Version");
    case 22:
        return t("Loader_Save_CFG") + QStringLiteral(" \"Temp.cfg\"");
    default: // 13, 17, 18: the text given
        return given;
    }
}

MSG_3D_Layout MSG_3D_Lay_Out(int n, bool countdown, int percent)
{
    // Text_Panel and Strip are in window coordinates, while the indicator, the countdown label and
    // the buttons are placed relative to the strip.
    MSG_3D_Layout l;
    l.Text_Panel = QRectF(Panel_Left, Panel_Top, Panel_Width, Panel_Height);
    l.Strip = QRectF(Panel_Left, Panel_Top + Panel_Height, Panel_Width, Strip_Height);
    const qreal w_strip = l.Strip.width();
    // The strip grows upward to `height`, the text panel giving up the same.
    const auto grow_to = [&l](qreal height) {
        if (l.Strip.height() >= height)
            return;
        const qreal more = height - l.Strip.height();
        // Moving the top of a QRectF keeps its bottom, so the strip grows upward. Taking the same
        // amount from the text panel keeps the two touching.
        l.Strip.setTop(l.Strip.top() - more);
        l.Text_Panel.setHeight(l.Text_Panel.height() - more);
    };
    // Without buttons and countdown the text panel takes the full height less both edges: 165 - 6
    // = 159.
    if (n == 0 && !countdown) {
        l.Strip_Visible = false;
        l.Text_Panel.setHeight(Layout_Height - 2 * Panel_Top);
        return l;
    }
    if (n == 0) {
        // The strip goes from 27 to 30, so the text panel shrinks to 130 and the strip starts at
        // 133.
        const qreal diff = 30 - l.Strip.height();
        l.Text_Panel.setHeight(l.Text_Panel.height() - diff);
        l.Strip = QRectF(l.Strip.left(), l.Strip.top() - diff, w_strip, 30);
        l.Indicator = QRectF(0, 0, 30, 30);
        l.Countdown_Label = QRectF(30, 0, l.Text_Panel.width() - 30, 30);
        return l;
    }
    qreal button_height = 0;
    qreal indicator = 0;
    if (countdown) {
        // The strip becomes 52 high and the text panel 108. Buttons of 22 from y 5 end at 27, and
        // the countdown label from 32 to 47 fits below them.
        grow_to(52);
        button_height = l.Strip.height() > 52 ? l.Strip.height() - 30 : 22;
        indicator = l.Strip.height();
        l.Indicator = QRectF(0, 0, indicator, indicator);
        l.Countdown_Label = QRectF(indicator, button_height + 10, l.Text_Panel.width() - indicator, 15);
    } else {
        // A height of 32 holds a button of 22 with 5 above and below it.
        grow_to(32);
        button_height = l.Strip.height() > 32 ? l.Strip.height() - 10 : 22;
    }
    // The gaps and the indicator come off before the percentage is taken, so even 100 percent
    // fits. Two buttons at 30 percent without countdown are (329 - 15) x 0.3 = 94.2 wide.
    const qreal w = (w_strip - (5 * n + 5) - indicator) * percent / 100;
    const qreal row = n * w + 5 * (n - 1);
    // Centres the row in the space right of the indicator. In the same example the row is 193.4
    // wide and starts at 67.8.
    const qreal first = indicator + (w_strip - row - indicator) / 2;
    for (int k = 0; k < n; ++k)
        l.Buttons.push_back(QRectF(first + k * (w + 5), 5, w, button_height));
    return l;
}

namespace
{
// The messages about the controller's firmware: what the fitter must do before the controller is served well.
bool Firmware_Kind(int kind)
{
    return kind == 1 || kind == 2 || kind == 15 || kind == 16 || kind == 17;
}
constexpr int Temperature_Table_Kind = 12;
// What a firmware message must not push out unseen: the table's message, another controller answering, and the
// firmware this program cannot serve (which leaves the windows grey).
bool Kept_Behind_Firmware(int kind)
{
    return kind == Temperature_Table_Kind || kind == 13 || kind == 2;
}
} // namespace

void MSG_3D_Service::Wait(int kind, const QString& text)
{
    // A kind waits only once: a later text replaces the earlier one but keeps its place in the
    // queue.
    for (Waiting_Message& waiting : Waiting)
        if (waiting.Kind == kind) {
            waiting.Text = text;
            return;
        }
    Waiting.push_back({ kind, text });
}

bool MSG_3D_Service::Show_MSG_3D(int kind, const QString& text)
{
    // Repeating the current message changes nothing, so a caller that reports the same state again
    // does not restart its countdown.
    if (kind == Kind && text == Text)
        return false;
    // The fitter has to see why the program will end: nothing replaces that message.
    if (Kind == 21 && (Showing || Start_Pending))
        return false;
    const bool on_screen = Showing || Start_Pending;
    // The table message does not replace a firmware message but queues behind it.
    if (on_screen && kind == Temperature_Table_Kind && Firmware_Kind(Kind)) {
        Wait(kind, text);
        return false;
    }
    // The opposite case: the firmware message takes over and the one on screen is queued. Kind 16
    // arriving over kind 13 shows 16 and brings 13 back after it closes.
    if (on_screen && kind != Kind && Kept_Behind_Firmware(Kind) && Firmware_Kind(kind))
        Wait(Kind, Text);
    // The message on screen no longer waits as well.
    std::erase_if(
        Waiting, [&](const Waiting_Message& waiting) { return waiting.Kind == kind && waiting.Text == text; });
    // From here the new message counts as the current one, although the window may still show the
    // old one until Display runs.
    Kind = kind;
    Text = text;
    Start_Pending = true;
    // A close asked for the message on screen is not one for the message that replaces it.
    Closing = false;
    Countdown_Running = false;
    return true;
}

bool MSG_3D_Service::Display()
{
    Start_Pending = false;
    // The new message replaces one still on screen. Reset drops the old countdown and close
    // request but would also clear the new kind and text, so these and the tick box are carried
    // over it.
    if (Showing) {
        const int kind = Kind;
        const QString text = Text;
        const bool box = Not_Show_Box;
        Reset();
        Kind = kind;
        Text = text;
        Not_Show_Box = box;
    }
    Showing = true;
    const MSG_3D_Kind_Row* row = MSG_3D_Find_Kind(Kind);
    // A kind without a row cannot be shown; the close request lets the window end through the
    // normal countdown path.
    if (!row) {
        Close_MSG_3D();
        return false;
    }
    if (row->Countdown_Ms > 0) {
        Remaining_Ms = row->Countdown_Ms;
        // With an interval of 200 ms, 3000 ms gives 15 ticks.
        Ticks = row->Countdown_Ms / Interval_Ms;
        Countdown_Running = true;
    }
    return true;
}

void MSG_3D_Service::Close_MSG_3D()
{
    Closing = true;
    // Zero ticks make the next Countdown_Tick report the end, so the window is not closed from
    // inside the call that asked for it.
    Ticks = 0;
    Interval_Ms = 200;
    Countdown_Running = true;
}

bool MSG_3D_Service::Countdown_Tick()
{
    if (!Countdown_Running)
        return false;
    // The end is reported one call after the last step: 15 ticks count down over 15 calls and the
    // 16th returns true, so the remaining time reaches 0 first.
    if (Ticks == 0) {
        Countdown_Running = false;
        Closing = false;
        return true;
    }
    Remaining_Ms -= Interval_Ms;
    --Ticks;
    return false;
}

QString MSG_3D_Service::Countdown_Text() const
{
    return Countdown_Prefix + QLatin1Char(' ') + Fixed_Text_3D(Remaining_Ms / 1000.0, 1) + QLatin1Char(' ')
        + Seconds_Unit;
}

void MSG_3D_Service::Press(MSG_3D_Button button)
{
    // Stopped first, so that the message cannot run out while its reaction is being carried out.
    Countdown_Running = false;
    if (const MSG_3D_Kind_Row* row = MSG_3D_Find_Kind(Kind)) {
        if (row->Skip)
            React.Set_Skip_Next_Activate();
        switch (row->Reaction) {
        case MSG_3D_Reaction::Open_Loader:
            // Opens the loader without asking for a link, unlike the next case.
            if (button == MSG_3D_Button::OK || button == MSG_3D_Button::Loader)
                React.Open_Loader();
            break;
        case MSG_3D_Reaction::Loader_When_Connected:
            if ((button == MSG_3D_Button::OK || button == MSG_3D_Button::Yes) && React.Link_Connected())
                React.Open_Loader();
            break;
        case MSG_3D_Reaction::Password_Page:
            if (button == MSG_3D_Button::Setting)
                React.Open_CFG_Page_Now(41);
            break;
        case MSG_3D_Reaction::Clear_Password_Factory:
            if (button == MSG_3D_Button::Yes)
                React.Clear_Password(true);
            break;
        case MSG_3D_Reaction::Clear_Password:
            if (button == MSG_3D_Button::Yes)
                React.Clear_Password(false);
            break;
        case MSG_3D_Reaction::Set_Password:
            if (button == MSG_3D_Button::Yes)
                React.Set_Password();
            break;
        default:
            break;
        }
    }
    // Every button closes the message, also one without a reaction such as "No" or "Cancel".
    Close_MSG_3D();
}

bool MSG_3D_Service::Closed()
{
    // The request comes when the fitter closed the message, so the windows it disabled never stay so.
    const bool exit = Kind == 21 && !Start_Pending;
    // Cleared before the next message is requested below; otherwise Show_MSG_3D would take the
    // closed one as still on screen.
    Showing = false;
    if (Start_Pending) {
        // A message asked for after the one that closed: it still comes.
        Closing = false;
        Countdown_Running = false;
        return false;
    }
    // Kind 21 has to be recognised before this, as Reset clears the kind.
    Reset();
    if (exit) {
        React.Request_Exit();
        return false;
    }
    // True tells the caller that another message is pending and needs Display.
    if (Waiting.empty())
        return false;
    // The message that waited longest behind the closed one comes now.
    const Waiting_Message next = Waiting.front();
    // The entry was copied first, because erasing it would leave a reference to it invalid.
    Waiting.erase(Waiting.begin());
    return Show_MSG_3D(next.Kind, next.Text);
}

void MSG_3D_Service::Not_Show_Box_Changed(bool ticked)
{
    // Only the password warning passes its tick box on; ticking it turns the password check off.
    if (Kind == 4)
        React.Set_Check_Password(!ticked);
}

void MSG_3D_Service::Reset()
{
    // Showing and the waiting messages are left alone, because Display calls this while the window
    // is open and the queue must outlive each message.
    Kind = 0;
    Text.clear();
    Start_Pending = false;
    Countdown_Running = false;
    Closing = false;
    Not_Show_Box = false;
}
