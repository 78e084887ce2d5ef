/*
 * Lets a test drive the link's script interpreter one request at a time, with no real port, clock
 * or windows behind it. The bench wires the interpreter to a request loop built on fakes, and the
 * host stands in for the windows. A run of the interpreter may leave a request in the link's
 * transmit buffer; the bench marks it as sent, frames a reply to it and runs the interpreter
 * again. Calls to the host are mostly kept as counters, lists or last values, while its queries
 * return public fields that a test sets beforehand.
 */
#pragma once
#include "codec_fixture.h"
#include "link/link_script.h"
#include "link/link_script_host.h"
#include "link/transfer_state.h"
#include "loop_fakes.h"
#include <QHash>
#include <QStringList>
#include <functional>
#include <string>

// A host that records what the link asks of the windows.
class Recording_Script_Host : public Link_Script_Host
{
public:
    // Returning the key itself lets a test compare texts with keys, with no language file loaded.
    QString Lang_Text(const QString& key) const override { return key; }
    void Show_Message(int type, const QString& text) override
    {
        // Both lists grow together, so Message_Types[i] belongs to Messages[i].
        Message_Types.push_back(type);
        Messages.append(text);
    }
    void Identification_Decoded(const Identification_Outcome& outcome) override
    {
        ++Identifications;
        Last_Identification = outcome;
        // Runs after the count and the outcome are stored, so the callback can already read both.
        // The check is needed because calling an empty std::function throws.
        if (On_Identification)
            On_Identification();
    }
    void Version_Check(bool unsuitable) override { Version_Checks.push_back(unsuitable); }
    void Start_Firmware_Check() override { ++Firmware_Checks; }
    // The outcome is not kept, only counted, and the answer is false whatever arrives.
    bool Configuration_Received(const Config_Block_Outcome&) override
    {
        ++Configurations;
        return false;
    }
    void Calibration_Received(const CLB_Block_Values& values) override
    {
        ++Calibrations;
        Calibration = values;
    }
    // The points replace the earlier ones of the same fuel, while MAP_Reads counts both fuels
    // together: one gas and one petrol read give 2.
    void MAP_Points_Received(bool gas, const std::vector<int>& points) override
    {
        (gas ? MAP_Gas : MAP_Petrol) = points;
        ++MAP_Reads;
    }
    void Keep_MAP_Points(bool gas) override { Kept.push_back(gas); }
    void Injector_Factors_Received(const Injector_Factor_Values& values) override
    {
        ++Injector_Reads;
        Factors = values;
    }
    void Car_Name_Received(const QByteArray& name) override { Car_Name = name; }
    void Configuration_Corrected() override { }
    void Service_Timer_Received() override { }
    void Load_Car_File() override { ++Car_File_Loads; }
    void Save_Car_File() override { ++Car_File_Saves; }
    bool Car_File_Set() const override { return File_Set; }
    bool Car_File_Save_Needs_Question() const override { return Needs_Question; }
    void Ask_Car_File_Save() override { ++Save_Questions; }
    bool Car_Name_Differs_From_File() const override { return Name_Differs; }
    void Take_Car_Name_From_File() override { ++Names_Taken; }
    bool Map_View_Down() const override { return Map_View; }
    Command_List_Conditions Command_Conditions() const override { return Conditions; }
    bool Save_Load_Data() const override { return Save_Load; }
    bool Transmit_Now_Running() const override { return Transmit_Now; }
    bool Grid_In_Use() const override { return Grid_Used; }
    QByteArray Grid_Send_Image() const override { return Grid_Image; }
    void Grid_From_Image(int columns, int rows, const QByteArray& data) override
    {
        Grid_Columns = columns;
        Grid_Rows = rows;
        Grid_Received = data;
    }
    void Transmission_Ended() override { ++Transmissions_Ended; }
    // Each progress value is kept in order, but only the latest maximum.
    void Show_Transmit_Progress(int progress, int maximum) override
    {
        Progress.push_back(progress);
        Progress_Maximum = maximum;
    }
    void Start_Queued_Map_Write() override { ++Queued_Map_Writes; }
    void Show_Loader_Window() override { ++Loader_Windows; }
    void Start_Injection_Detection() override { ++Detections; }
    void Injection_Detection_Timed_Out() override { ++Detection_Time_Outs; }
    void Log_Dropped_Request(uint8_t code) override { Dropped.push_back(code); }
    // A code without an entry gives an empty QString, and the lookup adds nothing to the table.
    QString Request_Action_Name(uint8_t code) const override { return Action_Names.value(code); }
    QHash<int, QString> Action_Names;

    std::function<void()> On_Identification;
    std::vector<int> Message_Types;
    QStringList Messages;
    int Identifications = 0;
    Identification_Outcome Last_Identification;
    std::vector<bool> Version_Checks;
    int Firmware_Checks = 0;
    int Configurations = 0;
    int Calibrations = 0;
    CLB_Block_Values Calibration;
    std::vector<int> MAP_Gas;
    std::vector<int> MAP_Petrol;
    int MAP_Reads = 0;
    std::vector<bool> Kept;
    int Injector_Reads = 0;
    Injector_Factor_Values Factors;
    QByteArray Car_Name;
    int Car_File_Loads = 0;
    int Car_File_Saves = 0;
    bool File_Set = false;
    bool Needs_Question = false;
    int Save_Questions = 0;
    bool Name_Differs = false;
    int Names_Taken = 0;
    bool Map_View = false;
    Command_List_Conditions Conditions;
    bool Save_Load = false;
    bool Transmit_Now = false;
    bool Grid_Used = false;
    QByteArray Grid_Image;
    int Grid_Columns = 0;
    int Grid_Rows = 0;
    QByteArray Grid_Received;
    int Transmissions_Ended = 0;
    std::vector<int> Progress;
    int Progress_Maximum = 0;
    int Queued_Map_Writes = 0;
    int Loader_Windows = 0;
    int Detections = 0;
    int Detection_Time_Outs = 0;
    std::vector<uint8_t> Dropped;
};

// The interpreter on the request loop with a fake port and clock: each step
// takes the request the last run built as sent and answers it.
struct Script_Bench {
    explicit Script_Bench(int version = 448, Program_Variant variant = Program_Variant::ViretoGAS)
        : F(version, Class_Scripted, variant)
        , Port(Clock)
        , Loop(F.Link, Port, Settings, View, Clock, variant)
        , Script(F.Codec, Loop, Transfer, Host, Clock)
    {
        // Done in the body because Loop is constructed before Script, which itself needs Loop.
        Loop.Set_Scripted_Protocol(&Script);
    }

    // The command of the request waiting to go out, 0 when none was built.
    uint8_t Built() const { return F.Link.Request_Ready ? F.Link.Tx_Buffer[1] : 0; }

    // The built request goes out and `data` comes back as its reply; the
    // interpreter runs once.  Returns the command built by that run.
    uint8_t Answer(const std::vector<uint8_t>& data = {})
    {
        Link_State& L = F.Link;
        // The copy keeps the request as sent, since the run below may build the next one in
        // Tx_Buffer.
        L.Tx_Sent_Buffer = L.Tx_Buffer;
        // Cleared before the run, so that Built() afterwards reports only a request made by that
        // run and not the one just answered.
        L.Request_Ready = false;
        // The reply is framed with the first two bytes of the sent request: for a request starting
        // 0x01, 0x41 the frame is made from 0x01, 0x41 and the data.
        const std::vector<uint8_t> reply = Reply_Frame(L.Tx_Sent_Buffer[0], L.Tx_Sent_Buffer[1], data);
        L.Set_Reply(reply.data(), int(reply.size()));
        Script.Run_Link_Script();
        return Built();
    }

    // Runs the program from its element 0 and answers every request with an
    // acknowledgement; the commands sent, as text.
    std::string Commands(const Script_Program& program, int steps)
    {
        Script.Write_Program(program);
        // This first run has no reply to work on; it only gets the first request built for the
        // loop below.
        Script.Run_Link_Script();
        std::string sent;
        // Ends when a run builds nothing, or after `steps` answers, which bounds a program that
        // repeats. With steps = 3 and five requests in the program, the text has three characters
        // and the fourth request stays built but unanswered.
        for (int i = 0; i < steps && Built() != 0; ++i) {
            // Added before Answer(), which replaces the built request with the next one. Command
            // 0x41 appears as "A".
            sent += char(Built());
            Answer();
        }
        return sent;
    }

    // Members are constructed in the order declared here, whatever the initializer list says. F
    // and Clock must stay ahead of Port and Loop, and Script must stay last, as it takes F.Codec,
    // Loop, Transfer, Host and Clock.
    Codec_Fixture F;
    Fake_Timer_Clock Clock;
    Fake_Link_Port Port;
    Plain_Link_Settings Settings;
    Fake_Link_View View;
    Request_Loop Loop;
    Transfer_State Transfer;
    Recording_Script_Host Host;
    Link_Script_Interpreter Script;
};
