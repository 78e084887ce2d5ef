#include "controller_emulator/controller_emulator.h"
#include "platform/forms/vector_controls.h"
#include "platform/forms/vector_label.h"
#include "platform/forms/vector_shapes.h"
#include "screenshots.h"
#include "started_sorvik.h"
#include "test_support.h"
#include "ui3d/forms/form_3d_map.h"
#include "ui3d/forms/form_3d_tools.h"
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <gtest/gtest.h>

using emulator::Controller_Emulator;
using emulator::Controller_State;
using emulator::Fault;
using emulator::Protocol_Class;

namespace
{

// The map as the controller keeps it, read by the controller's rules (not the program's): a period word of
// 30 000 000 / rpm (FF FF: empty), times in tenths, factors byte / 1.28 truncated.
struct Controller_Map {
    int Cols = 0;
    int Rows = 0;
    std::vector<int> Rpm;
    std::vector<int> Times;
    std::vector<int> Factors; // column by column
};

Controller_Map Read_Controller(const emulator::Rpm_Grid& grid, bool high_first)
{
    Controller_Map m;
    m.Cols = grid.Cols;
    m.Rows = grid.Rows;
    const auto byte = [&grid](int at) { return int(uint8_t(grid.Data[at])); };
    for (int i = 0; i < m.Cols; ++i) {
        const int a = byte(2 * i), b = byte(2 * i + 1);
        const int word = high_first ? a << 8 | b : b << 8 | a;
        m.Rpm.push_back(word == 0xFFFF ? 0 : 30000000 / word);
    }
    for (int j = 0; j < m.Rows; ++j)
        m.Times.push_back(byte(2 * m.Cols + j));
    for (int k = 0; k < m.Cols * m.Rows; ++k)
        m.Factors.push_back(byte(2 * m.Cols + m.Rows + k) * 100 / 128);
    return m;
}

Controller_Map Read_Program(const RPM_Grid_3D_Class& map)
{
    Controller_Map m;
    m.Cols = map.Cols();
    m.Rows = map.Rows();
    for (int i = 1; i <= m.Cols; ++i)
        m.Rpm.push_back(map.Value(i, 0));
    for (int j = 1; j <= m.Rows; ++j)
        m.Times.push_back(map.Value(0, j));
    for (int i = 1; i <= m.Cols; ++i)
        for (int j = 1; j <= m.Rows; ++j)
            m.Factors.push_back(map.Value(i, j));
    return m;
}

void Expect_Same(const Controller_Map& a, const Controller_Map& b)
{
    EXPECT_EQ(a.Cols, b.Cols);
    EXPECT_EQ(a.Rows, b.Rows);
    EXPECT_EQ(a.Rpm, b.Rpm);
    EXPECT_EQ(a.Times, b.Times);
    EXPECT_EQ(a.Factors, b.Factors);
}

class Map_3D_E2E : public ::testing::Test, protected Started_Sorvik
{
protected:
    void TearDown() override { Program.reset(); }
    void Start_With(int firmware_version)
    {
        // Sorvik runs its request programs, and so the map's transfer, with the scripted class.
        ASSERT_TRUE(
            Plug(Controller_State::Defaults(QStringLiteral("Dunmar"), firmware_version, Protocol_Class::Scripted)))
            << Plug_Error.toStdString();
        ASSERT_TRUE(Name_Port("Search_Port False {}\n"));
    }
    void Run()
    {
        Start_Program();
        ASSERT_TRUE(test_support::Wait_Until(
            [&] { return Context.Link.Link_Connected && Context.Calibration.Grid_3D.Held(); }, 30000));
        // Polling runs: the connection program is over.
        const int polls = Controller->Count_Received('#');
        ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->Count_Received('#') >= polls + 2; }, 10000));
    }
    TForm_3D_MapRPM& Open_Map()
    {
        Vector_Item* button = Program->Form_3D_Tools->Find(QStringLiteral("Button_3D_Tools_3DMap"));
        EXPECT_NE(button, nullptr);
        if (button)
            emit button->Clicked();
        return *Program->Form_3D_MapRPM;
    }
    void Key(QWidget& window, int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, {});
        QCoreApplication::sendEvent(&window, &press);
    }
    // The frames of one command the controller received, in order.
    std::vector<QByteArray> Frames_Of(char command) const
    {
        std::vector<QByteArray> frames;
        for (const QByteArray& f : Controller->Received_Frames())
            if (f.size() > 1 && f[1] == command)
                frames.push_back(f);
        return frames;
    }
};

} // namespace

TEST_F(Map_3D_E2E, ALargeMapIsReadAtConnectionEditedAndWrittenBackInChunks)
{
    Start_With(448);
    // A map that is not the default one: column 3 at 1200 rpm, row 2 at 1.5 ms, a few factors.
    emulator::Rpm_Grid& grid = Controller->State().Grid;
    ASSERT_EQ(grid.Cols, 13);
    ASSERT_EQ(grid.Rows, 24);
    grid.Data[4] = char(25000 & 0xFF); // 30 000 000 / 1200, low byte first from firmware 400
    grid.Data[5] = char(25000 >> 8);
    grid.Data[26 + 1] = 15;
    grid.Data[50 + 0] = char(140); // column 1, row 1: 1.09
    grid.Data[50 + 24 * 12 + 23] = char(255); // column 13, row 24: 1.99
    // Values two words or bytes read as: period 15001 (1999 rpm, which gives 15007), factor byte 5 (0.03, as 4).
    grid.Data[6] = char(15001 & 0xFF);
    grid.Data[7] = char(15001 >> 8);
    grid.Data[50 + 2] = char(5);
    const QByteArray original = grid.Data;
    Run();
    Expect_Same(Read_Program(Context.Calibration.Grid_3D), Read_Controller(grid, false));
    // The program's car files carry this map.
    Key_File car_file;
    Context.Car_File_Hooks->Write_Grid(car_file);
    ASSERT_TRUE(car_file.Key_File_Find("Cols_3"));
    EXPECT_EQ(car_file.Key_File_Value, "1200");
    ASSERT_TRUE(car_file.Key_File_Find("Rows_Number"));
    EXPECT_EQ(car_file.Key_File_Value, "24");

    // The map read at connection is there when the window opens.
    TForm_3D_MapRPM& window = Open_Map();
    ASSERT_TRUE(window.MapRPM_Open_3D);
    EXPECT_EQ(window.Cell_Label(3, 0)->Text(), "1200");
    EXPECT_EQ(window.Cell_Label(1, 1)->Text().replace(',', '.'), "1.09");
    EXPECT_EQ(window.Cell_Label(13, 24)->Text().replace(',', '.'), "1.99");
    EXPECT_TRUE(window.Cell_Frame(3, 0)->isVisible()); // differs from the default axis
    // The window as the program shows it, with its language texts and the live working point.
    test_support::Keep_Rendering(window, QStringLiteral("map_3d_program.png"));

    // A step up and down again sends a map that leaves the controller's image as it was.
    Key(window, Qt::Key_Right);
    Key(window, Qt::Key_Down);
    Key(window, Qt::Key_Return);
    Key(window, Qt::Key_Up);
    Key(window, Qt::Key_Down);
    ASSERT_TRUE(test_support::Wait_Until([&] { return Frames_Of('6').size() == 6; }, 10000));
    ASSERT_TRUE(
        test_support::Wait_Until([&] { return Controller->Count_Received('#') > 0 && !window.Locked(); }, 10000));
    EXPECT_EQ(grid.Data, original);
    // The size frame, then 364 bytes in chunks of 64 (the last 44), each announced by its length.
    const std::vector<QByteArray> sizes = Frames_Of('.');
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0].mid(1, 3), QByteArray("\x2E\x0D\x18", 3));
    const std::vector<QByteArray> chunks = Frames_Of('6');
    for (size_t k = 0; k < chunks.size(); ++k)
        EXPECT_EQ(chunks[k].size(), (k < 5 ? 64 : 44) + 3) << k;
    EXPECT_EQ(chunks[0].mid(2, 2), QByteArray("\x0D\x18", 2));

    // An edit: column 1, row 1 up by 0.01 goes out as the smallest byte that reads 1.10.
    Key(window, Qt::Key_Up);
    ASSERT_TRUE(test_support::Wait_Until([&] { return Frames_Of('6').size() == 12; }, 10000));
    ASSERT_TRUE(test_support::Wait_Until([&] { return uint8_t(grid.Data[50]) != 140; }, 5000));
    EXPECT_EQ(uint8_t(grid.Data[50]), 141);
    EXPECT_EQ(141 * 100 / 128, 110);
    Expect_Same(Read_Program(Context.Calibration.Grid_3D), Read_Controller(grid, false));
}

TEST_F(Map_3D_E2E, FixedSizeFirmwareGivesEightByTwelveWithTheSizeControlsHidden)
{
    Start_With(260);
    emulator::Rpm_Grid& grid = Controller->State().Grid;
    ASSERT_EQ(grid.Cols, 8);
    // 1000 rpm in column 2, high byte first below firmware 400: 75 30.
    grid.Data[2] = char(0x75);
    grid.Data[3] = char(0x30);
    Run();
    Expect_Same(Read_Program(Context.Calibration.Grid_3D), Read_Controller(grid, true));
    EXPECT_EQ(Context.Calibration.Grid_3D.Value(2, 0), 1000);
    TForm_3D_MapRPM& window = Open_Map();
    EXPECT_EQ(window.Cell_Label(8, 12) != nullptr, true);
    EXPECT_EQ(window.Cell_Label(9, 1), nullptr);
    for (const char* name : { "HudComboTrackBar_3D_MapRPM_Cols", "HudComboTrackBar_3D_MapRPM_Rows" })
        EXPECT_FALSE(window.Find(QString::fromLatin1(name))->isVisible()) << name;
    // Default sends the 8 x 12 default map, periods high byte first.
    emit window.Find(QStringLiteral("HudButton_3D_MapRPM_Default"))->Clicked();
    ASSERT_TRUE(test_support::Wait_Until([&] { return uint8_t(grid.Data[2]) == 0xEA; }, 10000));
    EXPECT_EQ(uint8_t(grid.Data[3]), 0x60); // 500 rpm: 60000 = EA 60
    EXPECT_EQ(grid.Cols, 8);
    EXPECT_EQ(grid.Rows, 12);
}

TEST_F(Map_3D_E2E, ALostChunkReplyRecoversByTheLinksRules)
{
    Start_With(448);
    Run();
    emulator::Fault_Rule lost;
    lost.Kind = Fault::No_Reply;
    lost.Command = '6';
    lost.Count = 1;
    Controller->Add_Fault(lost);
    TForm_3D_MapRPM& window = Open_Map();
    Key(window, Qt::Key_Right);
    Key(window, Qt::Key_Down);
    Key(window, Qt::Key_Return);
    Key(window, Qt::Key_Up);
    Key(window, Qt::Key_Up);
    const QByteArray expected = Context.Calibration.Grid_3D.Send_Image(448).mid(2);
    ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->State().Grid.Data == expected; }, 20000));
    EXPECT_EQ(uint8_t(Controller->State().Grid.Data[50]), RPM_Grid_3D_Cell_Byte(102));
    // The lost chunk went again.
    EXPECT_GT(Frames_Of('6').size(), 6u);
    // Polling goes on afterwards.
    const int polls = Controller->Count_Received('#');
    ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->Count_Received('#') >= polls + 2; }, 10000));
}
