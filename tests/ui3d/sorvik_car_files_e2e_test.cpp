#include "answered_file_dialogs.h"
#include "car_file_round_trip.h"
#include "config/car_file.h"
#include "config/config_members.h"
#include "config/settings.h"
#include "controller_emulator/car_file.h"
#include "controller_emulator/controller_emulator.h"
#include "platform/forms/vector_button.h"
#include "platform/forms/vector_label.h"
#include "question_answerer.h"
#include "started_sorvik.h"
#include "test_support.h"
#include "ui3d/config_window/config_stepping.h"
#include "ui3d/config_window/form_3d_cfg.h"
#include "ui3d/forms/diagram_view_3d.h"
#include "ui3d/forms/form_3d_tools.h"
#include "ui3d/forms/form_clb_3d.h"
#include "ui3d/forms/sorvik_diagram_3d.h"
#include "ui3d/forms/sorvik_program.h"
#include "ui3d/forms/sorvik_tools_3d.h"
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using emulator::Controller_Emulator;
using emulator::Controller_State;
using emulator::Protocol_Class;

namespace
{

// Sorvik connected to an emulated controller of either protocol class.
class Sorvik_Car_Files_E2E : public ::testing::TestWithParam<Protocol_Class>, protected Started_Sorvik
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Plug(Controller_State::Defaults(QStringLiteral("Dunmar"), 450, GetParam())))
            << Plug_Error.toStdString();
        ASSERT_TRUE(Name_Port());
        Controller->State().Live_Frozen = true;
        Start_Program();
        ASSERT_TRUE(test_support::Wait_Until(
            [&] { return Context.Link.Link_Connected && Controller->Count_Received('#') >= 3; }, 20000));
    }
    void TearDown() override { Program.reset(); }
    QString Message() const { return Program->Last_Message_Kind == 13 ? Program->Last_Message_Text : QString(); }
    // Frames that write into the controller: bulk announcement and blocks, password block, car name, and the
    // single values and map words of the chained protocol.
    int Write_Frames() const
    {
        int count = 0;
        for (const QByteArray& f : Controller->Received_Frames()) {
            const uint8_t command = uint8_t(f[1]);
            count += (command >= '1' && command <= '4') || command == '8' || command == '-' || command == 0x22
                || (command >= 0x41 && command <= 0x7F);
        }
        return count;
    }
};

std::string Protocol_Name(const ::testing::TestParamInfo<Protocol_Class>& info)
{
    return info.param == Protocol_Class::Scripted ? "Class17" : "Class35";
}

} // namespace

// Save while connected writes the car file with its history copy and says where it went; it writes nothing into
// the controller.
TEST_P(Sorvik_Car_Files_E2E, SaveWhileConnectedWritesTheCarFileAndItsHistory)
{
    const QString path = Base.filePath(QStringLiteral("AB123.cfg"));
    Answered_File_Dialogs dialogs;
    dialogs.Save_Path = path;
    Program->Tools_3D->Dialog_Answers = &dialogs;
    const int writes = Write_Frames();
    Program->Tools_3D->Save_Car_File_As();
    ASSERT_TRUE(test_support::Wait_Until([&] { return QFile::exists(path); }, 5000));
    ASSERT_TRUE(test_support::Wait_Until([&] { return !Message().isEmpty(); }, 3000));
    EXPECT_TRUE(Message().contains(QDir::toNativeSeparators(path))) << Message().toStdString();
    EXPECT_EQ(Context.Settings->CFG_File_Name, "AB123.cfg");
    // The file holds the controller's configuration.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("Inject_Num"));
    // And its history copy under the car's number.
    QDirIterator copies(Base.filePath(QStringLiteral("History/AB123")), { QStringLiteral("*.cfg") }, QDir::Files,
        QDirIterator::Subdirectories);
    EXPECT_TRUE(copies.hasNext());
    EXPECT_EQ(Write_Frames(), writes) << Controller->Received_Commands().toHex(' ').toStdString();
}

// A moved node of the diagram: the class-0x17 controller gets it; the class-0x35 controller, whose map Sorvik
// does not transfer, gets nothing, the fitter is told so and the node goes back where it was.
TEST_P(Sorvik_Car_Files_E2E, AMovedNodeIsSentOrVisiblyRefused)
{
    Diagram_View_3D& diagram = *Program->Diagram->View;
    auto* up = Program->Form_CLB_3D->Find_As<Vector_Button>(QStringLiteral("Button_CLB_3D_Up"));
    ASSERT_TRUE(up);
    Controller->Clear_Records();
    const auto gas = Context.Calibration.Map.CLB_Gas_Points;
    const auto petrol = Context.Calibration.Map.CLB_Petrol_Points;
    diagram.Key(Qt::Key_3);
    emit up->Clicked();
    if (GetParam() == Protocol_Class::Scripted) {
        ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->Count_Received('3') > 0; }, 8000));
        EXPECT_EQ(Message(), QString());
        return;
    }
    // The node moved on the screen; the refused send puts it back where it was.
    const auto& map = Context.Calibration.Map;
    ASSERT_NE(map.CLB_Gas_Points, gas);
    ASSERT_TRUE(test_support::Wait_Until([&] { return !Message().isEmpty(); }, 4000));
    EXPECT_TRUE(Message().endsWith(Context.Lang_Text(QStringLiteral("CLB_3D_Map_Not_Served"))))
        << Message().toStdString();
    EXPECT_EQ(map.CLB_Gas_Points, gas);
    EXPECT_EQ(map.CLB_Petrol_Points, petrol);
    const double y = diagram.Node_Circles[3]->pos().y() + 7;
    EXPECT_NEAR(y, diagram.Size().H - gas[3] * diagram.Size().H / map.CLB_Gas_Range, 1e-6);
    const int polls = Controller->Count_Received('#');
    ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->Count_Received('#') >= polls + 3; }, 5000));
    EXPECT_EQ(Write_Frames(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Classes, Sorvik_Car_Files_E2E, ::testing::Values(Protocol_Class::Scripted, Protocol_Class::Chained), Protocol_Name);

namespace
{

// The controller's pressure code of p (tenths of a bar with the divisor 10, hundredths with 1) from its sensor's
// one-bar value and the pressure scale: the first code from the estimate on that reads back as p. Written here from
// the controller's formulas, apart from the program's own conversion.
int Pack_Pressure_Of_Firmware(int divisor, int p, int one_bar, double scale)
{
    const double unit = one_bar * 0.2046 * scale;
    int r = int(std::trunc(divisor * p * 0.2046 * one_bar * scale / 100));
    for (int n = 0; n < 1000; ++n) {
        const int d = int(std::trunc(r * 100 / unit + 0.5)) / divisor;
        if (d == p)
            return r;
        r += d < p ? 1 : -1;
    }
    return -1;
}

// An influence factor in percent as its byte and the byte that goes with it, against its support code.
std::pair<int, int> Factor7_Of_Firmware(int influence, int support, int scale)
{
    if (influence == 0 || support == 0)
        return { 5, 0 };
    const int m = std::abs(influence);
    int v = (m * 128 / 100) * 100;
    while (v / 128 != m)
        v += 100;
    int b1 = v / 100;
    if (b1 == 0)
        b1 = 5;
    else if (influence < 0)
        b1 |= 0x80;
    const int b2 = b1 == 5 ? 0 : ((b1 & 0x7F) * (scale / 128) / support) & 0xFF;
    return { b1, b2 };
}

// Sorvik connected to a 4.48 controller of the scripted class, the temperature table installed, its Control window's
// file dialogs answered by the test.
class Sorvik_Connected_Round_Trip : public ::testing::Test, protected Started_Sorvik
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Plug(Controller_State::Defaults(QStringLiteral("Dunmar"), 448, Protocol_Class::Scripted)))
            << Plug_Error.toStdString();
        ASSERT_TRUE(Write(QStringLiteral("Sorvik.dat"), emulator::Temperature_Table()));
        ASSERT_TRUE(Name_Port());
        Start_Program();
        Program->Tools_3D->Dialog_Answers = &Dialogs;
        ASSERT_TRUE(Polling());
    }
    void TearDown() override { Program.reset(); }
    bool Polling()
    {
        return test_support::Wait_Until(
            [&] { return Context.Link.Link_Connected && Controller->Count_Received('#') >= 3; }, 30000);
    }
    void Press(const char* name)
    {
        auto* button = Program->Form_3D_Tools->Find_As<Vector_Button>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        emit button->Clicked();
    }
    // Sorvik reads the controller's configuration, map and factors when it connects: the controller is unplugged
    // and plugged back, and the program's reading is waited for.
    void Read_Again()
    {
        Controller->Vanish();
        ASSERT_TRUE(test_support::Wait_Until([&] { return !Context.Link.Link_Connected; }, 20000));
        QString error;
        ASSERT_TRUE(Controller->Open(&error)) << error.toStdString();
        QFile::remove(Port_Name);
        ASSERT_TRUE(QFile::link(Controller->Device_Path(), Port_Name));
        Controller->Clear_Records();
        ASSERT_TRUE(Polling());
    }
    // The keys whose values a page of the configuration window shows marked as outside their limits ("9000 !").
    QList<QByteArray> Shown_Outside_On_Every_Page()
    {
        TForm_3D_CFG& window = *Program->Form_3D_CFG;
        QList<QByteArray> keys;
        for (int page = 1; page <= 16; ++page) {
            window.Open_3D_CFG_Window(true, false, 1);
            window.Select_Menu_Item(page);
            EXPECT_TRUE(test_support::Wait_Until(
                [&] { return window.isVisible() && window.Model().Current_Page_Id == page; }, 4000));
            const Element_Table_3D& table = window.Model().Table;
            for (int position = 1; position <= table.Element_Count; ++position) {
                const uint8_t id = table.Record(position).Element_Id;
                const std::optional<Plain_Limits_3D> limits = Plain_Limits_Of_3D(id);
                if (table.Record(position).Object_Count == 0 || !limits)
                    continue;
                const uint8_t object = table.Find_Object(id, Object_Kind::Value_Label);
                auto* label = dynamic_cast<Vector_Label*>(window.Item_Of(Pool_Of(Object_Kind::Value_Label), object));
                if (!label || !label->Text().endsWith(QStringLiteral(" !")))
                    continue;
                for (const Member_Descriptor& d : Member_Table())
                    if (d.Int_Field == limits->Field && !keys.contains(QByteArray(d.Key).toUpper()))
                        keys << QByteArray(d.Key).toUpper();
            }
            window.close();
        }
        return keys;
    }
    // The parameter codes written since the records were last cleared, as the controller received them (bulk
    // frames of code, p1, p2).
    QSet<int> Written_Codes() const
    {
        QSet<int> codes;
        for (const QByteArray& f : Controller->Received_Frames())
            if (f.size() > 2 && (f[1] == '2' || f[1] == '3' || f[1] == '4'))
                for (qsizetype i = 2; i + 2 < f.size() - 1; i += 3)
                    codes << uint8_t(f[i]);
        return codes;
    }
    // Of the codes written, those whose bytes in the controller differ from what the file's values (but for the keys
    // kept apart) make of them. Pressures and influence factors are computed here by the controller's own formulas;
    // the other codes as the emulator's car-file reading turns a file into parameter bytes.
    QString Controller_Differs_From(const QByteArray& text, const QList<car_file_round_trip::Derived_Key>& apart)
    {
        using car_file_round_trip::Is_Derived;
        emulator::Car_Values values;
        const emulator::Car_Values all = emulator::Parse_Car_Text(text);
        for (auto v = all.cbegin(); v != all.cend(); ++v)
            if (!Is_Derived(v.key().toLatin1(), apart))
                values.insert(v.key(), v.value());
        const Controller_State& held = Controller->State();
        Controller_State expected = held;
        emulator::Apply_Car_Values(expected, values);
        const auto number = [&](const char* key) { return values.value(QString::fromLatin1(key).toUpper()).toInt(); };
        const auto has = [&](const char* key) { return values.contains(QString::fromLatin1(key).toUpper()); };
        const auto word = [](int w) { return std::array<uint8_t, 2> { uint8_t(w >> 8), uint8_t(w & 0xFF) }; };
        // Firmware 4.48 has the gas-accident input: the pressure scale 0.8479.
        const int one_bar = has("Pressure_1_Bar") ? number("Pressure_1_Bar") : 1315;
        const auto pressure
            = [&](int divisor, int p) { return Pack_Pressure_Of_Firmware(divisor, p, one_bar, 0.8479); };
        struct Formula {
            int Code;
            std::vector<const char*> Keys;
            std::function<std::array<uint8_t, 2>()> Bytes;
        };
        const auto factor = [&](const char* influence, int support, int scale) {
            const auto [b1, b2] = Factor7_Of_Firmware(number(influence), support, scale);
            return std::array<uint8_t, 2> { uint8_t(b1), uint8_t(b2) };
        };
        std::vector<Formula> formulas {
            { 0x42, { "PG_Pressure" }, [&] { return word(pressure(10, number("PG_Pressure"))); } },
            { 0x44, { "GP_Pressure" }, [&] { return word(pressure(10, number("GP_Pressure"))); } },
            // A percent of the injection period the controller holds.
            { 0x4B, { "Inject_Accelerator" },
                [&] { return word(number("Inject_Accelerator") * held.Param_Word('J') / 100); } },
            { 0x89, { "Supp_CollPress" }, [&] { return word(pressure(1, number("Supp_CollPress"))); } },
            { 0x92, { "Supp_DiffPress" }, [&] { return word(pressure(1, number("Supp_DiffPress"))); } },
            { 0x93, { "Infl_DiffPress_S", "Supp_DiffPress" },
                [&] { return factor("Infl_DiffPress_S", pressure(1, number("Supp_DiffPress")), 0x8000); } },
            { 0x94, { "Infl_DiffPress_B", "Supp_DiffPress" },
                [&] { return factor("Infl_DiffPress_B", pressure(1, number("Supp_DiffPress")), 0x8000); } },
            { 0x96, { "Infl_TempGas_S", "Supp_TempGas" },
                [&] { return factor("Infl_TempGas_S", number("Supp_TempGas"), 4096); } },
            { 0x97, { "Infl_TempGas_B", "Supp_TempGas" },
                [&] { return factor("Infl_TempGas_B", number("Supp_TempGas"), 4096); } },
            { 0x98, { "Supp_Lambda" }, {} },
            { 0x99, { "Infl_Lambda" }, {} },
        };
        for (int n = 0; n < 8; ++n) {
            static const char* const keys[]
                = { "Infl_CollPress_S0", "Infl_CollPress_S1", "Infl_CollPress_S2", "Infl_CollPress_S3",
                      "Infl_CollPress_B0", "Infl_CollPress_B1", "Infl_CollPress_B2", "Infl_CollPress_B3" };
            formulas.push_back({ 0x8A + n, { keys[n], "Supp_CollPress" },
                [&, key = keys[n]] { return factor(key, pressure(1, number("Supp_CollPress")), 0x8000); } });
        }
        for (const Formula& f : formulas) {
            bool all_keys = bool(f.Bytes);
            for (const char* key : f.Keys)
                all_keys = all_keys && has(key);
            expected.Params[size_t(f.Code)] = all_keys ? f.Bytes() : held.Params[size_t(f.Code)];
        }
        QStringList codes;
        for (const int code : Written_Codes())
            if (expected.Params[size_t(code)] != held.Params[size_t(code)])
                codes << QStringLiteral("0x%1: %2 %3, the file's %4 %5")
                             .arg(code, 2, 16, QChar('0'))
                             .arg(held.Params[size_t(code)][0])
                             .arg(held.Params[size_t(code)][1])
                             .arg(expected.Params[size_t(code)][0])
                             .arg(expected.Params[size_t(code)][1]);
        codes.sort();
        return codes.join(u'\n');
    }
    Answered_File_Dialogs Dialogs;
};

} // namespace

// Each car file of the table over a connected controller: the Control window's Load with Yes to "Write them to the
// controller now?", the controller read again (Sorvik reads it when it connects), and Save under another name give
// the file back but for the keys the controller decides (each listed with its reason) and the values a page showed
// as outside their limits. After the transmission the controller holds the file's values in its own bytes.
TEST_F(Sorvik_Connected_Round_Trip, EveryCarFileOfTheTableComesBackFromLoadTransmitReadAndSave)
{
    using namespace car_file_round_trip;
    const QList<Derived_Key> derived = Connected_Derived() + Sorvik_Connected_Derived();
    const QString folder = Context.Car_File->Car_Folder();
    QDir().mkpath(folder);
    const QString in = folder + QStringLiteral("/IN.cfg");
    const QString out = folder + QStringLiteral("/OUT.cfg");
    for (const Car_File_Case& c : Car_Files()) {
        SCOPED_TRACE(c.Name);
        {
            QFile file(in);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.Text);
        }
        Dialogs.Open_Path = in;
        // The values the question names as written limited ("Infl_CollPress_S0 -400 -> -70").
        QList<QByteArray> named_limited;
        {
            Question_Answerer yes(QMessageBox::Yes);
            Press("Button_3D_Tools_Load");
            ASSERT_TRUE(test_support::Wait_Until([&] { return !yes.Asked.isEmpty(); }, 8000));
            EXPECT_TRUE(yes.Asked[0].contains(QStringLiteral("Write them to the controller now?")))
                << yes.Asked[0].toStdString();
            static const QRegularExpression limited_line(
                QStringLiteral("^(\\w+) (-?\\d+) -> (-?\\d+)$"), QRegularExpression::MultilineOption);
            for (auto match = limited_line.globalMatch(yes.Asked[0]); match.hasNext();)
                named_limited.append(match.next().captured(1).toLatin1().toUpper());
        }
        EXPECT_EQ(QByteArrayList(named_limited).join(' ').toStdString(),
            QByteArray(c.Name) == "out of range" ? "INFL_COLLPRESS_S0" : "");
        QList<QByteArray> outside = Shown_Outside_On_Every_Page();
        outside += named_limited;
        RecordProperty(std::string("outside: ") + c.Name, QByteArrayList(outside).join(' ').toStdString());
        const QList<Derived_Key> kept_apart = derived + Shown_Outside(outside)
            + (QByteArray(c.Name) == "out of range" ? Sorvik_Connected_Derived_Out_Of_Range() : QList<Derived_Key> {});
        ASSERT_TRUE(test_support::Wait_Until([&] { return !Context.Car_File->Untransmitted; }, 30000));
        EXPECT_EQ(Controller_Differs_From(c.Text, kept_apart).toStdString(), "")
            << "outside: " << QByteArrayList(outside).join(' ').toStdString();
        Read_Again();
        QFile::remove(out);
        Dialogs.Save_Path = out;
        Press("Button_3D_Tools_Save");
        ASSERT_TRUE(test_support::Wait_Until([&] { return QFile::exists(out); }, 20000));
        EXPECT_EQ(Lost_Keys(c.Text, test_support::Read_File(out), kept_apart, Key_File_Variant::Sorvik)
                      .join(u'\n')
                      .toStdString(),
            "")
            << "outside: " << QByteArrayList(outside).join(' ').toStdString();
    }
}
