/*
 * Runs the whole program against the emulated controller and checks that the configuration window
 * shows live values and the configuration read. The test changes the emulator's state, the
 * program's polling carries the change into the live data, and the labels of the open page must
 * follow. Since this happens over several polls, the checks on moving values wait with a time
 * limit. At the end, the frames received and a copy of the parameters taken at the start show that
 * viewing pages wrote nothing.
 */
#include "config/configuration.h"
#include "controller_emulator/controller_emulator.h"
#include "platform/forms/vector_label.h"
#include "screenshots.h"
#include "started_sorvik.h"
#include "test_support.h"
#include "ui3d/config_window/form_3d_cfg.h"
#include <QFile>
#include <QLocale>
#include <gtest/gtest.h>

using emulator::Controller_Emulator;
using emulator::Controller_State;
using emulator::Protocol_Class;

namespace
{

class Config_Live_E2E : public ::testing::Test, protected Started_Sorvik
{
protected:
    // Labels are compared with plain number texts, so the C locale must be in force before the
    // program starts; another locale could bring a decimal comma.
    Config_Live_E2E() { QLocale::setDefault(QLocale::c()); }
    ~Config_Live_E2E() override { QLocale::setDefault(Old_Locale); }
    // The program has to go here, before the fixture's destructor puts the old locale back.
    void TearDown() override { Program.reset(); }
    // Finds the label through the table of the page now built, so an id from another page gives
    // the placeholder text. That text converts to 0, which keeps the speed checks waiting instead
    // of passing.
    QString Label_Of(uint8_t id)
    {
        TForm_3D_CFG& window = *Program->Form_3D_CFG;
        auto* label = dynamic_cast<Vector_Label*>(
            window.Item_Of(Pool_Kind::Labels, window.Model().Table.Find_Object(id, Object_Kind::Value_Label)));
        return label ? label->Text() : QStringLiteral("<no label>");
    }
    // Bar x 100 as the page writes it below 10 bar: two decimals.
    static QString Pressure_Text(int hundredths) { return QString::asprintf("%.2f", hundredths / 100.0); }

    // Initialised before the constructor body runs, so it still holds the locale that was the
    // default before the fixture changed it.
    QLocale Old_Locale;
};

} // namespace

TEST_F(Config_Live_E2E, SpeedAndPressuresFollowTheRepliesAndPagesShowWhatWasRead)
{
    ASSERT_TRUE(Plug(QStringLiteral("Dunmar"), 448, Protocol_Class::Scripted)) << Plug_Error.toStdString();
    // A reference into the emulator's own state: assigning to it later changes what the following
    // replies carry.
    auto& live = Controller->State().Live;
    Controller->State().Live_Frozen = true;
    live.Rpm = 2400;
    live.Vaporizer_Pressure_Code = 300;
    live.Manifold_Pressure_Code = 200;
    ASSERT_TRUE(Name_Port());
    Start_Program();
    ASSERT_TRUE(test_support::Wait_Until(
        [&] { return Context.Link.Link_Connected && Controller->Count_Received('#') >= 3; }, 20000));
    const auto params_before = Controller->State().Params;
    // Reading the configuration at start-up sends frames as well; only those after this count are
    // judged at the end.
    const size_t frames_before = Controller->Received_Frames().size();

    TForm_3D_CFG& window = *Program->Form_3D_CFG;
    window.Open_3D_CFG_Window(true, false, 1);
    // The tolerance is one percent of the speed, 24 for 2400 and 36 for 3600, because turning a
    // speed into a whole period and back loses a little.
    ASSERT_EQ(window.Model().Current_Page_Id, 1);
    // The speed comes as a period: near the emulator's, and exactly what the decoder left.
    ASSERT_TRUE(test_support::Wait_Until([&] { return std::abs(Label_Of(1).toInt() - 2400) <= 24; }, 5000));
    EXPECT_EQ(Label_Of(1), QString::number(Context.Live.Engine_Speed));
    live.Rpm = 3600;
    ASSERT_TRUE(test_support::Wait_Until([&] { return std::abs(Label_Of(1).toInt() - 3600) <= 36; }, 5000));

    window.Select_Menu_Item(4);
    ASSERT_TRUE(test_support::Wait_Until([&] { return std::abs(Label_Of(27).toInt() - 3600) <= 36; }, 5000));

    window.Select_Menu_Item(9);
    // Asking for a pressure above 0 first keeps the wait from ending on a label and a live value
    // that are both still zero.
    ASSERT_TRUE(test_support::Wait_Until(
        [&] {
            return Context.Live.Vaporizer_Pressure > 0
                && Label_Of(99) == Pressure_Text(Context.Live.Vaporizer_Pressure);
        },
        5000));
    // 1000 hundredths are 10 bar, the point up to which the two-decimal text holds.
    ASSERT_LT(Context.Live.Vaporizer_Pressure, 1000);
    EXPECT_EQ(Label_Of(100), Pressure_Text(Context.Live.Manifold_Pressure));
    const int vaporizer = Context.Live.Vaporizer_Pressure;
    live.Vaporizer_Pressure_Code = 400;
    // The live value must move first. Comparing the label at once could succeed with the old
    // pressure on both sides.
    ASSERT_TRUE(test_support::Wait_Until([&] { return Context.Live.Vaporizer_Pressure != vaporizer; }, 5000));
    ASSERT_TRUE(
        test_support::Wait_Until([&] { return Label_Of(99) == Pressure_Text(Context.Live.Vaporizer_Pressure); }, 5000));

    test_support::Keep_Rendering(window, QStringLiteral("config_live_e2e_page_9.png"));

    // The pages show the configuration read from the controller.
    const Configuration_Class& cfg = *Context.Configuration;
    window.Select_Menu_Item(2);
    // A value below the element's limits (5 to 110 degrees) is marked: without a temperature table the
    // temperatures read as 0.
    EXPECT_EQ(Label_Of(9), QString::number(cfg.PG_Temper) + (cfg.PG_Temper < 5 ? QStringLiteral(" !") : QString()));
    EXPECT_EQ(Label_Of(11), QString::number(cfg.PG_RPM));
    window.Select_Menu_Item(3);
    EXPECT_EQ(Label_Of(24), QString::number(cfg.GP_TempVap));
    window.Select_Menu_Item(4);
    EXPECT_EQ(Label_Of(29), QString::number(cfg.GP_RPM_Petrol));

    // Showing values writes nothing: no parameter frame went out and the controller is as it was.
    const int polls = Controller->Count_Received('#');
    // Two more polls give any write that the page changes might have queued time to reach the
    // controller before the frames are examined.
    ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->Count_Received('#') >= polls + 2; }, 5000));
    const std::vector<QByteArray> frames = Controller->Received_Frames();
    for (size_t i = frames_before; i < frames.size(); ++i) {
        // The command is the second byte of a frame.
        const auto command = uint8_t(frames[i][1]);
        EXPECT_FALSE(command == '1' || command == '2' || (command >= 0x41 && command <= 0x5C)
            || (command >= 0x80 && command <= 0xAD))
            << "frame " << i << " command " << int(command);
    }
    EXPECT_TRUE(window.Model().Changed_List.empty());
    for (size_t code = 0; code < params_before.size(); ++code)
        EXPECT_EQ(Controller->State().Params[code], params_before[code]) << "code " << code;
}
