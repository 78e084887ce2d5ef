#pragma once
#include <QString>
#include <array>
#include <cstdint>

// Protocol class bytes of a frame (byte 0).
constexpr uint8_t Class_Scripted = 0x17; // request-sequence programs
constexpr uint8_t Class_Chained = 0x35; // reply chain
constexpr uint8_t Class_Loader = 0xF1; // resident firmware loader

constexpr int Frame_Buffer_Size = 256;

// The state every request builder and reply decoder shares: the frame buffers,
// the lengths known before a request goes out, and the values the controller
// reported at identification.  One instance per running program, owned by its
// context object; tests build fresh ones.
struct Link_State {
    // The request being built; `Tx_Length` bytes of it go out.
    std::array<uint8_t, Frame_Buffer_Size> Tx_Buffer {};
    int Tx_Length = 5;
    // The request as it last went out: replies must echo its bytes 0 and 1, and
    // a new request takes its protocol class from byte 0.
    std::array<uint8_t, Frame_Buffer_Size> Tx_Sent_Buffer {};
    // The reply as read; `Rx_Length` is how many bytes actually arrived.  The
    // decoders read only those, whatever a length announced by the controller says.
    std::array<uint8_t, Frame_Buffer_Size> Rx_Buffer {};
    int Rx_Length = 0;
    int Rx_Expected_Length = 3;

    bool Request_Ready = false;
    bool Link_Script_Stop = false; // set by every build: ends the current script run
    bool Port_Open = false;
    bool Link_Connected = false;
    uint8_t Pending_Request = 0; // 0 = none

    // Block lengths of the replies '#', '$', '%', '+' and of the MAP tables as the
    // identification reports them; the expected reply is the length + 3.  The
    // start values hold until a controller has identified itself.
    int Current_Data_Length = 36;
    int Config_Block_Length = 62;
    int CLB_Block_Length = 36;
    int Injector_Block_Length = 0;
    int MAP_Block_Length = 32;
    // Bytes between the code byte and the sum of the 0x30 reply, from the
    // class-0x17 probe reply.
    int Identification_Length = 0;

    // Firmware version number of the identified controller (version x 100, 0 =
    // none) and the KR-model flag.
    int Firmware_Version = 0;
    bool KR_Model = false;
    // The capability set-up last applied was the full one (an identified class-0x17 controller, or a car file's
    // firmware); the reduced one switches the capability flags of the wire off.
    bool Full_Set_Up = false;

    uint8_t Check_Byte = 0;
    // The display name of the identified model between double quotes, "" before.
    QString Controller_Name;
    // Most cylinders the identified firmware drives.
    int Cylinder_Limit = 8;
    int Gas_Accident_Counter = 0;
    // The car identity stamp the controller holds (from the block list reply).
    int Controller_Car_ID = 0;
    // Each pair of the last configuration reply as it arrived, so that a code the program has no editor for goes
    // back as the controller holds it; a new identification forgets them.
    struct Read_Pair {
        uint8_t First = 0;
        uint8_t Second = 0;
        bool Read = false;
    };
    std::array<Read_Pair, 256> Read_Pairs {};

    // Byte of the special-command request '5': bit 0 injection-type detection
    // running, bit 1 clear the gas-accident counter.
    uint8_t Special_Command = 0;
    // Position (1..) of the car-name character of the next per-character '-' frame.
    int Car_Name_Index = 0;
    // Set by every build of a configuration parameter; the next current-data
    // request of a script saves the car file and clears it.
    bool CFG_Sent_Mark = false;

    uint8_t Protocol_Class() const { return Tx_Sent_Buffer[0]; }

    // Stores a reply as if it had been read from the port (tests, simulator).
    void Set_Reply(const uint8_t* bytes, int count);
};
