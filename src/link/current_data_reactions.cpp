/*
 * Handles one current-data reply from decoding to page refresh, turning the live state into lamps,
 * status messages, sounds and the error list. Reactions to changes compare the new state with a
 * remembered one: the shown work state, the last level mode, the ring's last status byte and the
 * last error bytes. The injection times pass through averaging and then blow-off or cut-off
 * handling before their averages are taken again. The level display and the check for missing gas
 * injection are free functions that only compute from their arguments.
 */
#include "link/current_data_reactions.h"
#include "config/option_lists.h"
#include "link/current_data.h"
#include "link/current_data_status.h"
#include "link/firmware_version.h"
#include "link/link_codec.h"
#include "link/link_warnings.h"
#include "link/status_ring.h"
#include "link/transfer_state.h"
#include <algorithm>

namespace
{

const QString Software_Level = QStringLiteral("SOFTWARE");

bool Bit(uint8_t byte, int bit)
{
    return (byte >> bit) & 1;
}

Level_LEDs Green_All()
{
    Level_LEDs lit;
    lit.Green.fill(true);
    return lit;
}

// The lamps of the software sensor's level modes in gas mode.
Level_LEDs Level_Mode_Pattern(int mode)
{
    Level_LEDs lit;
    switch (mode) {
    case 2:
        lit = Green_All();
        lit.Red = true;
        break;
    case 4:
        lit.Red = true;
        break;
    case 8:
        lit = Green_All();
        lit.Yellow = true;
        break;
    // Modes 0 and 1 and unknown values show plain green, the same picture as gas mode without the
    // software sensor.
    default:
        lit = Green_All();
        break;
    }
    return lit;
}

} // namespace

Level_Display Compute_Level_Display(const Live_State& live, const Configuration_Class& config)
{
    Level_Display d;
    const bool gas = live.Work_State == Work_State_Gas;
    if (config.Level_Type == Software_Level) {
        // A counter of 112500000 shows as 1.00000 here and gives a bar value of 53 below.
        d.Level_Current = QString::number(double(live.Level_Counter) * 32.0 / 3600000000.0, 'f', 5);
        d.Value = gas ? int(live.Level_Counter >> 21) : 0;
        d.Marker_Maximum = config.Level_Reference;
        if (gas && live.Level_Sensor_Mode == 8) {
            d.Paint_LEDs = true;
            // With a reference of 60 the step is 10 and the thresholds run 50, 40, 30, 20, 10. A
            // value of 25 leaves the first three items green and the last two dark; red comes on
            // from 50.
            const int step = config.Level_Reference / 6;
            d.Yellow_Item = Colour_Level_Dark;
            for (int k = 0; k < 5; ++k) {
                // Green5 lights first: it needs one sixth of the reference, Green1 five.
                const int threshold = (5 - k) * step;
                d.Green_Items[size_t(k)] = d.Value < threshold ? Colour_Level_Green : Colour_Level_Dark;
            }
            d.Red_Item = d.Value < 5 * step ? Colour_Level_Dark : Colour_Level_Red;
        }
    } else {
        d.Value = live.Level_Input;
        d.Marker_Maximum = 1023;
    }
    d.Level_Volts = QString::number(double(live.Level_Input) * 5.0 / 1023.0, 'f', 2);
    // A reference of 0 gives the marker no scale, so it is hidden.
    d.Show_Marker = gas && d.Marker_Maximum != 0;
    return d;
}

bool Compute_No_Gas_Injection(const Live_State& live, int cylinders)
{
    if (live.Work_State != Work_State_Automatic || live.Average_Gas_Time != 0)
        return false;
    // In automatic mode Current_Data_Averages has already forced the gas average to 0, so the raw
    // gas times decide: true as soon as one existing cylinder still reports a time.
    const int n = std::clamp(cylinders, 0, Live_Cylinders);
    return std::any_of(live.Gas_Time.begin(), live.Gas_Time.begin() + n, [](int t) { return t != 0; });
}

Current_Data_Reactions::Current_Data_Reactions(
    Link_Codec& codec, Transfer_State& transfer, ViretoMSG_Class& ring, Current_Data_View& view)
    : C(codec)
    , Transfer(transfer)
    , Ring(ring)
    , View(view)
{
    // The main window starts with the engine running and the pressure normal,
    // so a first reply that reports both posts nothing.
    if (codec.Variant == Program_Variant::ViretoGAS)
        Ring.Last_Status = 0xC0;
}

void Current_Data_Reactions::Add(int colour_item, const QString& key)
{
    Ring.Add_Status_Message(colour_item, View.Lang_Text(key));
}

void Current_Data_Reactions::Remove(const QString& key)
{
    // The ring gets the translated text and not the key, so this must be the same translation that
    // Add passed.
    Ring.Remove_Status_Message(View.Lang_Text(key));
}

void Current_Data_Reactions::Flash(int colour_item, const QString& key)
{
    Ring.Show_Status_Message(colour_item, View.Lang_Text(key));
}

bool Current_Data_Reactions::Level_Software() const
{
    return C.Config.Level_Type == Software_Level;
}

void Current_Data_Reactions::Process_Current_Data()
{
    // Everything below relies on the live state this fills in.
    const int cylinders = Decode_Current_Data(C);
    // The hook sees the decoded values before any reaction; the shown work state is still that of
    // the previous reply.
    if (Decoded_Hook)
        Decoded_Hook();
    View.Drive_Update(C.Live.Engine_Speed);
    Show_Work_Mode();
    Flag_Byte_A();
    // Without a connection or the simulator the status byte is not evaluated, and the ring's last
    // status stays as it is.
    if (C.Link.Link_Connected || View.Simulator_On())
        Status_Reactions();
    // Must come before the page refresh, which would otherwise show the times as decoded, before
    // averaging and clearing.
    Injection_Times(cylinders);
    View.Current_Data_Sounds();
    Check_Error_Flags();
    View.Refresh_Page();
}

void Current_Data_Reactions::Flag_Byte_A()
{
    // Once the button is down the mode is not entered again, though the flag may stay set in the
    // following replies.
    if (C.Live.Inject_Set_Mode && !C.Controls.Inject_Set_Down)
        View.Enter_Inject_Set_Mode();
    View.Show_CPU_Frequency(C.Live.CPU_Freq_MHz, C.Live.Quartz_Error);
}

void Current_Data_Reactions::Injection_Times(int cylinders)
{
    Live_State& live = C.Live;
    // Warnings may be null. Only the first four cylinders are checked.
    if (Warnings)
        for (int i = 0; i < 4; ++i)
            Warnings->Short_Pulse_Check(live.Petrol_Time[size_t(i)]);

    const bool gas = live.Work_State == Work_State_Gas;
    if (View.Averaging_On()) {
        Averaging.Set_Samples(View.Averaging_Samples());
        Averaging.Average_Current_Data(true, gas, cylinders, live.Petrol_Time, live.Gas_Time);
        for (int i = 0; i < Live_Cylinders; ++i) {
            // Cylinders beyond the count show 0, whatever the averaging object holds for them.
            const bool exists = i < cylinders;
            live.Shown_Petrol_Time[size_t(i)] = exists ? Averaging.Shown_Petrol[size_t(i)] : 0;
            live.Shown_Gas_Time[size_t(i)] = exists ? Averaging.Shown_Gas[size_t(i)] : 0;
        }
    }

    if (C.Has(Capability::Blow_Off)) {
        // During blow-off the controller injects no petrol, and no gas unless it says so.
        if (live.Blow_Off_Active) {
            // Setting the counts to 0 drops the collected samples, so that times from before the
            // blow-off are not averaged with those after it.
            for (auto* buffers : { &Averaging.Petrol, &Averaging.Gas })
                for (auto& buffer : *buffers)
                    buffer.Count = 0;
            live.Petrol_Time.fill(0);
            live.Shown_Petrol_Time.fill(0);
            // This is Blow_Off_Status from byte 6, a different bit from Blow_Off_Active, which
            // comes from byte 4.
            if (!(live.Status_Flags & 0x04)) {
                live.Gas_Time.fill(0);
                live.Shown_Gas_Time.fill(0);
            }
        }
    } else {
        Cut_Off_Detection();
    }

    // Decoding took the averages from the raw times, and the steps above may have changed or
    // cleared the shown ones. Outside gas mode this also clears shown gas times that averaging has
    // just filled in, unless No_Gas_Injection is set.
    Current_Data_Averages(live, cylinders);
    if (gas) {
        View.Set_Forcing_Buttons(live.Injector_Active, cylinders);
        View.Any_Injector_Forced();
    }
    // In this mode all button positions are updated, not just those of the configured cylinders.
    if (C.Controls.Inject_Set_Down)
        View.Set_Forcing_Buttons(live.Injector_Active, Live_Cylinders);
}

void Current_Data_Reactions::Clear_Averages()
{
    for (auto* buffers : { &Averaging.Petrol, &Averaging.Gas })
        for (auto& buffer : *buffers)
            buffer.Count = 0;
}

void Current_Data_Reactions::Clear_Times()
{
    // Raw and shown times go together with the samples; any of them left over would bring the old
    // pulse back into the averages.
    Live_State& live = C.Live;
    for (auto* times : { &live.Petrol_Time, &live.Gas_Time, &live.Shown_Petrol_Time, &live.Shown_Gas_Time })
        times->fill(0);
    Clear_Averages();
}

// Petrol times that stay exactly the same for the whole hold-off window come
// from an injection cut-off: the controller repeats the last pulse it saw.
void Current_Data_Reactions::Cut_Off_Detection()
{
    if (!Warnings)
        return;
    const auto& petrol = C.Live.Petrol_Time;
    // While the window runs, a change in any compared cylinder stores the new times and starts the
    // window again. Only times that hold still let it run out.
    if (Warnings->Cut_Off_Running()) {
        if (!std::equal(Cut_Off_Petrol.begin(), Cut_Off_Petrol.end(), petrol.begin())) {
            std::copy_n(petrol.begin(), Cut_Off_Petrol.size(), Cut_Off_Petrol.begin());
            Warnings->Restart_Cut_Off();
        }
        return;
    }
    // The window has run out, and from here the first cylinder alone decides. An unchanged time
    // means cut-off and clears the times on each reply; Cut_Off_Petrol is not cleared, so the next
    // identical reply is recognised too.
    if (petrol[0] == Cut_Off_Petrol[0]) {
        // The simulator may hold its times steady, so they are not taken for a cut-off.
        if (View.Simulator_On())
            Warnings->Restart_Cut_Off();
        else
            Clear_Times();
        return;
    }
    // A new pulse ends the cut-off. The other stored cylinders are brought up to date by the
    // branch above once the window runs.
    Cut_Off_Petrol[0] = petrol[0];
    Warnings->Restart_Cut_Off();
}

Level_LEDs Current_Data_Reactions::Work_Mode_LEDs() const
{
    Level_LEDs lit;
    // Reads the shown state, not the received one, so Show_Work_Mode has to store it before
    // calling this.
    switch (C.Live.Shown_Work_State) {
    case Work_State_Petrol:
    case Work_State_Automatic:
        lit.Yellow = true;
        break;
    case Work_State_Gas:
        lit = Level_Software() ? Level_Mode_Pattern(C.Live.Level_Sensor_Mode) : Green_All();
        break;
    default:
        break;
    }
    return lit;
}

void Current_Data_Reactions::Show_Work_Mode()
{
    Live_State& live = C.Live;
    const int state = live.Work_State;
    if (state == live.Shown_Work_State) {
        // The level mode is looked at only while the work state holds. When both change in one
        // reply, the lamps are set below and the level text follows with the next reply, since
        // Last_Level_Mode is still the old one.
        if (Level_Software() && live.Level_Sensor_Mode != Last_Level_Mode)
            Show_Level_Mode();
        return;
    }
    // Samples of the previous work state must not run into the averages of the new one.
    if (View.Averaging_On())
        Averaging.Restart_Averaging(state == Work_State_Gas);
    View.Restart_Averaging();
    if (state == Work_State_Petrol) {
        View.Show_Work_Mode(
            QStringLiteral("Panel_WorkMode_Petrol"), Colour_Work_Mode_Petrol, Colour_Work_Mode_Petrol + 1);
        View.Set_Injector_Buttons_Down(false);
    } else if (state == Work_State_Automatic) {
        View.Show_Work_Mode(
            QStringLiteral("Panel_WorkMode_Automat"), Colour_Work_Mode_Automat, Colour_Work_Mode_Automat + 1);
        View.Set_Injector_Buttons_Down(false);
    } else if (state == Work_State_Gas) {
        View.Show_Work_Mode(QStringLiteral("Panel_WorkMode_Gas"), Colour_Work_Mode_Gas, Colour_Work_Mode_Gas + 1);
    }
    if (View.Map_View_Down())
        View.Select_MAP_Top_Layer(state == Work_State_Gas ? 1 : 0);
    // Stored before the lamps are set, because Work_Mode_LEDs reads it.
    live.Shown_Work_State = state;
    View.Set_Automat_Blink(state == Work_State_Automatic);
    View.Set_Level_LEDs(Work_Mode_LEDs());
}

void Current_Data_Reactions::Show_Level_Mode()
{
    const int mode = C.Live.Level_Sensor_Mode;
    // Remembered for unknown modes too, so that they are not handled again on every reply.
    Last_Level_Mode = mode;
    // Outside gas mode the lamps show the work state and are left alone.
    if (C.Live.Work_State == Work_State_Gas)
        View.Set_Level_LEDs(Level_Mode_Pattern(mode));
    switch (mode) {
    case 0:
        View.Show_Level_Mode({}, {});
        break;
    case 1:
        View.Show_Level_Mode(QStringLiteral("Mode_Level_Wait"), QStringLiteral("Level_Mode_Wait_Hint"));
        break;
    case 2:
        View.Show_Level_Mode(QStringLiteral("Mode_Level_Etalon"), QStringLiteral("Level_Mode_Etalon_Hint"));
        break;
    case 4:
        View.Show_Level_Mode(QStringLiteral("Mode_Level_Pause"), QStringLiteral("Level_Mode_Pause_Hint"));
        break;
    case 8:
        View.Show_Level_Mode(QStringLiteral("Mode_Level_Work"), QStringLiteral("Level_Mode_Work_Hint"));
        break;
    default:
        break; // the text stays
    }
}

QStringList Current_Data_Status_Keys()
{
    // Every key that Status_Reactions adds to the ring.
    return { QStringLiteral("Error_Engine_off"), QStringLiteral("Error_Low_pressure"),
        QStringLiteral("Error_Not_Save_Data"), QStringLiteral("Error_Mode_MAZDA"), QStringLiteral("Error_Blow_Off"),
        QStringLiteral("Error_Mode_LANOS") };
}

void Current_Data_Reactions::Status_Reactions()
{
    const int version = C.Version();
    const bool lanos_capable = Version_Has_LANOS_Inject(version);
    // Decoding sets bit 1 for any firmware. It is kept here only for versions that have the LANOS
    // mode, so that others cause no change in this byte.
    const uint8_t b = uint8_t((C.Live.Status_Flags & 0xFC) | (lanos_capable && C.Live.LANOS_Mode ? 0x02 : 0));
    const uint8_t last = Ring.Last_Status;
    const bool mono = C.Config.MonoInject;

    if (View.Main_Window_Disabled())
        View.Wizard_Engine(Bit(b, 7));
    // True when any of bits 4 to 7 is set, the engine, pressure and save flags.
    if (b > 15)
        View.Hide_Transmit_Gauge();

    if (Bit(b, 7) != Bit(last, 7)) {
        if (Bit(b, 7)) {
            Remove(QStringLiteral("Error_Engine_off"));
            Flash(Status_Colour_Good_News, QStringLiteral("Error_Engine_on"));
            View.Engine_Started();
            // The injector buttons need both a running engine and normal pressure, and no mono
            // injection. Whichever of the two comes last enables them, so the same test stands in
            // the pressure branch with the bits exchanged.
            if (Bit(b, 6) && !mono)
                View.Enable_Injector_Buttons(true);
        } else {
            Add(Status_Colour_Warning, QStringLiteral("Error_Engine_off"));
            View.Enable_Injector_Buttons(false);
            View.Engine_Stopped();
        }
    }

    if (!C.KR_Model()) {
        if (Bit(b, 6) && !Bit(last, 6)) {
            Remove(QStringLiteral("Error_Low_pressure"));
            Flash(Status_Colour_Good_News, QStringLiteral("Error_Normal_pressure"));
            if (Bit(b, 7) && !mono)
                View.Enable_Injector_Buttons(true);
        } else if (!Bit(b, 6)) {
            // Unlike the other messages this one is passed on with every reply while the pressure
            // is low, not only on the change, and the buttons are disabled again each time.
            Add(Status_Colour_Warning, QStringLiteral("Error_Low_pressure"));
            View.Enable_Injector_Buttons(false);
        }
    }

    // While ACB runs, this bit is left out, but it still goes into Last_Status at the end.
    if (!View.ACB_Running() && Bit(b, 5) != Bit(last, 5)) {
        if (Bit(b, 5)) {
            Add(Status_Colour_Warning, QStringLiteral("Error_Not_Save_Data"));
            View.Raise_Sound(6);
        } else {
            Remove(QStringLiteral("Error_Not_Save_Data"));
        }
    }
    // Only the rising bit counts: a save is announced once, and the bit going away is silent.
    if (Bit(b, 4) && !Bit(last, 4)) {
        Flash(Status_Colour_Good_News, QStringLiteral("Error_Save_Data"));
        View.Raise_Sound(7);
        Transfer.Save_Mark_Map = true;
        Transfer.Save_Mark_Flags = true;
        if (View.Main_Window_Disabled())
            View.Wizard_Saved();
    }

    // Acts on both edges: a set bit adds the message with its sound, a cleared one takes the
    // message away.
    const auto mode_text = [&](int bit, const QString& key, int sound) {
        if (Bit(b, bit) == Bit(last, bit))
            return;
        if (Bit(b, bit)) {
            Add(Status_Colour_Warning, key);
            View.Raise_Sound(sound);
        } else {
            Remove(key);
        }
    };
    mode_text(3, QStringLiteral("Error_Mode_MAZDA"), 12);
    if (Version_Has_Blow_Off(version))
        mode_text(2, QStringLiteral("Error_Blow_Off"), 22);
    if (lanos_capable)
        mode_text(1, QStringLiteral("Error_Mode_LANOS"), 12);

    // Stored after all comparisons and for all bits, including those skipped above for the model
    // or version.
    Ring.Last_Status = b;
}

void Current_Data_Reactions::Check_Error_Flags()
{
    const uint8_t e1 = C.Live.Error_Byte_1;
    const uint8_t e2 = C.Live.Error_Byte_2;
    // XOR leaves the bits that changed: 0x11 after 0x01 gives 0x10, so only bit 4 counts as new.
    const uint8_t d1 = e1 ^ Last_Error_1;
    const uint8_t d2 = e2 ^ Last_Error_2;
    bool rebuild = Transfer.Identification_In_Progress || Memo_Rebuild || Bit(d1, 0);
    if (!C.KR_Model())
        rebuild = rebuild || Bit(d1, 4) || Bit(d2, 0) || Bit(d2, 4);
    // 0x0E covers bits 1 to 3, the ones that Show_Error_Memo lists for this capability.
    if (C.Has(Capability::Gas_Injector_Link))
        rebuild = rebuild || (d2 & 0x0E) != 0;
    if (rebuild) {
        // Taken over only on a rebuild, and before the call, because Show_Error_Memo works from
        // these members and not from the live bytes.
        Last_Error_1 = e1;
        Last_Error_2 = e2;
        Show_Error_Memo();
    }
    Memo_Rebuild = false;
}

void Current_Data_Reactions::Show_Error_Memo()
{
    QStringList lines;
    // A sound of 0 means that the line is added silently.
    const auto line = [&](bool on, const char* key, int sound) {
        if (!on)
            return;
        lines.append(QString::fromLatin1(key));
        if (sound > 0)
            View.Raise_Sound(sound);
    };
    line(Bit(Last_Error_1, 0), "Memo_ERR_TempVap_Current_1", 18);
    if (!C.KR_Model()) {
        line(Bit(Last_Error_1, 4), "Memo_ERR_TempGas_Current_1", 19);
        line(Bit(Last_Error_2, 0), "Memo_ERR_PressVap_Current_1", 20);
        line(Bit(Last_Error_2, 4), "Memo_ERR_PressCol_Current_1", 21);
    } else {
        // These three errors are not listed for the KR model; with their bits left in, the test
        // for "no error" below could fail without a line to explain it.
        Last_Error_1 &= uint8_t(~0x10);
        Last_Error_2 &= uint8_t(~0x11);
    }
    if (C.Has(Capability::Gas_Injector_Link)) {
        // One bit gives two lines of text; only the second carries the sound, so it is raised
        // once.
        line(Bit(Last_Error_2, 1), "Memo_ERR_Link_Inject_1", 0);
        line(Bit(Last_Error_2, 1), "Memo_ERR_Link_Inject_2", 17);
        line(Bit(Last_Error_2, 2), "Memo_ERR_Press_Leakage_Gas", 16);
        line(Bit(Last_Error_2, 3), "Memo_ERR_Short_Circuit", 0);
    }
    const bool correction = C.Has(Capability::Injection_Correction);
    // The bytes decide, not the lines: a bit without a line of its own gives an empty list and no
    // OK. The exception is 0x80 in the first byte, which still counts as no error when the
    // controller has injection correction.
    if ((Last_Error_1 == 0 && Last_Error_2 == 0)
        || (correction && (Last_Error_1 == 0 || Last_Error_1 == 0x80) && Last_Error_2 == 0)) {
        lines.append(QStringLiteral("Memo_ERR_OK"));
        View.Clear_Sound_Latches();
    }
    Error_Lines = lines;
    View.Show_Error_Memo(lines);
}
