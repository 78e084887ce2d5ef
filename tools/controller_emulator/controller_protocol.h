#pragma once
#include "controller_emulator/controller_state.h"

#include <QByteArray>
#include <optional>
#include <random>

// The controller's side of the wire without any I/O: takes one request frame
// whose sum is right and gives the reply (or none), changing the state as a
// controller would.  The pseudo-terminal driver (Controller_Emulator) feeds it.
namespace emulator
{

// A frame with its 8-bit sum appended.
QByteArray Make_Frame(uint8_t cls, uint8_t command, const QByteArray& data);
bool Frame_Sum_Ok(const QByteArray& frame);

class Controller_Protocol
{
public:
    explicit Controller_Protocol(Controller_State state);

    Controller_State& State() { return S; }
    const Controller_State& State() const { return S; }

    // Length of the next request frame: 5, or what a '1' announcement or a
    // loader record header announced.
    int Expected_Frame_Length() const { return Next_Length; }
    // Forget an announced length (after a lost or broken frame).
    void Reset_Framing() { Next_Length = 5; }

    // Answers one frame (sum already checked); now_ms drives the live data and
    // the saving of written values.  No value: the controller stays silent.
    std::optional<QByteArray> Handle_Frame(const QByteArray& frame, qint64 now_ms);

    // Moves the live data on by the given time (nothing while Live_Frozen).
    void Advance_Live(double seconds);
    void Seed(uint32_t seed) { Rng.seed(seed); }

    // Reply builders, public for tests that compare layouts.
    QByteArray Identification_Reply() const; // '!' (chained) or '0' (scripted)
    QByteArray Current_Data_Reply() const;
    QByteArray Config_Reply() const;
    QByteArray Calibration_Reply() const;
    QByteArray Service_Timer_Reply() const;

    // Stores one (code, p1, p2) write as a controller does.
    void Write_Param(uint8_t code, uint8_t p1, uint8_t p2, qint64 now_ms);

private:
    std::optional<QByteArray> Handle_Application(const QByteArray& frame, qint64 now_ms);
    std::optional<QByteArray> Handle_Loader(const QByteArray& frame);
    QByteArray Ack(const QByteArray& frame) const;
    uint8_t Cls() const { return uint8_t(S.Protocol); }
    void Mark_Written(qint64 now_ms);
    void Update_Saving(qint64 now_ms);
    void Start_Detection(qint64 now_ms);
    void Update_Work_State();
    bool Switch_Over_Holds() const;
    void Set_Work_Mode(uint8_t p1, uint8_t p2);
    void Write_Service_Timer(const QByteArray& frame);
    void Receive_Grid_Chunk(const QByteArray& data);

    Controller_State S;
    int Next_Length = 5;
    bool Load_Open = false; // a header came since the last connect request
    QByteArray Grid_In; // image being written: counts, then data
    int Grid_Read_Cursor = 0;
    qint64 Last_Write_Ms = -1;
    bool Unsaved_Shown = false; // a current-data reply carried the change
    qint64 Detection_End_Ms = -1; // an injection-type detection runs until then
    qint64 Saved_Bit_Off_Ms = -1; // the old "saved" bit of a detection's start goes off then
    qint64 Last_Live_Ms = -1;
    double Engine_Started = -1; // simulation time the engine started; -1 while it stands
    double Switched_At = 0; // simulation time automatic mode switched to gas
    // The live values of the engine model (Controller_State::Engine).
    void Engine_Idle(uint8_t gas_mask, int cylinders);
    double Sim_Time = 0;
    std::mt19937 Rng { 12345 };
    bool Jitter_Up = false; // the idle engine's petrol times alternate by the model's jitter
};

} // namespace emulator
