/*
 * Runs the new-car wizard as a small state machine and holds the value rules of its editors. Start
 * resets the step and the buttons; Next and Back move between steps, and Next returns an
 * Input_Move telling the window what to save, send or wait for. Entering the last step sets
 * Waiting_Save, which Saved, Wait_Timed_Out, Transfer_Failed, Back, Cancel or Closed ends. The
 * remaining functions keep no state: they write step keys into a key file, check typed values and
 * prepare pictures and comment text.
 */
#include "config/input_wizard.h"
#include "config/config_members.h"
#include "config/configuration.h"
#include "config/key_file.h"
#include <algorithm>

Input_Move Input_Wizard::Start(bool connected, bool engine_running)
{
    Input_Move move;
    Back_Enabled = false;
    Next_Enabled = false;
    Cancel_Enabled = true;
    Start_ACB_Enabled = false;
    Waiting_Save = false;
    Input_Step = Input_Step_First;
    // Next is passed over here, so the mode request it could make on entering step 2 is made here,
    // whatever the work state. Back stays disabled until the first Next.
    if (connected && engine_running) {
        move.Pending_Request = Input_Request_Mode;
        Next_Enabled = true;
        Input_Step = 2;
    }
    return move;
}

Input_Move Input_Wizard::Next(bool connected, int work_state)
{
    Input_Move move;
    if (!Next_Enabled || Input_Step >= Input_Step_Last)
        return move;
    Back_Enabled = true;
    // Taken before the increment, so it names the step being left: going from 3 to 4 saves steps 1
    // to 3.
    move.Save_Up_To = Input_Step;
    ++Input_Step;
    // Work state 1 is petrol; the mode request lets the controller report its state anew.
    if (Input_Step == 2 && work_state != 1)
        move.Pending_Request = Input_Request_Mode;
    if (Input_Step == Input_Step_Last) {
        Next_Enabled = false;
        Start_ACB_Enabled = false;
        // With a controller, both buttons stay locked until the save is confirmed, times out or
        // the transfer fails. Without one there is nothing to confirm, so they stay usable.
        Back_Enabled = !connected;
        Cancel_Enabled = !connected;
        move.Name_Car_File = Car_File_Set;
        move.Transmit = connected;
        move.Start_Wait = true;
        Waiting_Save = true;
    }
    return move;
}

void Input_Wizard::Back()
{
    if (!Back_Enabled || Input_Step <= Input_Step_First)
        return;
    // The last step disables Next, so going back has to enable it again. On step 1 the next
    // Engine_State call decides it anew.
    Next_Enabled = true;
    --Input_Step;
    // Leaving the last step ends its wait.
    Waiting_Save = false;
    Start_ACB_Enabled = false;
    if (Input_Step == Input_Step_First)
        Back_Enabled = false;
}

Request_Code Input_Read_Config_Request(int firmware_version)
{
    // Not a single threshold: versions 200 to 219 use the old request although 199 uses the new
    // one.
    const bool new_read = (firmware_version >= 155 && firmware_version <= 199) || firmware_version >= 220;
    return new_read ? Input_Request_Read_Config_New : Input_Request_Read_Config_Old;
}

// The step and the buttons keep their values; Start resets them for the next run.
Request_Code Input_Wizard::Cancel(bool connected, int firmware_version)
{
    Car_File_Set = false;
    Car_File_Ask_Overwrite = false;
    Waiting_Save = false;
    return connected ? Input_Read_Config_Request(firmware_version) : Request_Code::None;
}

void Input_Wizard::Engine_State(bool running)
{
    // Past step 1 the engine state is ignored, so an engine that stops later does not block Next.
    if (Input_Step == Input_Step_First)
        Next_Enabled = running;
}

void Input_Wizard::Saved(bool connected)
{
    Waiting_Save = false;
    // A confirmation can arrive after the user has left the last step; it then ends the wait but
    // must not change that step's buttons.
    if (Input_Step != Input_Step_Last)
        return;
    Start_ACB_Enabled = connected;
    Back_Enabled = true;
    Cancel_Enabled = true;
}

void Input_Wizard::Wait_Timed_Out()
{
    // A timeout outside the wait changes nothing. After a real one the wizard stays on the last
    // step with Start_ACB_Enabled still false, since no save was confirmed.
    if (!Waiting_Save)
        return;
    Waiting_Save = false;
    Back_Enabled = true;
    Cancel_Enabled = true;
}

void Input_Wizard::Transfer_Failed()
{
    // A failure on step 13 returns to 12 with Next enabled, so pressing it again repeats the save
    // and, if connected, the transfer. On step 1 there is no step to return to, and Next is left
    // as it was.
    if (Input_Step > Input_Step_First) {
        Next_Enabled = true;
        Waiting_Save = false;
        Start_ACB_Enabled = false;
        Cancel_Enabled = true;
        --Input_Step;
    }
    if (Input_Step == Input_Step_First)
        Back_Enabled = false;
    else
        Back_Enabled = true;
}

void Input_Wizard::Closed()
{
    Input_Open = false;
    Waiting_Save = false;
}

// The names must match configuration members: Input_Write_Step_Keys skips a name that Find_Member
// does not know, without reporting it.
QStringList Input_Step_Keys(int step)
{
    switch (step) {
    case 2:
        return { "Car_Model", "Car_Engine", "Car_Jet", "Date_Mounting" };
    case 3:
        return { "User_Name", "User_Phone", "User_Address", "User_eMail", "Car_Comments" };
    case 5:
        return { "RPM_Source" };
    case 6:
        return { "LPG_on" };
    case 7:
        return { "Inject_Type" };
    case 8:
        return { "Polarity_Pulse", "MonoInject", "NoSequentInject" };
    case 9:
        return { "PG_Temper", "PG_Pressure", "PG_RPM", "PG_Time", "PG_Delay", "PG_Preheating" };
    case 10:
        return { "GP_Buzzer", "GP_Pressure", "GP_Time", "GP_RPM_Temp", "GP_RPM_Petrol", "GP_RPM_Gas" };
    case 11:
        return { "Liambda_Type", "Liambda_Sensor" };
    case 12:
        return { "Pressure_1_Bar" };
    default:
        return {};
    }
}

void Input_Write_Step_Keys(Key_File& file, const Configuration_Class& config, int up_to,
    const std::function<QByteArray(const QString& key)>& comment,
    const std::function<QByteArray(const QString& text)>& encode)
{
    // Earlier steps are written again each time, so values changed after going back replace their
    // old entries. This changes only the entries held by the Key_File; the caller still has to
    // save it.
    for (int step = Input_Step_First; step <= std::min(up_to, Input_Step_Last); ++step)
        for (const QString& key : Input_Step_Keys(step)) {
            const Member_Descriptor* d = Find_Member(key);
            if (!d)
                continue;
            QByteArray value;
            switch (d->Kind) {
            case Member_Kind::Flag:
                // Key_File_Read_Bool accepts just these two words, in either case.
                value = Member_Int(config, *d) != 0 ? QByteArrayLiteral("True") : QByteArrayLiteral("False");
                break;
            case Member_Kind::Integer:
                value = QByteArray::number(Member_Int(config, *d));
                break;
            default:
                value = encode(Member_Text(config, *d));
                break;
            }
            file.Key_File_Write(key.toLatin1(), value, comment(key + QStringLiteral("_Rem")));
        }
}

namespace
{

// Single dots and empty text pass; "a.b" is allowed and "a..b" is not.
bool Car_Number_Allowed(const QString& text)
{
    if (text.contains(QStringLiteral("..")))
        return false;
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    return std::none_of(text.begin(), text.end(),
        [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F || forbidden.contains(c); });
}

} // namespace

Car_Number_Check Check_Car_Number(
    const QString& previous, const QString& typed, const std::function<QByteArray(const QString& text)>& encode)
{
    Car_Number_Check check;
    // Checked before the length, so a forbidden character refuses the whole text even where the
    // cut would have removed it.
    if (!Car_Number_Allowed(typed)) {
        check.Text = previous;
        check.Refused = true;
        return check;
    }
    check.Text = typed;
    // Cut whole characters until the encoded name fits (a surrogate pair goes as one).
    while (encode(check.Text).size() > Car_Number_Max_Bytes) {
        check.Cut = true;
        // Chopping only the low half of a pair would leave a lone high surrogate at the end.
        int cut = 1;
        if (check.Text.size() >= 2 && check.Text.back().isLowSurrogate())
            cut = 2;
        check.Text.chop(cut);
    }
    return check;
}

// The limits belong to different ranges going up and down, so a step can be undone: 10 goes up to
// 20 and down to 9, 300 goes up to 350 and 350 back to 300. The clamp turns 1980 plus 50 into
// 2000.
int RPM_Sensitiv_Step(int position, bool up)
{
    int increment;
    if (up)
        increment = position < 10 ? 1 : position < 300 ? 10 : 50;
    else
        increment = position <= 10 ? 1 : position <= 300 ? 10 : 50;
    return std::clamp(position + (up ? increment : -increment), Input_Sensitiv_Min, Input_Sensitiv_Max);
}

namespace
{

constexpr int Temperature_Step = 5;
// This minimum lies one Temperature_Step above GP_TempVap_Min, so even a clash at 5 leaves room to
// push the vaporizer value down to 0.
constexpr int PG_Temper_Min = 5;
constexpr int PG_Temper_Max = 110;
constexpr int GP_TempVap_Min = 0;
constexpr int GP_TempVap_Max = 110;

} // namespace

Temperature_Pair Step_PG_Temper(int pg_temper, int gp_tempvap, int new_pg_temper)
{
    // Clamping comes before the comparison, because it can cause the clash: 115 becomes 110, and a
    // vaporizer value of 110 is then pushed to 105. Only equal values are corrected; the order of
    // the two is not enforced.
    Temperature_Pair pair { std::clamp(new_pg_temper, PG_Temper_Min, PG_Temper_Max), gp_tempvap, false };
    if (pair.PG_Temper == gp_tempvap) {
        if (gp_tempvap - Temperature_Step < GP_TempVap_Min)
            return { pg_temper, gp_tempvap, true };
        pair.GP_TempVap = gp_tempvap - Temperature_Step;
    }
    return pair;
}

Temperature_Pair Step_GP_TempVap(int pg_temper, int gp_tempvap, int new_gp_tempvap)
{
    Temperature_Pair pair { pg_temper, std::clamp(new_gp_tempvap, GP_TempVap_Min, GP_TempVap_Max), false };
    if (pair.GP_TempVap == pg_temper) {
        // With pg_temper at 30, a step onto 30 moves it to 35. At 110 it would need 115, so both
        // old values are returned.
        if (pg_temper + Temperature_Step > PG_Temper_Max)
            return { pg_temper, gp_tempvap, true };
        pair.PG_Temper = pg_temper + Temperature_Step;
    }
    return pair;
}

bool Polarity_After_Toggle(bool polarity_plus, bool plus_box, bool checked)
{
    // Only a tick changes the polarity. An untick returns the stored value, from which the window
    // can set both boxes again.
    if (checked)
        return plus_box;
    return polarity_plus;
}

std::vector<QPoint> Polarity_Pulse_Points(bool plus, int width)
{
    // Picture y grows downwards, so 10 is the upper line and 40 the lower. Repeated x values make
    // the vertical edges.
    const int rest = plus ? 40 : 10;
    const int pulse = plus ? 10 : 40;
    return { { 0, rest }, { 30, rest }, { 30, pulse }, { 50, pulse }, { 50, rest }, { width, rest } };
}

std::vector<QLine> Polarity_Sign_Lines(bool plus)
{
    std::vector<QLine> lines { QLine(0, 7, 14, 7) };
    if (plus)
        lines.emplace_back(7, 0, 7, 14);
    return lines;
}

Input_Firmware_Enabling Input_Enabling_For(int firmware_version)
{
    // The values follow the field order of Input_Firmware_Enabling; version 210 gives true, true,
    // false.
    return { firmware_version >= 200, firmware_version >= 205, firmware_version >= 224 };
}

QStringList Input_Non_Default_Keys(const Configuration_Class& config, bool preheating_enabled, bool tempvap_enabled)
{
    const std::pair<const char*, int> defaults[]
        = { { "PG_Temper", 30 }, { "PG_Pressure", 6 }, { "PG_RPM", 600 }, { "PG_Time", 20 }, { "PG_Delay", 5 },
              { "GP_Pressure", 5 }, { "GP_Time", 10 }, { "PG_Preheating_ms", 10 }, { "GP_TempVap", 20 } };
    QStringList keys;
    // The result keeps the table's order, and names Find_Member does not know are left out.
    for (const auto& [key, value] : defaults) {
        const QString name = QLatin1String(key);
        if ((name == QLatin1String("PG_Preheating_ms") && !preheating_enabled)
            || (name == QLatin1String("GP_TempVap") && !tempvap_enabled))
            continue;
        if (const Member_Descriptor* d = Find_Member(name); d && Member_Int(config, *d) != value)
            keys += name;
    }
    return keys;
}

QString Store_Comments(const QString& memo_text)
{
    QString text = memo_text;
    // CR LF must be folded before single CRs, or one line break would become two. Each break ends
    // up as one 0x1D 0x1A pair, which Key_File does not alter inside a value, whereas it drops CR
    // and turns LF into a blank.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QStringLiteral("\x1D\x1A"));
    return text;
}

QString Load_Comments(const QString& stored)
{
    QString text = stored;
    // The pair goes first, or its two characters would give two line breaks. Lone marks count as
    // breaks too, and the result holds LF only, whatever the text had before storing.
    text.replace(QStringLiteral("\x1D\x1A"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\x1D'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\x1A'), QLatin1Char('\n'));
    return text;
}
