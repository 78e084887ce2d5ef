#include "controller_emulator/car_file.h"
#include "controller_emulator/controller_emulator.h"
#include "link/frame_sum.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

using namespace emulator;

namespace
{

QByteArray Frame(std::initializer_list<int> bytes)
{
    QByteArray f;
    for (int b : bytes)
        f.append(char(b));
    f.append(char(Frame_Sum(reinterpret_cast<const uint8_t*>(f.constData()), std::size_t(f.size()))));
    return f;
}

// The program's side of the pseudo-terminal.
class Port
{
public:
    explicit Port(const QString& path)
        : Fd(::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK))
    {
        termios tio {};
        if (Fd >= 0 && ::tcgetattr(Fd, &tio) == 0) {
            ::cfmakeraw(&tio);
            ::tcsetattr(Fd, TCSANOW, &tio);
        }
    }
    ~Port()
    {
        if (Fd >= 0)
            ::close(Fd);
    }
    bool Ok() const { return Fd >= 0; }
    void Write(const QByteArray& bytes) { ASSERT_EQ(::write(Fd, bytes.constData(), bytes.size()), bytes.size()); }
    // Reads until n bytes came or the time is up.
    QByteArray Read(int n, int timeout_ms = 2000)
    {
        QByteArray got;
        test_support::Wait_Until(
            [&] {
                char buffer[256];
                const ssize_t r = ::read(Fd, buffer, sizeof buffer);
                if (r > 0)
                    got.append(buffer, int(r));
                return got.size() >= n;
            },
            timeout_ms);
        return got;
    }

private:
    int Fd;
};

// Writes every configuration code 'A' .. '_' with p1 = code, p2 = code + 0x40.
void Write_Hand_Made_Config(Controller_Protocol& protocol)
{
    const uint8_t cls = uint8_t(protocol.State().Protocol);
    for (int code = 0x41; code <= 0x5F; ++code) {
        const auto reply = protocol.Handle_Frame(Frame({ cls, code, code, code + 0x40 }), 0);
        ASSERT_TRUE(reply.has_value()) << code;
        EXPECT_EQ(*reply, Frame({ cls, code }));
    }
}

} // namespace

TEST(Controller_Emulator, ReadsALongBulkFrameAfterItsAnnouncement)
{
    Controller_Emulator controller(Controller_State::Defaults("Dunmar", 448, Protocol_Class::Scripted));
    QString error;
    ASSERT_TRUE(controller.Open(&error)) << error.toStdString();
    Port port(controller.Device_Path());
    ASSERT_TRUE(port.Ok());

    // 60 triples: a 183-byte frame, far longer than the 5 bytes of a request.
    const std::vector<uint8_t> codes = Config_Block_List(446);
    ASSERT_EQ(codes.size(), 60u);
    QByteArray bulk;
    bulk.append(char(0x17)).append('2');
    for (std::size_t i = 0; i < codes.size(); ++i)
        bulk.append(char(codes[i])).append(char(i)).append(char(0x80 + i));
    bulk.append(char(Frame_Sum(reinterpret_cast<const uint8_t*>(bulk.constData()), std::size_t(bulk.size()))));
    ASSERT_EQ(bulk.size(), 183);

    port.Write(Frame({ 0x17, '1', '1', 183 }));
    EXPECT_EQ(port.Read(3), Frame({ 0x17, '1' }));
    port.Write(bulk.left(100)); // arrives in two pieces
    QCoreApplication::processEvents();
    port.Write(bulk.mid(100));
    EXPECT_EQ(port.Read(3), Frame({ 0x17, '2' }));

    for (std::size_t i = 0; i < codes.size(); ++i) {
        const auto& pair = controller.State().Params[codes[i]];
        EXPECT_EQ(pair[0], i) << int(codes[i]);
        EXPECT_EQ(pair[1], 0x80 + i) << int(codes[i]);
    }
    const auto frames = controller.Received_Frames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1], bulk);

    // Back to short requests afterwards.
    port.Write(Frame({ 0x17, '&', '&', '&' }));
    EXPECT_EQ(port.Read(3), Frame({ 0x17, '&' }));
    EXPECT_EQ(controller.Received_Commands(), QByteArray("12&"));

    // A lost bulk frame: the announcement that comes again is read as a short request at once.
    controller.Add_Fault({ Fault::No_Reply, 1, '2' });
    const QByteArray small = Frame({ 0x17, '2', 0x41, 1, 2 });
    port.Write(Frame({ 0x17, '1', '1', 6 }));
    EXPECT_EQ(port.Read(3), Frame({ 0x17, '1' }));
    port.Write(small);
    EXPECT_TRUE(port.Read(1, 200).isEmpty());
    port.Write(Frame({ 0x17, '1', '1', 6 }));
    EXPECT_EQ(port.Read(3, 50), Frame({ 0x17, '1' }));
    port.Write(small);
    EXPECT_EQ(port.Read(3), Frame({ 0x17, '2' }));
    EXPECT_EQ(controller.Received_Commands(), QByteArray("12&1212"));
}

TEST(Controller_Emulator, ChainedConfigBlockHasTheFixedLayout)
{
    Controller_Protocol protocol(Controller_State::Defaults("Dunmar", 230, Protocol_Class::Chained));
    Write_Hand_Made_Config(protocol);
    const QByteArray reply = protocol.Config_Reply();

    ASSERT_EQ(reply.size(), 62 + 3);
    EXPECT_EQ(uint8_t(reply[0]), 0x35);
    EXPECT_EQ(reply[1], '$');
    // Every code sits at 2 + 2 x (code - 'A'), as written, below firmware 400.
    struct Field {
        int Offset;
        int Code;
    };
    for (const Field f : { Field { 2, 'A' }, { 4, 'B' }, { 6, 'C' }, { 8, 'D' }, { 10, 'E' }, { 12, 'F' }, { 14, 'G' },
             { 20, 'J' }, { 22, 'K' }, { 24, 'L' }, { 30, 'O' }, { 32, 'P' }, { 36, 'R' }, { 38, 'S' }, { 40, 'T' },
             { 52, 'Z' }, { 56, '\\' }, { 58, ']' }, { 60, '^' }, { 62, '_' } }) {
        EXPECT_EQ(uint8_t(reply[f.Offset]), f.Code) << f.Offset;
        EXPECT_EQ(uint8_t(reply[f.Offset + 1]), f.Code + 0x40) << f.Offset;
    }
    EXPECT_EQ(reply, protocol.Handle_Frame(Frame({ 0x35, '$', '$', '$' }), 0).value());
    EXPECT_TRUE(Frame_Sum_Ok(reply));
}

TEST(Controller_Emulator, WordsGoLowByteFirstFromFirmware400)
{
    struct Case {
        int Version;
        bool Low_First;
    };
    for (const Case c : { Case { 230, false }, { 399, false }, { 400, true }, { 448, true } }) {
        SCOPED_TRACE(c.Version);
        Controller_Protocol chained(Controller_State::Defaults("Dunmar", c.Version, Protocol_Class::Chained));
        Write_Hand_Made_Config(chained);
        const QByteArray block = chained.Config_Reply();
        // A word ('A') turns round, a byte pair ('E': GP_Time, RPM source) does not.
        EXPECT_EQ(uint8_t(block[2]), c.Low_First ? 'A' + 0x40 : 'A');
        EXPECT_EQ(uint8_t(block[3]), c.Low_First ? 'A' : 'A' + 0x40);
        EXPECT_EQ(uint8_t(block[10]), 'E');
        EXPECT_EQ(uint8_t(block[11]), 'E' + 0x40);

        Controller_State scripted_state = Controller_State::Defaults("Dunmar", c.Version, Protocol_Class::Scripted);
        scripted_state.Live_Frozen = true;
        scripted_state.Live.Rpm = 1000; // period 30000 = 0x7530
        scripted_state.Live.Petrol_Time_Us[0] = 0x1234;
        Controller_Protocol scripted(scripted_state);
        const QByteArray current = scripted.Current_Data_Reply();
        ASSERT_EQ(current.size(), scripted.State().Lengths().Current_Data + 3);
        EXPECT_EQ(uint8_t(current[2]), c.Low_First ? 0x30 : 0x75);
        EXPECT_EQ(uint8_t(current[3]), c.Low_First ? 0x75 : 0x30);
        EXPECT_EQ(uint8_t(current[20]), c.Low_First ? 0x34 : 0x12);
        EXPECT_EQ(uint8_t(current[21]), c.Low_First ? 0x12 : 0x34);

        // The configuration of a scripted controller: 'Z' (Pressure_1_Bar 1315 = 0x0523) is a word,
        // the lambda corrector words come low byte first for every firmware.
        scripted.Write_Param(0xA0, 0x12, 0x34, 0);
        const QByteArray config = scripted.Config_Reply();
        const auto codes = Config_Block_List(c.Version);
        const auto at = [&](uint8_t code) {
            const auto it = std::find(codes.begin(), codes.end(), code);
            return it == codes.end() ? -1 : 2 + 2 * int(it - codes.begin());
        };
        EXPECT_EQ(uint8_t(config[at(0x5A)]), c.Low_First ? 0x23 : 0x05);
        if (at(0xA0) > 0) {
            EXPECT_EQ(uint8_t(config[at(0xA0)]), 0x34);
            EXPECT_EQ(uint8_t(config[at(0xA0) + 1]), 0x12);
        }
    }
}

TEST(Controller_Emulator, FaultsSpoilRepliesAsAsked)
{
    Controller_Emulator controller(Controller_State::Defaults("Dunmar", 448, Protocol_Class::Scripted));
    ASSERT_TRUE(controller.Open());
    Port port(controller.Device_Path());
    const QByteArray ack = Frame({ 0x17, '&' });
    const QByteArray request = Frame({ 0x17, '&', '&', '&' });

    controller.Add_Fault({ Fault::No_Reply, 1 });
    controller.Add_Fault({ Fault::Bad_Sum, 1 });
    controller.Add_Fault({ Fault::Second_Try, 1 });
    port.Write(request);
    EXPECT_TRUE(port.Read(1, 300).isEmpty());
    port.Write(request);
    const QByteArray bad = port.Read(3);
    ASSERT_EQ(bad.size(), 3);
    EXPECT_NE(bad, ack);
    EXPECT_FALSE(Frame_Sum_Ok(bad));
    port.Write(request);
    EXPECT_TRUE(port.Read(1, 300).isEmpty());
    port.Write(request);
    EXPECT_EQ(port.Read(3), ack);
    port.Write(request);
    EXPECT_EQ(port.Read(3), ack);

    controller.Add_Fault({ Fault::Reboot_Into_Loader, 1 });
    port.Write(Frame({ 0x17, '#', '#', '#' }));
    EXPECT_TRUE(port.Read(1, 300).isEmpty());
    port.Write(Frame({ 0xF1, 0x81, 0x81, 0x81 }));
    EXPECT_EQ(port.Read(5), Frame({ 0xF1, 0x81, 5, 'D' }));

    controller.Add_Fault({ Fault::Vanish, 1, 0x81 });
    port.Write(Frame({ 0xF1, 0x81, 0x81, 0x81 }));
    EXPECT_TRUE(test_support::Wait_Until([&] { return !controller.Is_Open(); }));
    EXPECT_FALSE(QFile::exists(controller.Device_Path()));
}

TEST(Controller_Emulator, TakesItsConfigurationFromACarFile)
{
    Controller_State state = Controller_State::Defaults("Dunmar", 448, Protocol_Class::Scripted);
    const auto defaults = state.Params;
    QString error;
    ASSERT_TRUE(Load_Car_File(test_support::Fixture_Path("emulator_car.cfg"), state, &error)) << error.toStdString();

    EXPECT_EQ(state.Param_Word('C'), 30000); // 1000 rpm as a period
    EXPECT_EQ(state.Params['F'][1], 6);
    EXPECT_EQ(state.Cylinders(), 6);
    EXPECT_EQ(state.Params['E'][1], 3); // "1:3" is the third ratio
    EXPECT_EQ(state.Params['O'][1], 2); // "0 - 5 V +" is the second lambda type
    EXPECT_EQ(state.Params['R'][1] & 0x08, 0); // sensor check off
    EXPECT_EQ(state.Params['R'][1] & 0x01, 0x01); // lambda sensor stays on
    EXPECT_EQ(state.Params['R'][0], 128); // a delay of 0 goes out as 128 from firmware 2.05
    EXPECT_EQ(state.Param_Word('Z'), 1000);
    EXPECT_EQ(state.Param_Word('B'), Pressure_Code(100, 1000, true)); // with this file's sensor
    EXPECT_EQ(state.Params['J'], defaults['J']);
    EXPECT_EQ(state.Params['S'], defaults['S']);

    EXPECT_FALSE(Load_Car_File(test_support::Fixture_Path("no_such_car.cfg"), state, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(Controller_Emulator, IdentifiesItselfInBothClasses)
{
    Controller_State chained_state = Controller_State::Defaults("Halvex6", 230, Protocol_Class::Chained);
    chained_state.Check_Byte = 41;
    Controller_Protocol chained(chained_state);
    const QByteArray id = chained.Handle_Frame(Frame({ 0x35, '!', '!', '!' }), 0).value();
    ASSERT_EQ(id.size(), 43);
    EXPECT_EQ(id.mid(12, 7), QByteArray("Halvex6"));
    EXPECT_EQ(uint8_t(id[27]), 41); // the name's 16th character is the check byte
    EXPECT_EQ(id.mid(38, 4), QByteArray("2.30"));
    EXPECT_EQ(uint8_t(id[2]), 36);
    EXPECT_EQ(uint8_t(id[3]), 62);
    EXPECT_FALSE(chained.Handle_Frame(Frame({ 0x17, '!', '!', '!' }), 0).has_value()); // the other class: silence

    for (const int version : { 350, 448 }) {
        SCOPED_TRACE(version);
        Controller_Protocol scripted(Controller_State::Defaults("DunmarKR", version, Protocol_Class::Scripted));
        const QByteArray probe = scripted.Handle_Frame(Frame({ 0x17, '!', '!', '!' }), 0).value();
        ASSERT_EQ(probe.size(), 4);
        const QByteArray id30 = scripted.Handle_Frame(Frame({ 0x17, '0', '0', '0' }), 0).value();
        EXPECT_EQ(id30.size(), uint8_t(probe[2]) + 3);
        EXPECT_EQ(id30.size(), version >= 400 ? 47 : 46); // the gas-accident counter takes two bytes from 4.00
        EXPECT_EQ(id30.mid(3, 8), QByteArray("DunmarKR"));
        EXPECT_EQ(id30.mid(29, 4), scripted.State().Version_Text().toLatin1());
        EXPECT_EQ(uint8_t(id30[40]), 2 * Config_Block_List(version).size());
        EXPECT_TRUE(Frame_Sum_Ok(id30));
    }
}

TEST(Controller_Emulator, KeepsBlocksWrittenToIt)
{
    for (const int version : { 350, 456 }) {
        SCOPED_TRACE(version);
        Controller_Protocol c(Controller_State::Defaults("Dunmar", version, Protocol_Class::Scripted));
        const auto send = [&](const QByteArray& frame) { return c.Handle_Frame(frame, 0); };
        const auto announced = [&](const QByteArray& frame) {
            EXPECT_TRUE(send(Frame({ 0x17, '1', '1', int(frame.size()) })).has_value());
            EXPECT_EQ(c.Expected_Frame_Length(), frame.size());
            return send(frame);
        };
        const auto block = [](int command, const QByteArray& data) {
            QByteArray f;
            f.append(char(0x17)).append(char(command)).append(data);
            f.append(char(Frame_Sum(reinterpret_cast<const uint8_t*>(f.constData()), std::size_t(f.size()))));
            return f;
        };

        // Grid 3 x 2: the image goes out with its counts first, in two chunks; it comes back without them.
        const QByteArray image = QByteArray::fromHex("0302"
                                                     "0102"
                                                     "0304"
                                                     "0506"
                                                     "1e32"
                                                     "808182838485");
        EXPECT_TRUE(send(Frame({ 0x17, '.', 3, 2 })).has_value());
        EXPECT_TRUE(announced(block('6', image.left(5))).has_value());
        EXPECT_TRUE(announced(block('6', image.mid(5))).has_value());
        EXPECT_EQ(send(Frame({ 0x17, '/', '/', '/' })).value(), Frame({ 0x17, '/', 3, 2 }));
        EXPECT_EQ(send(Frame({ 0x17, '7', 14, 14 })).value(), block('7', image.mid(2)));

        // Password block and car name, whole.
        const QByteArray password = QByteArray("secret").append(QByteArray(58, char(0xFF)));
        EXPECT_TRUE(announced(block('8', password)).has_value());
        EXPECT_EQ(send(Frame({ 0x17, '9', 64, 64 })).value(), block('9', password));
        EXPECT_TRUE(announced(block('-', QByteArray("CAR").append(QByteArray(5, char(0xFF))))).has_value());
        EXPECT_EQ(send(Frame({ 0x17, ',', 8, 8 })).value().mid(2, 4), QByteArray("CAR\xFF"));

        // Service timer: 120 hours, 7200 minutes left, block on where the firmware has it.
        const bool mileage = Has_Service_Mileage(version);
        QByteArray timer = version > 400 ? QByteArray::fromHex("0005") : QByteArray::fromHex("05");
        timer.append(QByteArray::fromHex("0078"
                                         "80001c20"));
        if (!mileage)
            timer = QByteArray::fromHex("0078"
                                        "00001c20");
        EXPECT_TRUE(announced(block(':', timer)).has_value());
        const QByteArray reply = send(Frame({ 0x17, ';', ';', ';' })).value();
        const QByteArray expected = version >= 400 ? QByteArray::fromHex("0005"
                                                                         "7800"
                                                                         "0080"
                                                                         "201c")
                                                   : QByteArray::fromHex("0078"
                                                                         "00001c20");
        EXPECT_EQ(reply, block(';', expected));
    }
}

TEST(Controller_Emulator_Detection, BitZeroOfFiveDetectsTheInjectionTypeAndSavesIt)
{
    using emulator::Controller_State;
    emulator::Controller_Protocol protocol(
        Controller_State::Defaults(QStringLiteral("Dunmar"), 448, emulator::Protocol_Class::Scripted));
    protocol.State().Params[0x52][1] = 0x43; // other flags stay
    protocol.State().Detected_Injection = Controller_State::Injection::Mono;
    ASSERT_TRUE(protocol.Handle_Frame(Frame({ 0x17, '5', 0, 0x01 }), 0));
    EXPECT_EQ(protocol.State().Params[0x52][1], 0x43 | 0x04);
    EXPECT_TRUE(protocol.State().Config_Saved);
    protocol.State().Detected_Injection = Controller_State::Injection::No_Sequent;
    ASSERT_TRUE(protocol.Handle_Frame(Frame({ 0x17, '5', 0, 0x01 }), 0));
    EXPECT_EQ(protocol.State().Params[0x52][1], 0x43 | 0x20);
    // Clearing the bit ends the detection and keeps the type.
    ASSERT_TRUE(protocol.Handle_Frame(Frame({ 0x17, '5', 0, 0x00 }), 0));
    EXPECT_EQ(protocol.State().Params[0x52][1], 0x43 | 0x20);
    EXPECT_FALSE(protocol.State().Config_Saved);
}

// The idle engine's control unit: petrol alone asks the idle time; cylinders on gas trim every cylinder's petrol
// time by the gas needed over the gas the map gives, in the share of the cylinders on gas.
TEST(Controller_Emulator_Engine, ControlUnitTrimsPetrolByTheMapsGas)
{
    emulator::Controller_Protocol protocol(
        Controller_State::Defaults(QStringLiteral("Dunmar"), 448, Protocol_Class::Scripted));
    Controller_State& s = protocol.State();
    ASSERT_EQ(s.Cylinders(), 4);
    s.Engine.On = true;
    s.Engine.Idle_Petrol_Us = 3000;
    s.Engine.Gas_Offset_Us = 0;
    s.Engine.Gas_Per_Petrol = 1.32; // 3960 us needed at idle
    // The default map gives 1.2 x petrol: 3600 us at 3000 us.
    EXPECT_EQ(emulator::Map_Gas_At(s.Map, s.Map_Point_Count(), 3000), 3600);
    EXPECT_EQ(emulator::Map_Gas_At(s.Map, s.Map_Point_Count(), 1000), 1200); // below the first point: extended
    struct Case {
        int p1;
        int p2;
        int petrol;
    };
    const Case cases[] = {
        { 0, 0x01, 3000 }, // petrol
        { 0, 0x04, 3300 }, // all on gas: 3000 x 3960 / 3600
        { 0, 0x04 | 0x10 | 0x20, 3150 }, // cylinders 1 and 2: half the trim
        { 0, 0x04 | 0x40, 3075 },
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(protocol.Handle_Frame(Frame({ 0x17, '"', c.p1, c.p2 }), 0));
        protocol.Advance_Live(0.1);
        EXPECT_EQ(s.Live.Petrol_Time_Us[0], c.petrol) << c.p2;
        EXPECT_EQ(s.Live.Petrol_Time_Us[3], c.petrol) << c.p2;
    }
    // Cylinder 3 alone on gas gets the map's gas for the trimmed time, the others none.
    EXPECT_EQ(
        s.Live.Gas_Time_Us[2], emulator::Map_Gas_At(s.Map, s.Map_Point_Count(), 3075) * s.Injector_Factors[2] / 128);
    EXPECT_EQ(s.Live.Gas_Time_Us[0], 0);
    s.Engine.Petrol_Off = true;
    protocol.Advance_Live(0.1);
    EXPECT_EQ(s.Live.Petrol_Time_Us[0], 0);
}
