#pragma once
#include "link/link_protocols.h"
#include "link/request_builders.h"
#include <cstdint>
#include <functional>

class Current_Data_Processor;
class Link_Codec;
class Link_Script_Host;
class Password_Lock;
class Request_Loop;
struct Transfer_State;

// The reply dispatcher of the chained protocol (class 0x35): every valid reply
// is decoded by the command of the request it answers, and the next request of
// the chain is built at once.  The chains read the controller after its
// identification, poll the current data and write the configuration, the
// calibration map or the injector factors one parameter per frame.
//
// A pending code runs at the next reply instead of the chain step; while a
// write runs it waits for the write's end, a code the chain has no exchange
// for is dropped (and logged) so that the link never stalls, and a locked
// controller is never written to.
class Chain_Dispatcher : public Chained_Protocol
{
public:
    Chain_Dispatcher(Link_Codec& codec, Request_Loop& loop, Transfer_State& transfer, Link_Script_Host& host);

    void Set_Current_Data(Current_Data_Processor* processor) { Current_Data = processor; }
    void Set_Password_Lock(Password_Lock* lock) { Password = lock; }
    // A firmware the class-0x35 protocol does not suit: the connection program
    // is written again (the interpreter's Write_Connect_Program).
    void Set_Connect_Program_Writer(std::function<void()> writer) { Write_Connect_Program = std::move(writer); }

    // Chained_Protocol.
    void Dispatch_Chain_Reply() override;
    void Link_Down() override;

    // The request of the chain that reads the current data: the car file is
    // saved after a write (with the car name first where the firmware keeps it),
    // or after the fitter's answer to the overwrite question asked in its place.
    void Request_Current_Data();
    void Show_Transmit_Progress();

private:
    void Chain_Step(uint8_t command);
    void Sorvik_Step(uint8_t command);
    bool Execute_Pending(uint8_t code);
    void Identification();
    void Request(uint8_t code);
    void Start_Write(int kind, int maximum, uint8_t first);
    void Queue_Map_Behind_Configuration();
    void Count();
    void Complete();
    bool In_Progress() const;
    bool Transmitting() const;

    Link_Codec& C;
    Request_Builder Builder;
    Request_Loop& Loop;
    Transfer_State& Transfer;
    Link_Script_Host& Host;
    Current_Data_Processor* Current_Data = nullptr;
    Password_Lock* Password = nullptr;
    std::function<void()> Write_Connect_Program;
};
