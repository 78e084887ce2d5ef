#include "controller_emulator/car_file.h"
#include "controller_emulator/controller_emulator.h"
#include "controller_emulator/firmware_file.h"
#include "link/frame_sum.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <vector>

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

// A current-data reply with the byte pairs put back high byte first, as the programs read it from firmware 400 on.
QByteArray Current_Data(Controller_Protocol& protocol, qint64 now_ms, int cls = 0x17)
{
    QByteArray reply = protocol.Handle_Frame(Frame({ cls, '#', '#', '#' }), now_ms).value_or(QByteArray());
    if (protocol.State().Firmware_Version >= 400)
        for (int n = 2; n + 1 < reply.size() - 1; n += 2)
            std::swap(reply[n], reply[n + 1]);
    return reply;
}
// Flag byte B: bit 5 data not saved, bit 4 data saved.
int Flag_Byte_B(Controller_Protocol& protocol, qint64 now_ms, int cls = 0x17)
{
    return uint8_t(Current_Data(protocol, now_ms, cls).at(6));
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

// A raised controller error sits in the current data's error bytes (frame bytes 37 and 38); a name that is no error
// is refused with the names there are.
TEST(Controller_Emulator, RaisesANamedControllerErrorInTheCurrentData)
{
    const struct {
        const char* Name;
        uint8_t Bit;
    } cases[] = { { "vaporizer-temperature", 0x01 }, { "gas-temperature", 0x10 }, { "vaporizer-pressure", 0x01 },
        { "injector-link", 0x02 }, { "leakage", 0x04 }, { "short-circuit", 0x08 }, { "manifold-pressure", 0x10 } };
    Controller_State plain = Controller_State::Defaults("Dunmar", 448, Protocol_Class::Scripted);
    plain.Live_Frozen = true;
    const QByteArray before = Controller_Protocol(plain).Current_Data_Reply();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Controller_State state = plain;
        ASSERT_TRUE(Raise_Controller_Error(state, QString::fromLatin1(c.Name), nullptr));
        const QByteArray current = Controller_Protocol(state).Current_Data_Reply();
        ASSERT_EQ(current.size(), before.size());
        // Exactly the error's bit differs in the data (the sum follows it).
        int differing = 0;
        for (qsizetype i = 0; i + 1 < current.size(); ++i)
            if (current[i] != before[i]) {
                ++differing;
                EXPECT_EQ(uint8_t(current[i] ^ before[i]), c.Bit) << "byte " << i;
            }
        EXPECT_EQ(differing, 1);
    }
    Controller_State state = Controller_State::Defaults("Dunmar", 448, Protocol_Class::Scripted);
    QString error;
    EXPECT_FALSE(Raise_Controller_Error(state, QStringLiteral("flat-tyre"), &error));
    EXPECT_TRUE(error.contains(QLatin1String("leakage"))) << error.toStdString();
    EXPECT_EQ(state.Live.Error_Byte_1 | state.Live.Error_Byte_2, 0);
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
    EXPECT_EQ(port.Read(5), Frame({ 0xF1, 0x81, 5, 'E' })); // a letter firmware files carry

    controller.Add_Fault({ Fault::Vanish, 1, 0x81 });
    port.Write(Frame({ 0xF1, 0x81, 0x81, 0x81 }));
    EXPECT_TRUE(test_support::Wait_Until([&] { return !controller.Is_Open(); }));
    EXPECT_FALSE(QFile::exists(controller.Device_Path()));
}

// A duplicate sends the reply twice; a late reply holds back the replies to the frames after it, so the replies
// leave in the order of their frames.
TEST(Controller_Emulator, DuplicateAndLateRepliesKeepTheOrderOfTheFrames)
{
    Controller_Emulator controller(Controller_State::Defaults("Dunmar", 448, Protocol_Class::Scripted));
    ASSERT_TRUE(controller.Open());
    Port port(controller.Device_Path());
    const QByteArray ack = Frame({ 0x17, '&' });
    const QByteArray request = Frame({ 0x17, '&', '&', '&' });
    emulator::Fault_Rule rule;
    QString error;
    ASSERT_TRUE(Parse_Fault_Rule(QStringLiteral("duplicate:1@&"), &rule, &error)) << error.toStdString();
    EXPECT_EQ(rule.Kind, Fault::Duplicate);
    EXPECT_STREQ(Fault_Name(Fault::Duplicate), "duplicate");
    controller.Add_Fault(rule);
    port.Write(request);
    EXPECT_EQ(port.Read(6), ack + ack);
    port.Write(request);
    EXPECT_EQ(port.Read(3), ack);
    EXPECT_TRUE(port.Read(1, 300).isEmpty()) << "used up after one frame";

    controller.Add_Fault({ Fault::Late_Reply, 1, '&', 400 });
    port.Write(request);
    const QByteArray identification = Frame({ 0x17, '!', '!', '!' });
    port.Write(identification);
    const QByteArray both = port.Read(7, 2000);
    ASSERT_EQ(both.size(), 7);
    EXPECT_EQ(both.left(3), ack) << "the reply to the next frame overtook the late one";
    EXPECT_EQ(uint8_t(both[4]), uint8_t('!'));
}

// On a line played at 9600 baud two replies never arrive at once: the copy of a reply sent twice comes its own
// time on the line after the first.
TEST(Controller_Emulator, OnAPlayedLineReplyFollowsReply)
{
    Controller_Emulator controller(Controller_State::Defaults("Dunmar", 448, Protocol_Class::Scripted));
    controller.Set_Line_Time(true);
    ASSERT_TRUE(controller.Open());
    Port port(controller.Device_Path());
    controller.Add_Fault({ Fault::Duplicate, 1, '#' });
    port.Write(Frame({ 0x17, '#', '#', '#' }));
    ASSERT_TRUE(test_support::Wait_Until([&] {
        int sent = 0;
        for (const emulator::Frame_Record& r : controller.Records())
            sent += r.Received ? 0 : 1;
        return sent >= 2;
    }));
    std::vector<emulator::Frame_Record> sent;
    for (const emulator::Frame_Record& r : controller.Records())
        if (!r.Received)
            sent.push_back(r);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].Bytes, sent[1].Bytes);
    // The copy's bytes follow the first reply's: it is whole its own line time after it was due (the first may
    // leave a little after its time; half the line time is never taken by that).
    const qint64 line_ms = (sent[1].Bytes.size() * 10 * 1000 + 9599) / 9600;
    EXPECT_GE((sent[1].Time_Us - sent[0].Time_Us) / 1000, line_ms / 2);
    EXPECT_EQ(port.Read(int(sent[0].Bytes.size() * 2)), sent[0].Bytes + sent[1].Bytes);
}

// Tests run side by side, each with its own controllers. A program whose controller vanished keeps trying the old
// path: while the emulator lives, no terminal opened anywhere may take the vanished one's name, else that program
// would reach another test's controller. Opened again, the emulator has a new terminal of its own.
TEST(Controller_Emulator, AVanishedTerminalsNameIsNotGivenToAnotherWhileTheEmulatorLives)
{
    Controller_Emulator controller(Controller_State::Defaults("Dunmar", 448, Protocol_Class::Scripted));
    ASSERT_TRUE(controller.Open());
    const QString vanished = controller.Device_Path();
    {
        Port program(vanished);
        controller.Vanish();
    }
    EXPECT_FALSE(QFile::exists(vanished));
    std::vector<std::unique_ptr<Controller_Emulator>> others;
    for (int i = 0; i < 3; ++i) {
        others.push_back(
            std::make_unique<Controller_Emulator>(Controller_State::Defaults("Dunmar", 448, Protocol_Class::Scripted)));
        ASSERT_TRUE(others.back()->Open());
        EXPECT_NE(others.back()->Device_Path(), vanished) << "another controller answers at the vanished path";
    }
    EXPECT_FALSE(QFile::exists(vanished));

    ASSERT_TRUE(controller.Open());
    EXPECT_NE(controller.Device_Path(), vanished);
    Port program(controller.Device_Path());
    program.Write(Frame({ 0x17, '&', '&', '&' }));
    EXPECT_EQ(program.Read(3), Frame({ 0x17, '&' }));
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

// Bit 0 of '5' starts the detection: the saved bit goes off at once, the type is stored after the detection time
// (a change, bit 5) and saved like any change once a reply has shown it (bit 4 comes on).
TEST(Controller_Emulator_Detection, BitZeroOfFiveDetectsTheInjectionTypeAndSavesIt)
{
    Controller_Protocol protocol(Controller_State::Defaults(QStringLiteral("Dunmar"), 448, Protocol_Class::Scripted));
    Controller_State& s = protocol.State();
    s.Config_Saved = true; // stored before
    s.Params[0x52][1] = 0x43; // other flags stay
    s.Detected_Injection = Controller_State::Injection::Mono;
    ASSERT_EQ(s.Detection_Ms, 1500);
    ASSERT_TRUE(protocol.Handle_Frame(Frame({ 0x17, '5', 0, 0x01 }), 0));
    EXPECT_EQ(Flag_Byte_B(protocol, 100) & 0x30, 0x00) << "the saved bit goes off while the controller detects";
    // Asking again while it runs does not restart it.
    ASSERT_TRUE(protocol.Handle_Frame(Frame({ 0x17, '5', 0, 0x01 }), 1000));
    EXPECT_EQ(Flag_Byte_B(protocol, 1400) & 0x30, 0x00);
    EXPECT_EQ(s.Params[0x52][1], 0x43);
    EXPECT_EQ(Flag_Byte_B(protocol, 1500) & 0x30, 0x20) << "the type found is a change not yet stored";
    EXPECT_EQ(s.Params[0x52][1], 0x43 | 0x04);
    EXPECT_EQ(Flag_Byte_B(protocol, 1799) & 0x30, 0x20);
    EXPECT_EQ(Flag_Byte_B(protocol, 1800) & 0x30, 0x10);

    // Clearing the bit afterwards keeps the type; a second detection finds what the car has now.
    ASSERT_TRUE(protocol.Handle_Frame(Frame({ 0x17, '5', 0, 0x00 }), 2000));
    EXPECT_EQ(Flag_Byte_B(protocol, 2100) & 0x30, 0x10);
    s.Detected_Injection = Controller_State::Injection::No_Sequent;
    ASSERT_TRUE(protocol.Handle_Frame(Frame({ 0x17, '5', 0, 0x01 }), 3000));
    EXPECT_EQ(Flag_Byte_B(protocol, 4600) & 0x30, 0x20);
    EXPECT_EQ(s.Params[0x52][1], 0x43 | 0x20);
    EXPECT_EQ(Flag_Byte_B(protocol, 5000) & 0x30, 0x10);
}

// The saved bit as a controller keeps it: off from the start unless the data were stored before; a write clears
// it and sets "not saved"; the controller stores 300 ms after the last write, and never before a current-data
// reply has shown the change, so a program that polls always sees the bit come on.
TEST(Controller_Emulator_Saving, TheSavedBitComesOnAfterAReplyShowedTheChange)
{
    for (const bool stored : { false, true }) {
        SCOPED_TRACE(stored);
        Controller_State state = Controller_State::Defaults(QStringLiteral("Dunmar"), 448, Protocol_Class::Chained);
        state.Config_Saved = stored;
        Controller_Protocol protocol(state);
        EXPECT_EQ(Flag_Byte_B(protocol, 0, 0x35) & 0x30, stored ? 0x10 : 0x00);
        // Two writes 200 ms apart; the first poll comes long after the last one.
        ASSERT_TRUE(protocol.Handle_Frame(Frame({ 0x35, 'A', 0x01, 0x20 }), 1000));
        ASSERT_TRUE(protocol.Handle_Frame(Frame({ 0x35, 'B', 0x00, 0x50 }), 1200));
        EXPECT_EQ(Flag_Byte_B(protocol, 5000, 0x35) & 0x30, 0x20);
        EXPECT_EQ(Flag_Byte_B(protocol, 5001, 0x35) & 0x30, 0x10);
        // Polled while written: stored 300 ms after the last write.
        ASSERT_TRUE(protocol.Handle_Frame(Frame({ 0x35, 'C', 0x9C, 0x40 }), 6000));
        EXPECT_EQ(Flag_Byte_B(protocol, 6100, 0x35) & 0x30, 0x20);
        EXPECT_EQ(Flag_Byte_B(protocol, 6299, 0x35) & 0x30, 0x20);
        EXPECT_EQ(Flag_Byte_B(protocol, 6300, 0x35) & 0x30, 0x10);
        EXPECT_EQ(protocol.State().Param_Word('C'), 0x9C40);
    }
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
    s.Engine.Petrol_Jitter_Us = 0; // the trim alone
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

// The idle engine's petrol times alternate by the jitter, so the programs never take them for a fuel cut-off; a
// jitter of 0 holds them to the microsecond.
TEST(Controller_Emulator_Engine, IdlePetrolTimesAlternateByTheJitter)
{
    struct Case {
        int jitter;
        std::set<int> seen;
    };
    ASSERT_EQ(emulator::Engine_Model().Petrol_Jitter_Us, 2);
    for (const Case& c : { Case { 2, { 3000, 3002 } }, Case { 0, { 3000 } }, Case { 25, { 3000, 3025 } } }) {
        SCOPED_TRACE(c.jitter);
        Controller_Protocol protocol(
            Controller_State::Defaults(QStringLiteral("Dunmar"), 448, Protocol_Class::Scripted));
        Controller_State& s = protocol.State();
        s.Engine.On = true;
        s.Engine.Idle_Petrol_Us = 3000;
        s.Engine.Petrol_Jitter_Us = c.jitter;
        Current_Data(protocol, 0); // the engine runs from here on
        std::set<int> seen;
        int last = -1;
        for (int poll = 1; poll <= 6; ++poll) {
            const QByteArray reply = Current_Data(protocol, 100 * poll);
            const int petrol_1 = uint8_t(reply[20]) << 8 | uint8_t(reply[21]);
            const int petrol_4 = uint8_t(reply[26]) << 8 | uint8_t(reply[27]);
            EXPECT_EQ(petrol_1, petrol_4) << poll;
            if (poll > 1 && c.jitter > 0) {
                EXPECT_NE(petrol_1, last) << "every poll differs from the one before";
            }
            seen.insert(petrol_1);
            last = petrol_1;
        }
        EXPECT_EQ(seen, c.seen);
    }
}

namespace
{

// Automatic mode over time: the work state (flag byte A, bits 6-4) and the active gas injectors (flag byte C, bits
// 4-7) at each change, polled every 250 ms for the given time.
struct Work_Change {
    int Ms;
    int State;
    int Active;
    bool operator==(const Work_Change&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Work_Change& c)
{
    return out << "{" << c.Ms << " ms, state " << c.State << ", active " << c.Active << "}";
}
std::vector<Work_Change> Watch_Work_State(Controller_Protocol& protocol, int from_ms, int until_ms)
{
    std::vector<Work_Change> changes;
    for (int t = from_ms; t <= until_ms; t += 250) {
        const QByteArray reply = Current_Data(protocol, t);
        const Work_Change now { t, (uint8_t(reply[4]) >> 4) & 0x07, uint8_t(reply[8]) >> 4 };
        // Gas times only on the cylinders reported active.
        for (int i = 0; i < 4; ++i) {
            const int gas = uint8_t(reply[28 + 2 * i]) << 8 | uint8_t(reply[29 + 2 * i]);
            EXPECT_EQ(gas > 0, bool(now.Active & (1 << i))) << t << " ms, cylinder " << i + 1;
        }
        if (changes.empty() || changes.back().State != now.State || changes.back().Active != now.Active)
            changes.push_back(now);
    }
    return changes;
}

Controller_Protocol Warm_Idling_Car()
{
    Controller_State state = Controller_State::Defaults(QStringLiteral("Dunmar"), 448, Protocol_Class::Scripted);
    state.Scenario.Hold_Idle = true; // 800 rpm, 0.35 bar in the manifold, 1.45 bar in the vaporizer
    state.Live.Vaporizer_Temp_Code = Temperature_Code(650);
    return Controller_Protocol(state);
}

} // namespace

// With the factory switch-over settings (30 C, 0.6 bar, 600 rpm, 5 s after ignition, 2.0 s between cylinders) a
// warm idling car in automatic mode reports gas 5 s after the engine started and switches one cylinder every 2 s.
TEST(Controller_Emulator_Automatic, SwitchesToGasWhenTheSwitchOverConditionsHold)
{
    Controller_Protocol protocol = Warm_Idling_Car();
    ASSERT_TRUE(protocol.Handle_Frame(Frame({ 0x17, '"', 0, 2 }), 0));
    // The engine started with the controller, as the first poll came.
    const std::vector<Work_Change> expected
        = { { 0, 2, 0 }, { 5000, 4, 0x1 }, { 7000, 4, 0x3 }, { 9000, 4, 0x7 }, { 11000, 4, 0xF } };
    EXPECT_EQ(Watch_Work_State(protocol, 0, 12000), expected);
    EXPECT_EQ(protocol.State().Work_Mode, 2) << "the mode asked for stays automatic";

    // Petrol asked for: petrol at once; automatic again switches over at once, the cylinders again one by one.
    ASSERT_TRUE(protocol.Handle_Frame(Frame({ 0x17, '"', 0, 1 }), 12100));
    EXPECT_EQ(Watch_Work_State(protocol, 12250, 12500), (std::vector<Work_Change> { { 12250, 1, 0 } }));
    ASSERT_TRUE(protocol.Handle_Frame(Frame({ 0x17, '"', 0, 2 }), 12600));
    EXPECT_EQ(
        Watch_Work_State(protocol, 12750, 15000), (std::vector<Work_Change> { { 12750, 4, 0x1 }, { 14750, 4, 0x3 } }));

    // The engine stalls: back to waiting, no gas.
    protocol.State().Scenario.Engine_Off = true;
    EXPECT_EQ(Watch_Work_State(protocol, 15250, 16000), (std::vector<Work_Change> { { 15250, 2, 0 } }));
}

// Each condition alone keeps the car on petrol in automatic mode.
TEST(Controller_Emulator_Automatic, WaitsOnPetrolWhileAConditionFails)
{
    struct Case {
        const char* what;
        std::function<void(Controller_State&)> change;
    };
    const Case cases[] = {
        { "vaporizer below 70 C", [](Controller_State& s) { s.Set_Param_Word('A', uint16_t(Temperature_Code(700))); } },
        { "pressure difference below 1.5 bar",
            [](Controller_State& s) {
                s.Set_Param_Word('B', uint16_t(Pressure_Code(150, 1315, Pressure_Scaled(s))));
            } },
        { "engine speed below 1000 rpm",
            [](Controller_State& s) { s.Set_Param_Word('C', uint16_t(Rpm_Period(1000))); } },
        { "engine off", [](Controller_State& s) { s.Scenario.Engine_Off = true; } },
        { "8 s of a 10 s delay after ignition", [](Controller_State& s) { s.Params['\\'][0] = 10; } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Controller_Protocol protocol = Warm_Idling_Car();
        c.change(protocol.State());
        ASSERT_TRUE(protocol.Handle_Frame(Frame({ 0x17, '"', 0, 2 }), 0));
        EXPECT_EQ(Watch_Work_State(protocol, 0, 8000), (std::vector<Work_Change> { { 0, 2, 0 } }));
    }
}

// The loader reports a letter firmware files carry, and a file written for the controller goes through it: the
// restart runs the file's version.
TEST(Controller_Emulator_Loader, TakesAFirmwareFileWrittenForIt)
{
    Controller_State state = Controller_State::Defaults(QStringLiteral("Dunmar"), 448, Protocol_Class::Scripted);
    ASSERT_EQ(state.Loader_Device_Letter, 'E');
    for (const char letter : { 'D', 'A' }) {
        state.Loader_Device_Letter = letter;
        EXPECT_TRUE(Firmware_File(state, 450).isEmpty()) << letter;
    }
    state.Loader_Device_Letter = 'T';
    EXPECT_EQ(Firmware_File(state, 1000), QByteArray());
    const QByteArray t_file = Firmware_File(state, 450);
    state.Loader_Device_Letter = 'E';
    const QByteArray file = Firmware_File(state, 450);
    ASSERT_FALSE(file.isEmpty());
    ASSERT_EQ(file[0], 'E');
    ASSERT_EQ(t_file[0], 'T');

    // The records as a firmware file holds them: header, data, 8-bit sum; the one with bits 5 and 6 of its header
    // set is the information record of 34 data bytes.
    struct Record {
        uint8_t Header;
        QByteArray Data;
    };
    const auto records_of = [](const QByteArray& bytes) {
        std::vector<Record> records;
        for (int at = 1; at < bytes.size();) {
            const uint8_t header = uint8_t(bytes[at]);
            EXPECT_EQ(header & 0x80, 0);
            const int n = (header & 0x60) == 0x60 ? 34 : (header & 0x7F) + 2;
            EXPECT_LE(at + n + 2, bytes.size());
            const QByteArray data = bytes.mid(at + 1, n);
            uint8_t sum = 0;
            for (char b : data)
                sum = uint8_t(sum + uint8_t(b));
            EXPECT_EQ(uint8_t(bytes[at + n + 1]), sum) << "record at " << at;
            records.push_back({ header, data });
            at += n + 2;
        }
        return records;
    };
    const auto info_of = [](const std::vector<Record>& records) {
        QByteArray info;
        for (const Record& r : records)
            if (r.Header == 0x60)
                info = r.Data;
        return info;
    };
    const std::vector<Record> records = records_of(file);
    EXPECT_GE(records.size(), 5u);
    const QByteArray info = info_of(records);
    ASSERT_EQ(info.size(), 34);
    EXPECT_EQ(info.left(2), QByteArray::fromHex("00E0"));
    EXPECT_EQ(info.mid(2, 15), QByteArray("Dunmar         "));
    EXPECT_EQ(info.mid(18, 10), QByteArray("2013.03.12"));
    EXPECT_EQ(info.mid(30, 4), QByteArray("4.50"));
    EXPECT_EQ(info_of(records_of(t_file)).left(2), QByteArray::fromHex("00FF"));

    // Into the loader record by record: a header frame with the record's type and the data frame's length, then the
    // data frame.
    state.In_Loader = true;
    Controller_Protocol protocol(state);
    EXPECT_EQ(protocol.Handle_Frame(Frame({ 0xF1, 0x81, 0x81, 0x81 }), 0), Frame({ 0xF1, 0x81, 5, 'E' }));
    for (const Record& r : records) {
        const int length = int(r.Data.size()) + 3;
        ASSERT_EQ(protocol.Handle_Frame(Frame({ 0xF1, 0x83, 0x40, length }), 0), Frame({ 0xF1, 0x83 }));
        ASSERT_EQ(protocol.Expected_Frame_Length(), length);
        QByteArray data_frame = QByteArray::fromHex("F186") + r.Data;
        data_frame.append(
            char(Frame_Sum(reinterpret_cast<const uint8_t*>(data_frame.constData()), std::size_t(data_frame.size()))));
        ASSERT_EQ(protocol.Handle_Frame(data_frame, 0), Frame({ 0xF1, 0x86 }));
    }
    protocol.State().Leave_Loader();
    EXPECT_EQ(protocol.State().Firmware_Version, 450);
    EXPECT_TRUE(protocol.Identification_Reply().contains("4.50"));
}
