/*
 * Plays the controller's side of the serial protocol on a Controller_State. Handle_Frame takes one
 * complete frame and sends it to the loader or the application handler, which changes the state
 * and returns the reply frame, or nothing when the controller stays silent. No timer runs here:
 * saving, injection detection and the engine simulation move on only when a frame comes in with
 * the caller's clock, apart from one first step in the constructor. Parameter writes go through
 * Mark_Written, and Update_Saving, called before each application command, later turns unsaved
 * into saved. The live values are computed by Advance_Live and laid out as bytes by
 * Current_Data_Reply.
 */
#include "controller_emulator/controller_protocol.h"

#include "link/frame_sum.h"

#include <algorithm>
#include <cmath>

namespace emulator
{

namespace
{

constexpr qint64 Save_Delay_Ms = 300; // a controller stores written values this long after the last write

// Out-of-range reads give 0, so handlers can decode the parameter bytes of a short frame without
// checking its length first. The cast to uint8_t keeps bytes from 0x80 up from turning negative.
uint8_t At(const QByteArray& b, int i)
{
    return i >= 0 && i < b.size() ? uint8_t(b[i]) : 0;
}

// Puts a 16-bit value high byte first; the whole block is reordered afterwards when needed.
void Put_Word(QByteArray& b, int offset, int value)
{
    // Only the low 16 bits are kept, and both bytes must already exist in the block.
    b[offset] = char((value >> 8) & 0xFF);
    b[offset + 1] = char(value & 0xFF);
}

// A pair may be one 16-bit value or two separate bytes. The caller passes swap only for 16-bit
// values sent low byte first, since separate bytes must keep their places.
void Put_Pair(QByteArray& b, int offset, const std::array<uint8_t, 2>& pair, bool swap)
{
    b[offset] = char(swap ? pair[1] : pair[0]);
    b[offset + 1] = char(swap ? pair[0] : pair[1]);
}

// Cuts or fills with zeros, so a block has exactly the wanted length whatever the state holds.
QByteArray Fit(QByteArray data, int length)
{
    if (data.size() > length)
        data.truncate(length);
    else if (data.size() < length)
        data.append(QByteArray(length - data.size(), '\0'));
    return data;
}

// The result has exactly the given length, which keeps the fields after it in the identification
// reply at fixed offsets.
QByteArray Padded_Text(const QString& text, int length)
{
    QByteArray bytes = text.toLatin1().left(length);
    bytes.append(QByteArray(length - bytes.size(), ' '));
    return bytes;
}

// High byte first; bits above the 24th are dropped.
void Put_24(QByteArray& b, uint32_t v)
{
    b.append(char((v >> 16) & 0xFF)).append(char((v >> 8) & 0xFF)).append(char(v & 0xFF));
}

} // namespace

// The sum is taken over class, command and data, then appended, so a frame without data is 3 bytes
// long.
QByteArray Make_Frame(uint8_t cls, uint8_t command, const QByteArray& data)
{
    QByteArray frame;
    frame.reserve(data.size() + 3);
    frame.append(char(cls)).append(char(command)).append(data);
    frame.append(char(Frame_Sum(reinterpret_cast<const uint8_t*>(frame.constData()), std::size_t(frame.size()))));
    return frame;
}

// Three bytes are the least a frame can have: class, command and sum. The early return also keeps
// back() from being called on an empty array.
bool Frame_Sum_Ok(const QByteArray& frame)
{
    if (frame.size() < 3)
        return false;
    return Frame_Sum(reinterpret_cast<const uint8_t*>(frame.constData()), std::size_t(frame.size() - 1))
        == uint8_t(frame.back());
}

Controller_Protocol::Controller_Protocol(Controller_State state)
    : S(std::move(state))
{
    // With Live_Frozen already set in the given state this step does nothing, and the preset live
    // values stay.
    Advance_Live(0.1); // start with an engine at idle rather than all zeros
}

// An acknowledgement echoes class and command with no data.
QByteArray Controller_Protocol::Ack(const QByteArray& frame) const
{
    return Make_Frame(At(frame, 0), At(frame, 1), {});
}

// The caller checks the sum beforehand; here only the length and the class byte are looked at.
std::optional<QByteArray> Controller_Protocol::Handle_Frame(const QByteArray& frame, qint64 now_ms)
{
    // Five bytes is the usual request length. It is restored before each frame is handled, so a
    // length announced by '1' or by a loader header holds for one following frame only.
    Next_Length = 5;
    if (frame.size() < 3)
        return std::nullopt;
    // This comes before the class check because the loader answers to its own class byte,
    // whichever protocol the application speaks. Saving and detection stand still meanwhile, as
    // only the application path calls Update_Saving.
    if (S.In_Loader)
        return Handle_Loader(frame);
    if (At(frame, 0) != Cls())
        return std::nullopt; // the other protocol's probe: a controller of this class stays silent
    return Handle_Application(frame, now_ms);
}

// A load runs as connect (0x81), then pairs of header (0x83) and data (0x86). Frames out of this
// order or of another class get no reply.
std::optional<QByteArray> Controller_Protocol::Handle_Loader(const QByteArray& frame)
{
    if (At(frame, 0) != uint8_t(Protocol_Class::Loader))
        return std::nullopt;
    // True when the last record has its header but still waits for its data.
    const auto unfinished = [this] { return !S.Loaded.empty() && !S.Loaded.back().Complete; };
    switch (At(frame, 1)) {
    case 0x81:
        // A connect request ends a load: a record without its data is dropped,
        // and the next header starts the program memory afresh.
        if (unfinished())
            S.Loaded.pop_back();
        Load_Open = false;
        return Make_Frame(0xF1, 0x81, QByteArray().append(char(S.Loader_Version)).append(S.Loader_Device_Letter));
    case 0x83:
        if (frame.size() != 5 || At(frame, 3) < 3)
            return std::nullopt;
        // Only the first header after a connect empties the program memory and counts a load;
        // later headers add records to the same load.
        if (!Load_Open) {
            Load_Open = true;
            S.Loaded.clear();
            ++S.Loads_Started;
        }
        // A header again replaces a record whose data never came.
        if (unfinished())
            S.Loaded.pop_back();
        // The announced length covers the whole data frame with class, command and sum. A value of
        // 67 therefore brings 64 payload bytes, and anything under 3 was refused above.
        Next_Length = At(frame, 3);
        S.Loaded.push_back({ uint8_t(At(frame, 2) & 0xC0), {}, false });
        return Ack(frame);
    case 0x86:
        // Data without a header it belongs to is not taken.
        if (!unfinished())
            return std::nullopt;
        // Leaves out class and command in front and the sum at the end.
        S.Loaded.back().Payload = frame.mid(2, frame.size() - 3);
        S.Loaded.back().Complete = true;
        return Ack(frame);
    default:
        return std::nullopt;
    }
}

// Each write restarts the wait for saving and cancels a saved bit still held up by
// Start_Detection. Clearing Unsaved_Shown means the new unsaved state must be reported once before
// it can turn into saved.
void Controller_Protocol::Mark_Written(qint64 now_ms)
{
    S.Config_Unsaved = true;
    S.Config_Saved = false;
    Saved_Bit_Off_Ms = -1;
    Unsaved_Shown = false;
    Last_Write_Ms = now_ms;
}

// Brings saving and detection up to now_ms. The held saved bit is handled first, because the
// return during a running detection would otherwise keep it up until the detection ends.
void Controller_Protocol::Update_Saving(qint64 now_ms)
{
    if (Saved_Bit_Off_Ms >= 0 && now_ms >= Saved_Bit_Off_Ms) {
        Saved_Bit_Off_Ms = -1;
        S.Config_Saved = false;
    }
    if (Detection_End_Ms >= 0) {
        if (now_ms < Detection_End_Ms)
            return; // busy watching the petrol pulses: nothing is stored meanwhile
        // The detection is over: both result bits in the second byte of parameter 0x52 are
        // cleared, then at most one is set. The first byte and the other bits stay as they were.
        Detection_End_Ms = -1;
        uint8_t& flags = S.Params[0x52][1];
        flags = uint8_t(flags & ~0x24);
        if (S.Detected_Injection == Controller_State::Injection::No_Sequent)
            flags |= 0x20;
        else if (S.Detected_Injection == Controller_State::Injection::Mono)
            flags |= 0x04;
        // The result counts as a fresh write, so it goes through the same unsaved and saved steps
        // as a value written by the program.
        Mark_Written(now_ms);
        return;
    }
    // Both conditions must hold: the delay has passed and a '#' reply has shown the unsaved bit.
    // After a write at 1000 ms and a poll at 1100, a poll at 1300 reports saved. If the first poll
    // comes at 2000, it still reports unsaved, and the next frame brings the change.
    if (S.Config_Unsaved && Unsaved_Shown && Last_Write_Ms >= 0 && now_ms - Last_Write_Ms >= Save_Delay_Ms) {
        S.Config_Unsaved = false;
        S.Config_Saved = true;
    }
}

void Controller_Protocol::Start_Detection(qint64 now_ms)
{
    if (Detection_End_Ms >= 0)
        return; // one detection at a time; asking again while it runs changes nothing
    // A saved bit that is set may stay up for Saved_Bit_Hold_Ms into the detection; without a hold
    // time it drops at once.
    if (S.Saved_Bit_Hold_Ms > 0 && S.Config_Saved)
        Saved_Bit_Off_Ms = now_ms + S.Saved_Bit_Hold_Ms;
    else
        S.Config_Saved = false;
    // With a duration of zero or less the detection ends at the next application frame, not within
    // this one.
    Detection_End_Ms = now_ms + std::max(0, S.Detection_Ms);
}

// Stores the raw pair and also updates the decoded copy in the map or the injector factors. Both
// must stay in step: Config_Reply reads Params, while the calibration reply and the engine
// simulation read the copies.
void Controller_Protocol::Write_Param(uint8_t code, uint8_t p1, uint8_t p2, qint64 now_ms)
{
    S.Params[code] = { p1, p2 };
    const uint16_t word = uint16_t(p1 << 8 | p2);
    // Three codes in a row describe one map point: slope, gas, petrol. Codes 0x61 to 0x72 cover
    // points 0 to 5; 0x65 gives (0x65 - 0x61) / 3 = 1 with remainder 1, the gas value of point 1.
    if (code >= 0x61 && code <= 0x72) {
        Map_Point& point = S.Map[(code - 0x61) / 3];
        const int field = (code - 0x61) % 3;
        (field == 0 ? point.Slope_x128 : field == 1 ? point.Gas : point.Petrol) = word;
    } else if (code >= 0x76 && code <= 0x7E) {
        // The last three points lie in a separate code range, after the codes of the first
        // injector factors: 0x7A is the gas value of point 7.
        Map_Point& point = S.Map[6 + (code - 0x76) / 3];
        const int field = (code - 0x76) % 3;
        (field == 0 ? point.Slope_x128 : field == 1 ? point.Gas : point.Petrol) = word;
    } else if (code == 0x73 || code == 0x74 || code == 0x75 || code == 0x7F) {
        // Each of these codes carries the factors of two injectors: 0x74 fills indexes 2 and 3,
        // 0x7F fills 6 and 7.
        const int first = code == 0x7F ? 6 : (code - 0x73) * 2;
        S.Injector_Factors[first] = p1;
        S.Injector_Factors[first + 1] = p2;
    }
    Mark_Written(now_ms);
}

// Low bits other than 1, 2 or 4 leave the work mode as it is, yet the forced injectors and the
// automatic switch-over are reset all the same.
void Controller_Protocol::Set_Work_Mode(uint8_t p1, uint8_t p2)
{
    const uint8_t mode = p2 & 0x07;
    if (mode == 1 || mode == 2 || mode == 4)
        S.Work_Mode = mode;
    S.Injector_Set = mode == 1 && (p2 & 0x80);
    S.Forced_Injectors = 0;
    // Every mode request starts automatic mode afresh: on petrol until the conditions are looked at again.
    S.Auto_Switched = false;
    S.Auto_Gas_Cylinders = 0;
    if (mode == 4) {
        // The high half of p2 gives the lower four injectors; the high half of p1 gives the upper
        // four, but only when its bit 0x04 is set. With p1 = 0x34 and p2 = 0x54 the mask becomes
        // 0x35.
        S.Forced_Injectors = uint8_t((p2 >> 4) & 0x0F);
        if (p1 & 0x04)
            S.Forced_Injectors |= uint8_t(p1 & 0xF0);
    }
}

void Controller_Protocol::Write_Service_Timer(const QByteArray& frame)
{
    // 9 bytes: hours, minutes; 10: speed first; 11: one free byte, speed, hours, minutes.
    int h = 2;
    if (frame.size() == 10) {
        S.Service.Speed = At(frame, 2);
        h = 3;
    } else if (frame.size() >= 11) {
        S.Service.Speed = At(frame, 3);
        h = 4;
    }
    // From h on the layout is the same for all lengths: two bytes of hours, four of minutes, high
    // byte first. Bytes a short frame lacks read as 0.
    S.Service.Hours = uint16_t(At(frame, h) << 8 | At(frame, h + 1));
    const uint32_t minutes = uint32_t(At(frame, h + 2)) << 24 | uint32_t(At(frame, h + 3)) << 16
        | uint32_t(At(frame, h + 4)) << 8 | At(frame, h + 5);
    // The top bit of the minutes is a flag, not part of the time: 0x8000003C means Block with 60
    // minutes left. The 9-byte form has no such flag, so there the bit is masked away and Block
    // becomes false.
    S.Service.Block = frame.size() >= 10 && (minutes & 0x80000000u);
    S.Service.Remaining_Minutes = minutes & 0x7FFFFFFFu;
}

// Gathers chunks until the whole table is there; until then the grid in the state keeps its old
// contents. The first two bytes of the gathered data are columns and rows.
void Controller_Protocol::Receive_Grid_Chunk(const QByteArray& data)
{
    Grid_In.append(data);
    if (Grid_In.size() < 2)
        return;
    const int cols = At(Grid_In, 0), rows = At(Grid_In, 1);
    // Two bytes per column, one per row and one per cell: the largest grid, 13 by 24, needs 26 +
    // 24 + 312 = 362 bytes after the two size bytes.
    const int length = 2 * cols + rows + cols * rows;
    // An impossible size drops everything gathered, so the next chunk is read as the start of a
    // new table.
    if (cols < 1 || rows < 1 || cols > 13 || rows > 24) {
        Grid_In.clear();
        return;
    }
    // Bytes beyond the computed length are discarded along with the buffer.
    if (Grid_In.size() >= 2 + length) {
        S.Grid.Cols = uint8_t(cols);
        S.Grid.Rows = uint8_t(rows);
        S.Grid.Data = Grid_In.mid(2, length);
        Grid_In.clear();
    }
}

std::optional<QByteArray> Controller_Protocol::Handle_Application(const QByteArray& frame, qint64 now_ms)
{
    const uint8_t cls = Cls();
    const uint8_t command = At(frame, 1);
    const uint8_t p1 = At(frame, 2), p2 = At(frame, 3);
    const bool chained = S.Protocol == Protocol_Class::Chained;
    const Block_Lengths lengths = S.Lengths();
    // Runs before the command, so that the reply shows the saving state due at this moment and a
    // new write does not hide a detection that has already ended.
    Update_Saving(now_ms);

    switch (command) {
    case '!':
        if (chained)
            return Identification_Reply();
        // The scripted protocol identifies in two steps: '!' tells how many data bytes the '0'
        // reply will carry, 44 from firmware 400 on and 43 below.
        return Make_Frame(cls, '!', QByteArray(1, char(Identification_Reply().size() - 3)));
    case '0':
        if (chained)
            return std::nullopt;
        return Identification_Reply();
    case '"':
        Set_Work_Mode(p1, p2);
        return Ack(frame);
    case '#':
        // Live data move by the time between polls, at most one second, so a long pause does not
        // make the engine jump. The first poll only notes the time.
        if (!S.Live_Frozen) {
            if (Last_Live_Ms >= 0)
                Advance_Live(std::clamp(double(now_ms - Last_Live_Ms) / 1000.0, 0.0, 1.0));
            Last_Live_Ms = now_ms;
        }
        // The reply built next carries the unsaved bit; from then on Update_Saving may store.
        if (S.Config_Unsaved)
            Unsaved_Shown = true;
        return Current_Data_Reply();
    case '$':
        return Config_Reply();
    case '%':
        return Calibration_Reply();
    case '&':
        S.Live.Error_Byte_1 = 0;
        S.Live.Error_Byte_2 = 0;
        return Ack(frame);
    case 0x27:
    case '(':
    case ')':
    case '*': {
        // Four commands share two tables: 0x27 and ')' mean gas, '(' and '*' petrol. The latter of
        // each pair clears its table first and so returns zeros.
        auto& table = (command == 0x27 || command == ')') ? S.Map_Gas : S.Map_Petrol;
        if (command == ')' || command == '*')
            table.fill(0);
        return Make_Frame(cls, command,
            Fit(QByteArray(reinterpret_cast<const char*>(table.data()), int(table.size())), lengths.Map_Table));
    }
    case '+':
        return Make_Frame(cls, '+',
            Fit(QByteArray(reinterpret_cast<const char*>(S.Injector_Factors.data()), 8), S.Injector_Bytes_Sent()));
    case ',':
        return Make_Frame(cls, ',', Fit(S.Car_Name, 8));
    case '-':
        // The 5-byte form writes one character at position 1 to 8; other positions are
        // acknowledged without a change to the name. Other lengths replace the whole name.
        if (frame.size() == 5) {
            if (p1 >= 1 && p1 <= 8) {
                // Gives the name its full 8 bytes first, so the index below exists also when the
                // stored name is shorter.
                S.Car_Name = Fit(S.Car_Name, 8);
                S.Car_Name[p1 - 1] = char(p2);
            }
        } else {
            S.Car_Name = Fit(frame.mid(2, frame.size() - 3), 8);
        }
        Mark_Written(now_ms);
        return Ack(frame);
    case '.':
        if (p1 >= 1 && p1 <= 13 && p2 >= 1 && p2 <= 24) {
            S.Grid.Cols = p1;
            S.Grid.Rows = p2;
        }
        // Remains of an unfinished transfer must not become the start of the next table.
        Grid_In.clear();
        return Ack(frame);
    case '/':
        // Rewinds the reading position, so the '7' requests that follow deliver the table from its
        // start.
        Grid_Read_Cursor = 0;
        return Make_Frame(cls, '/', QByteArray().append(char(S.Grid.Cols)).append(char(S.Grid.Rows)));
    case '1':
        // Announces the whole length of the next frame, sum included; a value too small for a
        // frame falls back to 5.
        Next_Length = p2 >= 3 ? p2 : 5;
        return Ack(frame);
    case '2':
    case '3':
    case '4':
        // Reads triples of code and two values, stopping before the sum. A 9-byte frame holds two,
        // at offsets 2 and 5; an incomplete triple at the end is ignored.
        for (int i = 2; i + 2 <= frame.size() - 2; i += 3)
            Write_Param(At(frame, i), At(frame, i + 1), At(frame, i + 2), now_ms);
        return Ack(frame);
    case '5':
        S.Special_Commands = p2;
        // This must come before the detection starts: Mark_Written clears the saved bit and its
        // hold time, which Start_Detection may set.
        if (p2 & 0x02) {
            S.Gas_Accident_Counter = 0;
            Mark_Written(now_ms);
        }
        if (p2 & 0x01)
            Start_Detection(now_ms);
        return Ack(frame);
    case '6':
        Receive_Grid_Chunk(frame.mid(2, frame.size() - 3));
        Mark_Written(now_ms);
        return Ack(frame);
    case '7': {
        const int n = p1;
        // Reads past the end of the table are filled with 0xFF, and the cursor moves by the number
        // asked for, so the reply has the requested length in any case.
        QByteArray chunk = S.Grid.Data.mid(Grid_Read_Cursor, n);
        chunk.append(QByteArray(n - chunk.size(), char(0xFF)));
        Grid_Read_Cursor += n;
        return Make_Frame(cls, '7', chunk);
    }
    case '8': {
        // Stored as exactly 64 bytes: longer data are cut, shorter ones filled with 0xFF.
        QByteArray block = frame.mid(2, std::min<qsizetype>(64, frame.size() - 3));
        block.append(QByteArray(64 - block.size(), char(0xFF)));
        S.Password_Block = block;
        Mark_Written(now_ms);
        return Ack(frame);
    }
    case '9':
        return Make_Frame(cls, '9', Fit(S.Password_Block, 64));
    case ':':
        Write_Service_Timer(frame);
        Mark_Written(now_ms);
        return Ack(frame);
    case ';':
        return Service_Timer_Reply();
    default:
        break;
    }
    // In these ranges the command byte is itself the parameter code. Only 5-byte frames count as
    // such writes; everything else that reaches this point gets no reply.
    if (frame.size() == 5
        && ((command >= 0x41 && command <= 0x5F) || (command >= 0x61 && command <= 0x7F)
            || (command >= 0x80 && command <= 0xAD))) {
        Write_Param(command, p1, p2, now_ms);
        // Has to follow Write_Param, whose Mark_Written has just set the configuration to unsaved.
        if (command == '_') {
            // The save request: the controller stores at once.
            S.Config_Unsaved = false;
            S.Config_Saved = true;
        }
        return Ack(frame);
    }
    return std::nullopt;
}

// Both layouts announce the block lengths of the other replies. The chained one begins with them,
// the scripted one has them near its end, with the injector length as a fifth.
QByteArray Controller_Protocol::Identification_Reply() const
{
    const Block_Lengths lengths = S.Lengths();
    QByteArray name = Padded_Text(S.Model, 16);
    QByteArray data;
    if (S.Protocol == Protocol_Class::Chained) {
        // The check byte takes the last of the 16 name positions, so at most 15 characters of the
        // model are sent.
        name[15] = char(S.Check_Byte);
        data.append(char(lengths.Current_Data)).append(char(lengths.Config));
        data.append(char(lengths.Calibration)).append(char(lengths.Map_Table));
        Put_24(data, S.Work_Gas_Minutes);
        Put_24(data, S.Work_Petrol_Minutes);
        data.append(name).append(Padded_Text(S.Firmware_Date, 10)).append(Padded_Text(S.Version_Text(), 4));
        return Make_Frame(uint8_t(Protocol_Class::Chained), '!', data);
    }
    data.append(char(S.Check_Byte)).append(name);
    data.append(Padded_Text(S.Firmware_Date, 10)).append(Padded_Text(S.Version_Text(), 4));
    Put_24(data, S.Work_Gas_Minutes);
    Put_24(data, S.Work_Petrol_Minutes);
    data.append(char(lengths.Current_Data)).append(char(lengths.Config)).append(char(lengths.Calibration));
    data.append(char(lengths.Injectors)).append(char(lengths.Map_Table));
    // From 400 on the counter has two bytes, low byte first; below that a single byte stops at 255
    // instead of wrapping. A count of 300 is sent as 2C 01 or as FF.
    if (S.Firmware_Version >= 400)
        data.append(char(S.Gas_Accident_Counter & 0xFF)).append(char(S.Gas_Accident_Counter >> 8));
    else
        data.append(char(std::min<int>(S.Gas_Accident_Counter, 255)));
    return Make_Frame(uint8_t(Protocol_Class::Scripted), '0', data);
}

// The block is built with class and command in front, so the offsets count from the start of the
// frame. Those two bytes are taken off again at the end, where Make_Frame adds its own.
QByteArray Controller_Protocol::Current_Data_Reply() const
{
    const Live_Data& L = S.Live;
    const int length = S.Lengths().Current_Data;
    const bool wide = S.Firmware_Version >= 400;
    // The longest layout writes up to byte 93 whatever length is sent, so the buffer must have at
    // least 94 bytes; the surplus is cut off below.
    QByteArray b(std::max(length + 2, 94), '\0');
    b[0] = char(Cls());
    b[1] = '#';
    const uint8_t active = S.Gas_Cylinder_Mask();

    const int measured = S.Measured_Rpm();
    // Speed goes out as a period; a stopped engine is sent as 0.
    Put_Word(b, 2, L.Engine_Running && measured > 0 ? Rpm_Period(measured) : 0);
    // Flags share the byte with the top two bits of the 10-bit temperature code. Work state 4 with
    // code 0x2A5 and no flags gives 0x42, then 0xA5.
    b[4] = char((L.Quartz_Error ? 0x80 : 0) | (S.Work_State() & 0x07) << 4 | (S.Injector_Set ? 0x08 : 0)
        | (L.Blow_Off ? 0x04 : 0) | ((L.Vaporizer_Temp_Code >> 8) & 3));
    b[5] = char(L.Vaporizer_Temp_Code & 0xFF);
    b[6] = char((L.Engine_Running ? 0x80 : 0) | (L.Gas_Pressure_Normal ? 0x40 : 0) | (S.Config_Unsaved ? 0x20 : 0)
        | (S.Config_Saved ? 0x10 : 0) | (L.Mazda_Mode ? 0x08 : 0) | (L.Blow_Off ? 0x04 : 0)
        | ((L.Gas_Temp_Code >> 8) & 3));
    b[7] = char(L.Gas_Temp_Code & 0xFF);
    // The mask of cylinders on gas is scattered: the first four in the high half, the fifth in bit
    // 0x04, the sixth in 0x08. The seventh and eighth go into byte 16.
    b[8] = char(
        (active & 0x0F) << 4 | (active & 0x10 ? 0x04 : 0) | (active & 0x20 ? 0x08 : 0) | ((L.Level_Code >> 8) & 3));
    b[9] = char(L.Level_Code & 0xFF);
    Put_Word(b, 10, L.Vaporizer_Pressure_Code);
    Put_Word(b, 12, L.Manifold_Pressure_Code);
    Put_Word(b, 14, L.Lambda_Code);
    b[16] = char((active & 0x80 ? 0x80 : 0) | (active & 0x40 ? 0x40 : 0) | (L.Lanos_Mode ? 0x04 : 0)
        | ((L.Controller_Temp_Code >> 8) & 3));
    b[17] = char(L.Controller_Temp_Code & 0xFF);
    Put_Word(b, 18, L.Power_Code);
    for (int i = 0; i < 4; ++i) {
        Put_Word(b, 20 + 2 * i, L.Petrol_Time_Us[i]);
        Put_Word(b, 28 + 2 * i, L.Gas_Time_Us[i]);
    }
    b[36] = char(L.Error_Byte_1);
    b[37] = char(L.Error_Byte_2);
    // Writes the lowest given number of bytes of the value, high byte first.
    const auto put_start = [&](int offset, uint32_t value, int bytes) {
        for (int k = 0; k < bytes; ++k)
            b[offset + k] = char((value >> (8 * (bytes - 1 - k))) & 0xFF);
    };
    // Below firmware 400 the block has room for four cylinders with 3-byte injection starts; from
    // 400 on it has eight cylinders with 4-byte starts, and the status and level bytes lie
    // elsewhere.
    if (!wide) {
        b[38] = char(L.Status_Byte);
        b[39] = char(L.Level_Mode);
        Put_Word(b, 40, int(L.Level_Counter >> 16));
        Put_Word(b, 42, int(L.Level_Counter & 0xFFFF));
        for (int i = 0; i < 4; ++i)
            put_start(44 + 3 * i, L.Injection_Start[i] & 0xFFFFFF, 3);
    } else {
        Put_Word(b, 38, L.Petrol_Time_Us[4]);
        Put_Word(b, 40, L.Petrol_Time_Us[5]);
        Put_Word(b, 42, L.Gas_Time_Us[4]);
        Put_Word(b, 44, L.Gas_Time_Us[5]);
        Put_Word(b, 46, int(L.Level_Counter >> 16));
        Put_Word(b, 48, int(L.Level_Counter & 0xFFFF));
        b[50] = char(L.Level_Mode);
        b[51] = char(L.Status_Byte);
        for (int i = 0; i < 6; ++i)
            put_start(52 + 4 * i, L.Injection_Start[i], 4);
        Put_Word(b, 76, L.Lambda_Corrector_Code);
        Put_Word(b, 78, L.Petrol_Time_Us[6]);
        Put_Word(b, 80, L.Petrol_Time_Us[7]);
        Put_Word(b, 82, L.Gas_Time_Us[6]);
        Put_Word(b, 84, L.Gas_Time_Us[7]);
        put_start(86, L.Injection_Start[6], 4);
        put_start(90, L.Injection_Start[7], 4);
    }
    // Cut before the swap, so that no byte from beyond the sent length is pulled in. The swap then
    // exchanges each pair, flag bytes included: bytes 4 and 5 trade places, and a start of
    // 0x01020304 leaves as 02 01 04 03.
    b.truncate(length + 2);
    if (wide)
        for (int n = 2; n + 1 < b.size() && n <= length; n += 2)
            std::swap(b[n], b[n + 1]);
    return Make_Frame(Cls(), '#', b.mid(2));
}

// Sends the raw parameter pairs. The chained protocol sends codes 0x41 to 0x5F in order, 31 pairs
// or 62 bytes; the scripted one follows the code list of the firmware version.
QByteArray Controller_Protocol::Config_Reply() const
{
    const bool low_first = S.Low_Byte_First();
    QByteArray data;
    if (S.Protocol == Protocol_Class::Chained) {
        data = QByteArray(62, '\0');
        for (int code = 0x41; code <= 0x5F; ++code) {
            const bool word = Chained_Param_Kind(uint8_t(code)) == Param_Kind::Word;
            Put_Pair(data, 2 * (code - 0x41), S.Params[code], word && low_first);
        }
    } else {
        for (uint8_t code : Config_Block_List(S.Firmware_Version)) {
            const Param_Kind kind = Scripted_Param_Kind(code, S.Firmware_Version);
            // Some scripted words go low byte first with any firmware; ordinary words follow the
            // controller's byte order, and pairs of single bytes are not swapped.
            const bool swap = kind == Param_Kind::Word_Low_First || (kind == Param_Kind::Word && low_first);
            data.append(QByteArray(2, '\0'));
            Put_Pair(data, int(data.size()) - 2, S.Params[code], swap);
        }
    }
    return Make_Frame(Cls(), '$', Fit(data, S.Lengths().Config));
}

// Each point takes 6 bytes, so the gas value of point 2 lies at 6 * 2 + 2 = 14. Points beyond the
// controller's count are cut off before the block is fitted, so any room left holds zeros.
QByteArray Controller_Protocol::Calibration_Reply() const
{
    const bool low_first = S.Low_Byte_First();
    QByteArray data(6 * 9, '\0');
    for (int n = 0; n < 9; ++n) {
        const Map_Point& p = S.Map[n];
        const uint16_t words[3] = { p.Slope_x128, p.Gas, p.Petrol };
        for (int k = 0; k < 3; ++k)
            Put_Pair(data, 6 * n + 2 * k, { uint8_t(words[k] >> 8), uint8_t(words[k] & 0xFF) }, low_first);
    }
    return Make_Frame(Cls(), '%', Fit(data.left(6 * S.Map_Point_Count()), S.Calibration_Bytes_Sent()));
}

// Mirrors the three layouts Write_Service_Timer reads: the reply is 9 bytes long without mileage,
// 10 with the speed, and 11 with a free byte ahead of it.
QByteArray Controller_Protocol::Service_Timer_Reply() const
{
    const Service_Timer& t = S.Service;
    const bool mileage = Has_Service_Mileage(S.Firmware_Version);
    QByteArray data;
    if (mileage && S.Firmware_Version > 400)
        data.append('\0');
    if (mileage)
        data.append(char(t.Speed));
    uint32_t minutes = t.Remaining_Minutes & 0x7FFFFFFFu;
    if (mileage && t.Block)
        minutes |= 0x80000000u;
    // The byte order applies within each word only; the high word of the minutes goes first either
    // way. Sent low byte first, 0x00012345 becomes 01 00 45 23.
    const uint16_t high = uint16_t(minutes >> 16), low = uint16_t(minutes & 0xFFFF);
    for (uint16_t word : { t.Hours, high, low }) {
        if (S.Low_Byte_First())
            data.append(char(word & 0xFF)).append(char(word >> 8));
        else
            data.append(char(word >> 8)).append(char(word & 0xFF));
    }
    return Make_Frame(Cls(), ';', data);
}

// The order of the steps matters: speed sets the pressures, these and the temperatures decide the
// work state, and the work state decides which cylinders get gas times.
void Controller_Protocol::Advance_Live(double seconds)
{
    if (S.Live_Frozen || seconds <= 0)
        return;
    Live_Data& L = S.Live;
    Sim_Time += seconds;
    std::uniform_int_distribution<int> noise(-20, 20);

    // A drive cycle of 20 s: idle, a rise to 2800 rpm, a hold and the way back.
    const double phase = S.Scenario.Hold_Idle ? 0.0 : std::fmod(Sim_Time, 20.0);
    // Speed changes by 500 rpm per second on the ramps: 10 s into the cycle it is 1800, at 18 s on
    // the way back 1800 again.
    double rpm = 800;
    if (phase >= 8 && phase < 12)
        rpm = 800 + (phase - 8) * 500;
    else if (phase >= 12 && phase < 16)
        rpm = 2800;
    else if (phase >= 16)
        rpm = 2800 - (phase - 16) * 500;
    const bool engine_off = S.Scenario.Engine_Off;
    L.Engine_Running = !engine_off;
    L.Rpm = engine_off ? 0 : std::max(0, int(rpm) + (S.Scenario.Hold_Idle ? 0 : noise(Rng)));

    // The parameter gives the scale of the pressure codes; without one a fixed value stands in.
    const int pressure_1_bar = S.Param_Word('Z') > 0 ? S.Param_Word('Z') : 1315;
    // Rises from 35 at 800 rpm to 80 at 2800.
    int manifold = 35 + (L.Rpm - 800) * 45 / 2000; // bar x 100
    if (S.Scenario.No_Vacuum || engine_off)
        manifold = 0;
    // The pressure loss shows only in work mode 1, and only once the simulation has reached work
    // state 4, which is noted further down.
    const int leak = S.Scenario.Was_On_Gas && S.Work_Mode == 1 ? S.Scenario.Leak_After_Petrol : 0;
    const int jitter = S.Scenario.Hold_Idle ? 0 : noise(Rng) / 4;
    L.Manifold_Pressure_Code = Pressure_Code(manifold, pressure_1_bar, Pressure_Scaled(S));
    // The vaporizer stays 110 above the manifold, counted as at least 35: 190 at 2800 rpm, 145
    // with the engine off, before leak and jitter.
    L.Vaporizer_Pressure_Code
        = Pressure_Code(std::max(35, manifold) + 110 - leak + jitter, pressure_1_bar, Pressure_Scaled(S));

    // Temperatures creep toward their working values (codes fall as temperatures rise).
    const auto creep = [&](int& code, int target_tenths) {
        const int target = Temperature_Code(target_tenths);
        // Three codes per second, but at least one per call; the clamp keeps the last step from
        // going past the target.
        const int step = std::max(1, int(seconds * 3));
        code += std::clamp(target - code, -step, step);
    };
    creep(L.Vaporizer_Temp_Code, 650);
    creep(L.Gas_Temp_Code, 350);
    creep(L.Controller_Temp_Code, 400);
    // Needs the new speed, pressures and temperatures, and must run before the gas mask is read
    // below.
    Update_Work_State();
    if (S.Work_State() == 4)
        S.Scenario.Was_On_Gas = true;

    // Swings between 0.1 and 0.9 V once per simulated second; on a scale of 1023 for 5 V the
    // middle, 0.5 V, is code 102.
    const double volts = 0.5 + 0.4 * std::sin(Sim_Time * 2 * M_PI);
    L.Lambda_Code = std::clamp(int(volts * 1023 / 5), 0, 1023);
    L.Lambda_Corrector_Code = L.Lambda_Code;
    L.Power_Code = 300 + noise(Rng);

    const uint8_t gas_mask = S.Gas_Cylinder_Mask();
    const int cylinders = S.Cylinders();
    // The engine model sets its own speed and injection times in place of the drive cycle's.
    if (S.Engine.On) {
        Engine_Idle(gas_mask, cylinders);
        return;
    }
    for (int i = 0; i < 8; ++i) {
        if (i >= cylinders || engine_off) {
            L.Petrol_Time_Us[i] = L.Gas_Time_Us[i] = 0;
            continue;
        }
        const int petrol = 2500 + (manifold - 35) * 80 + i * 20 + noise(Rng) * 2;
        L.Petrol_Time_Us[i] = uint16_t(std::clamp(petrol, 0, 0xFFFF));
        // A factor of 128 stands for 1: a petrol time of 2500 gives 3125 on gas, and with a factor
        // of 64 it gives 1562.
        const int gas = petrol * 5 / 4 * S.Injector_Factors[i] / 128;
        L.Gas_Time_Us[i] = uint16_t(gas_mask & (1 << i) ? std::clamp(gas, 0, 0xFFFF) : 0);
        L.Injection_Start[i] = uint32_t(1000 + 100 * i + L.Rpm / 10);
    }
    L.Level_Counter += uint32_t(seconds * 10);
}

bool Controller_Protocol::Switch_Over_Holds() const
{
    const Live_Data& L = S.Live;
    // The thresholds as the configuration writes them: a temperature code (falling as it gets warmer), a pressure
    // code for the difference, an RPM period, the delay after ignition in seconds (128 stands for 0).
    const int temperature_code = S.Param_Word('A') & 0x3FF;
    const int pressure_code = S.Param_Word('B') & 0x3FF;
    const int period = S.Param_Word('C');
    // The limit is a period, so a larger value means a lower speed: 30000 stands for 1000 rpm. 0
    // and 0xFFFF set no minimum, which also avoids a division by zero.
    const int min_rpm = period == 0 || period == 0xFFFF ? 0 : 30000000 / period;
    const int delay_s = S.Params['\\'][0] & 0x7F;
    // The tiny addition makes up for rounding in the summed time: ten steps of 0.1 s add up to
    // slightly less than 1. The temperature test uses <= because a warmer sensor gives a smaller
    // code.
    return L.Engine_Running && Engine_Started >= 0 && Sim_Time - Engine_Started + 1e-9 >= delay_s
        && L.Vaporizer_Temp_Code <= temperature_code
        && L.Vaporizer_Pressure_Code - L.Manifold_Pressure_Code >= pressure_code && S.Measured_Rpm() >= min_rpm;
}

// Engine_Started holds the simulated time of the engine's start, -1 while it stands, so a restart
// begins the delay anew.
void Controller_Protocol::Update_Work_State()
{
    if (!S.Live.Engine_Running)
        Engine_Started = -1;
    else if (Engine_Started < 0)
        Engine_Started = Sim_Time;
    if (S.Work_Mode != 2 || !S.Live.Engine_Running) {
        // A stalled engine leaves the gas: automatic mode waits again.
        S.Auto_Switched = false;
        S.Auto_Gas_Cylinders = 0;
        return;
    }
    // The conditions are needed only for the moment of switching. Once switched, the controller
    // stays so until the engine stops or another mode request arrives, even if a value falls back
    // below its threshold.
    if (!S.Auto_Switched && Switch_Over_Holds()) {
        S.Auto_Switched = true;
        Switched_At = Sim_Time;
    }
    if (!S.Auto_Switched)
        return;
    // One cylinder after the other, the switch-over time (tenths of a second, 128 for 0) apart.
    const double step_s = (S.Params['R'][0] & 0x7F) / 10.0;
    const int cylinders = S.Cylinders();
    // The first cylinder switches at once. With four cylinders and a step of 0.5 s the second
    // follows after 0.5 s and the last after 1.5 s; a step of 0 switches all together and must not
    // reach the division.
    S.Auto_Gas_Cylinders
        = step_s <= 0 ? cylinders : std::min(cylinders, 1 + int((Sim_Time - Switched_At + 1e-9) / step_s));
}

// Models how an engine's own control corrects the petrol time when the gas map gives too much or
// too little. Advance_Live calls it after the work state is settled.
void Controller_Protocol::Engine_Idle(uint8_t gas_mask, int cylinders)
{
    Live_Data& L = S.Live;
    const Engine_Model& engine = S.Engine;
    L.Rpm = 800;
    int gas_cylinders = 0;
    for (int i = 0; i < cylinders; ++i)
        if (gas_mask & (1 << i))
            ++gas_cylinders;
    const int p = engine.Idle_Petrol_Us;
    // Kept at 1 or more because it is the divisor below.
    const int given = std::max(1, Map_Gas_At(S.Map, S.Map_Point_Count(), p));
    const double needed = engine.Gas_Offset_Us + engine.Gas_Per_Petrol * p;
    const double share = cylinders > 0 ? double(gas_cylinders) / cylinders : 0.0;
    // Flips on each call, so successive polls differ by the jitter even when nothing else changes.
    Jitter_Up = !Jitter_Up;
    // The correction counts only in proportion to the cylinders on gas: if the engine needs 10 %
    // more gas than the map gives and half the cylinders run on gas, the petrol time grows by 5 %.
    const int trimmed
        = int(std::lround(p * (1.0 + share * (needed / given - 1.0)))) + (Jitter_Up ? engine.Petrol_Jitter_Us : 0);
    for (int i = 0; i < 8; ++i) {
        const bool cylinder_on_gas = i < cylinders && (gas_mask & (1 << i));
        // Cylinders on gas keep a petrol time, as it is the input from which the map derives their
        // gas time; Petrol_Off sets that input to 0 as well.
        const int petrol = i < cylinders && !engine.Petrol_Off ? trimmed : 0;
        L.Petrol_Time_Us[i] = uint16_t(std::clamp(petrol, 0, 0xFFFF));
        const int gas
            = cylinder_on_gas ? Map_Gas_At(S.Map, S.Map_Point_Count(), petrol) * S.Injector_Factors[i] / 128 : 0;
        L.Gas_Time_Us[i] = uint16_t(std::clamp(gas, 0, 0xFFFF));
    }
}

} // namespace emulator
