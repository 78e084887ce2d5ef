#include "answered_file_dialogs.h"
#include "config/car_file.h"
#include "config/settings.h"
#include "controller_emulator/controller_emulator.h"
#include "platform/forms/vector_button.h"
#include "started_sorvik.h"
#include "test_support.h"
#include "ui3d/forms/diagram_view_3d.h"
#include "ui3d/forms/form_clb_3d.h"
#include "ui3d/forms/sorvik_diagram_3d.h"
#include "ui3d/forms/sorvik_program.h"
#include "ui3d/forms/sorvik_tools_3d.h"
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTest>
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
