#pragma once
#include "link/block_lists.h"
#include "link/link_protocols.h"
#include "link/request_builders.h"
#include "link/script_programs.h"
#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>

class Link_Codec;
class Link_Script_Host;
class Link_Timer;
class Link_Timer_Factory;
class Password_Lock;
class Request_Loop;
class ViretoMSG_Class;
struct Transfer_State;

// Decodes a current-data reply and runs what follows it (the reactions and
// displays); both protocols call it for every '#' reply.
class Current_Data_Processor
{
public:
    virtual ~Current_Data_Processor() = default;
    virtual void Process_Current_Data() = 0;
};

// The request-sequence interpreter of the class-0x17 protocol.  Programs of
// request steps run until a step sends a request; the valid reply to it runs
// the next step.  Pending-request codes load their programs at the next step.
//
// Unlike the controller's first programs, the interpreter never reads or
// writes outside its store of 100 elements: a position outside it, or an
// element it does not know, shows the script error once and loads the
// monitoring program.  A pending code that arrives while a program writes
// waits until the write has ended.
class Link_Script_Interpreter : public Scripted_Protocol
{
public:
    Link_Script_Interpreter(Link_Codec& codec, Request_Loop& loop, Transfer_State& transfer, Link_Script_Host& host,
        Link_Timer_Factory& timers);
    ~Link_Script_Interpreter() override;
    Link_Script_Interpreter(const Link_Script_Interpreter&) = delete;
    Link_Script_Interpreter& operator=(const Link_Script_Interpreter&) = delete;

    void Set_Status_Ring(ViretoMSG_Class* ring) { Ring = ring; }
    void Set_Current_Data(Current_Data_Processor* processor) { Current_Data = processor; }
    void Set_Password_Lock(Password_Lock* lock) { Password = lock; }

    // Scripted_Protocol.
    void Run_Link_Script() override;
    void Step_Back_And_Run(int elements) override;
    void Start_Connect_Script() override;
    bool Repeat_Lost_Frame() override;

    // Writes the connection program into the store (position 0) without running it.
    void Write_Connect_Program();
    // Writes a program into the store from element 0 and sets the position to 0.
    // A program longer than the store is refused (false, the store unchanged).
    bool Write_Program(const Script_Program& program);
    // Appends one element at the position (false beyond the store).
    bool Add_Link_Script_Step(int32_t value);

    int Position() const { return Script_Position; }
    void Set_Position(int position) { Script_Position = position; }
    int32_t Element(int index) const;
    const std::array<int32_t, Script_Store_Size>& Store() const { return Script_Store; }
    bool Error_Shown() const { return Error_Reported; }
    bool Writing() const { return Write_Running; }
    bool Wait_Running() const;
    // The controller has this long to report the save that ends an injection-type detection.
    static constexpr int Inject_Detect_Limit_Ms = 30000;
    bool Detection_Limit_Running() const;
    int Bulk_Length() const { return Bulk_Frame_Length; }
    const Block_List& Bulk_List() const { return List; }
    // Grid transfer state.
    int Grid_Length() const { return Grid_Image_Length; }
    int Grid_Cursor() const { return Grid_Transfer_Cursor; }

private:
    void Run();
    bool Take_Pending();
    bool Execute_Pending(uint8_t code);
    void Load(int number);
    void Script_Error();
    void Error_And_Monitor();
    void Send();
    bool Build_And_Send(uint8_t code);
    void Action(int number);
    bool Condition(int number);
    bool Detection_Ended();
    void Send_Special_Command();
    void Prepare_Bulk(uint8_t bulk_code, const Block_List& list);
    void Send_Stored_Bulk(uint8_t bulk_code);
    bool Empty_Bulk_Follows() const;
    // A written block that keeps going unanswered while its announcement is answered (which keeps the watchdog
    // quiet) is given up after the watchdog time from its first send: the fitter is told what was not written,
    // the controller's values are read back and polling resumes.
    bool Write_Unanswered_Too_Long();
    int Write_Give_Up_Ms() const;
    void Give_Up_Write();
    QString Lost_Write_Name(uint8_t command) const;
    void Post_Status(int colour_item, const QString& key);
    void Remove_Status(const QString& key);
    void Show_Status_Once(int colour_item, const QString& key);
    // Grid transfer steps.
    bool Grid_Prepare_Transmit();
    void Grid_Send_Size();
    void Grid_Set_Chunk_Length();
    void Grid_Send_Chunk();
    void Grid_Request_Chunk();
    void Grid_Size_From_Reply();
    void Grid_Store_Chunk();
    void Grid_From_Buffer();

    Link_Codec& C;
    Request_Builder Builder;
    Request_Loop& Loop;
    Transfer_State& Transfer;
    Link_Script_Host& Host;
    Link_Timer_Factory& Clock;
    ViretoMSG_Class* Ring = nullptr;
    Current_Data_Processor* Current_Data = nullptr;
    Password_Lock* Password = nullptr;
    std::unique_ptr<Link_Timer> Timer_Wait;
    std::unique_ptr<Link_Timer> Timer_Detect_Limit;
    // Since the '5' that started a detection a reply showed the data unsaved: a saved report after it is the
    // detection's own, not the controller's old one.
    bool Detection_Saw_Unsaved = false;

    std::array<int32_t, Script_Store_Size> Script_Store {};
    int Script_Position = 0;
    bool Error_Reported = false;
    // The pending code whose program runs, named by the script error.
    uint8_t Running_Request = 0;
    bool Write_Running = false;

    // The bulk transfer being sent: its list, its frame (packed once, so a
    // repeat sends the same bytes) and the length its announcement carries.
    Block_List List;
    std::array<uint8_t, 256> Bulk_Frame {};
    int Bulk_Frame_Length = 5;
    uint8_t Bulk_Frame_Code = 0;

    // A lost announced frame ('-', ':', '8', '6'): its announcement went out
    // again; the stored frame follows the acknowledgement.
    std::array<uint8_t, 256> Stored_Frame {};
    int Stored_Frame_Length = 0;
    bool Stored_Frame_Due = false;
    // When the block now unanswered first went out (the timers' clock), -1 while none is.
    int64_t Block_First_Sent = -1;
    // The configuration item the running program writes alone (0: a block or none), to name it when lost.
    uint8_t Written_Code = 0;
    // The running program writes the values the fitter changed (named one by one when lost).
    bool Written_Marked = false;
    // The configuration codes of the bulk frame sent by the running write program.
    Block_List Written_Configuration_Codes;

    // RPM-dependence grid transfer.
    QByteArray Grid_Image;
    int Grid_Image_Length = 0;
    int Grid_Transfer_Cursor = 0;
    int Grid_Columns = 0;
    int Grid_Rows = 0;
    int Grid_Chunk = 0;
    int Grid_Read_Start = -1; // element that requests the size, where a lost chunk restarts
    int Grid_Read_Skip = -1; // the element after the grid read, where a read given up goes on
    int Grid_Read_Restarts = 0;
    bool Grid_Loss_Told = false;
};
