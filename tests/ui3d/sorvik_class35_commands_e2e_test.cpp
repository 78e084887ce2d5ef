// A class-0x35 controller is read by Sorvik for its identification and live data only. Every control that would give
// it a command (an injector forced, petrol or gas, an adjustment or calibration run, equalise) is disabled with the
// reason as its hint or refused with the reason, the controller receives nothing but current-data requests, and the
// program's map, its factors and the next Save are what they were.
#include "answered_file_dialogs.h"
#include "controller_emulator/controller_emulator.h"
#include "link/link_session.h"
#include "platform/forms/vector_button.h"
#include "program/program_link.h"
#include "screenshots.h"
#include "started_sorvik.h"
#include "test_support.h"
#include "ui3d/forms/acb_panel_3d.h"
#include "ui3d/forms/form_3d_msg.h"
#include "ui3d/forms/form_3d_tools.h"
#include "ui3d/forms/form_clb_3d.h"
#include "ui3d/forms/injector_adjust_view_3d.h"
#include "ui3d/forms/injector_panels_3d.h"
#include "ui3d/forms/sorvik_acb_3d.h"
#include "ui3d/forms/sorvik_acb_run.h"
#include "ui3d/forms/sorvik_adjust_run.h"
#include "ui3d/forms/sorvik_injectors_3d.h"
#include "ui3d/forms/sorvik_tools_3d.h"
#include <QFile>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using emulator::Controller_State;
using emulator::Protocol_Class;

namespace
{

// Puts the started program in front of an emulated controller and works through a table of
// forbidden controls, reached by button or key. For each entry the loop clears the last message,
// performs the action, waits for the refusal, lets live polling go on for a while and then
// inspects the command bytes the emulator logged since the entry began. The entries share one
// running program, so a window mode left on by one is still on for the next, and the helpers allow
// for that. Copies of the map and factors and a saved car file, taken before the first press, are
// the yardstick for the checks.
class Sorvik_Class35_Commands_E2E : public ::testing::Test, protected Started_Sorvik
{
protected:
    // TearDown runs before the fixture's destructor, so the program is gone while the rest of the
    // fixture it was started with still exists.
    void TearDown() override { Program.reset(); }
    // Looked up by key, so the comparisons hold in whatever language the program has loaded.
    QString Reason() const { return Context.Lang_Text(QStringLiteral("Command_3D_Not_Served")); }
    Injector_Panels_3D& Rows() const { return *Program->Injectors->Rows; }
    // Saves through the program's own Save As with the file dialog answered by a fake, then reads
    // the file back. A file that does not appear within five seconds or cannot be opened gives an
    // empty array. Each call needs a new name, because an existing file would end the wait before
    // the save was done.
    QByteArray Saved(const QString& name)
    {
        const QString path = Base.filePath(name);
        Answered_File_Dialogs dialogs;
        dialogs.Save_Path = path;
        Program->Tools_3D->Dialog_Answers = &dialogs;
        Program->Tools_3D->Save_Car_File_As();
        // The fake dialogs live on this function's stack, so the pointer has to be cleared before
        // any return.
        Program->Tools_3D->Dialog_Answers = nullptr;
        if (!test_support::Wait_Until([&] { return QFile::exists(path); }, 5000))
            return {};
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QByteArray text;
        // The save's own time is not the car's data.
        for (const QByteArray& line : file.readAll().split('\n'))
            if (!line.startsWith("Date") && !line.startsWith("Time"))
                text += line + '\n';
        return text;
    }
    // Toggles the pressed state and emits Clicked itself. No mouse event is involved, so the
    // handlers of a disabled button run too, and a refusal has to put the toggled button back up.
    void Press(Vector_Button* button)
    {
        ASSERT_TRUE(button);
        button->Set_Pressed(!button->Is_Pressed());
        emit button->Clicked();
    }
};

} // namespace

TEST_F(Sorvik_Class35_Commands_E2E, EveryCommandControlIsRefusedWithItsReasonAndNothingIsWritten)
{
    Controller_State state = Controller_State::Defaults(QStringLiteral("Dunmar"), 448, Protocol_Class::Chained);
    state.Engine.On = true;
    ASSERT_TRUE(Plug(state)) << Plug_Error.toStdString();
    ASSERT_TRUE(Name_Port());
    Start_Program();
    // Two live-data requests show that polling is running, not just that the link is up.
    ASSERT_TRUE(test_support::Wait_Until(
        [&] { return Context.Link.Link_Connected && Controller->Count_Received('#') >= 2; }, 20000));
    ASSERT_GT(Rows().Rows_Built(), 0);
    const QByteArray saved_before = Saved(QStringLiteral("BEFORE.cfg"));
    // Saved returns an empty array on failure, and two failed saves would compare equal at the
    // end.
    ASSERT_FALSE(saved_before.isEmpty());
    // The map and the factors are copied by value, so a later change in the program shows up as a
    // difference.
    const Calibration_Map_Class map = Context.Calibration.Map;
    const auto factors = Context.Calibration.Factors;
    TForm_3D_Tools& tools = *Program->Form_3D_Tools;

    // Where a control is disabled its hint gives the reason; a press that reaches it anyway is refused with it.
    const auto disabled_with_reason = [&](Vector_Item* item) {
        ASSERT_TRUE(item);
        EXPECT_FALSE(item->isEnabled()) << item->objectName().toStdString();
        EXPECT_EQ(item->toolTip(), Reason()) << item->objectName().toStdString();
    };
    // Presses the button only when the mode is off, since a second press would switch it off
    // again. Several entries call this in a row.
    const auto adjustment_mode = [&] {
        if (!Program->In_Adjustment_Mode())
            Press(tools.Find_As<Vector_Button>(QStringLiteral("Button_3D_Tools_ADJ")));
        ASSERT_TRUE(Program->In_Adjustment_Mode());
    };
    const auto acb_panel = [&]() -> ACB_Panel_3D& {
        if (!Program->ACB_Panel_Open())
            Press(Program->Form_CLB_3D->Find_As<Vector_Button>(QStringLiteral("HudButton_3D_ACB")));
        return Program->ACB->Panel();
    };
    // The actions capture the locals above by reference and do nothing until the loop calls them.
    // The name labels both the failure trace and the kept screen.
    const struct {
        const char* Name;
        std::function<void()> Act;
    } cases[] = {
        { "injector button 1",
            [&] {
                Vector_Button* b = Rows().Row_At(0).Cylinder;
                disabled_with_reason(b);
                Press(b);
            } },
        // A click on a greyed button holds the letters until Tab moves on.
        { "hot key Z",
            [&] {
                QTest::keyClick(Program->Form_3D_Tools, Qt::Key_Tab);
                QTest::keyClick(Program->Form_3D_Tools, Qt::Key_Z);
            } },
        { "hot key A",
            [&] {
                QTest::keyClick(Program->Form_CLB_3D, Qt::Key_Tab);
                QTest::keyClick(Program->Form_CLB_3D, Qt::Key_A);
            } },
        { "*",
            [&] {
                disabled_with_reason(Rows().All_Button());
                Press(Rows().All_Button());
            } },
        { "big gas button",
            [&] {
                Rows().Inject_3D_Show_Big_Button();
                disabled_with_reason(Rows().Big_Button());
                Press(Rows().Big_Button());
            } },
        { "P", [&] { Press(tools.Find_As<Vector_Button>(QStringLiteral("HudButton_3D_Tools_Pult_P"))); } },
        { "G", [&] { Press(tools.Find_As<Vector_Button>(QStringLiteral("HudButton_3D_Tools_Pult_G"))); } },
        { "equalise",
            [&] {
                Program->Injectors->Show_Equalise(true);
                disabled_with_reason(Rows().Equalise_Button());
                // Emitted without the toggle in Press, so no pressed state is left to undo here.
                emit Rows().Equalise_Button()->Clicked();
            } },
        { "adjustment Start",
            [&] {
                adjustment_mode();
                Press(tools.Find_As<Vector_Button>(QStringLiteral("HudButton_ADJ_Run")));
                // The message alone would not prove that the run stayed off.
                EXPECT_FALSE(Program->Injectors->Adjust_Run->Running());
            } },
        { "adjustment Clear",
            [&] {
                adjustment_mode();
                Press(tools.Find_As<Vector_Button>(QStringLiteral("HudButton_ADJ_Clear")));
            } },
        { "adjustment factor +",
            [&] {
                adjustment_mode();
                Press(tools.Find_As<Vector_Button>(QStringLiteral("HudButton_ADJ_Plus_1")));
            } },
        { "automatic calibration Start",
            [&] {
                // The adjustment entries before this one leave the mode on, so it is switched off
                // before the calibration panel is opened.
                if (Program->In_Adjustment_Mode())
                    Press(tools.Find_As<Vector_Button>(QStringLiteral("Button_3D_Tools_ADJ")));
                ACB_Panel_3D& panel = acb_panel();
                Press(panel.HudButton_3D_ACB_Run);
                EXPECT_FALSE(Program->ACB->Run().Running());
                EXPECT_FALSE(panel.HudButton_3D_ACB_Run->Is_Pressed());
            } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        if (Program->Form_3D_MSG)
            Program->Form_3D_MSG->Close_MSG_3D();
        // Cleared so that the wait below can be met only by a message from this entry, not by the
        // same refusal left from the one before.
        Program->Last_Message_Kind = 0;
        Program->Last_Message_Text.clear();
        // Marks the end of the command log. With 40 bytes logged now and 45 later, mid(40) yields
        // the five sent during this entry.
        const int frames = int(Controller->Received_Commands().size());
        c.Act();
        ASSERT_TRUE(test_support::Wait_Until([&] { return Program->Last_Message_Kind == 13; }, 3000));
        EXPECT_EQ(Program->Last_Message_Text, Reason());
        test_support::Keep_Screen(c.Name);
        // Time for a queued press and a few replies to show what would have gone out.
        const int polls = Controller->Count_Received('#');
        ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->Count_Received('#') >= polls + 3; }, 5000));
        const QByteArray sent = Controller->Received_Commands().mid(frames);
        // Five bytes with four '#' and one '!' add up to five and pass; one other command among
        // them makes the sum four and fails.
        EXPECT_EQ(sent.count('#') + sent.count('!'), sent.size()) << sent.toHex(' ').toStdString();
        for (int i = 0; i < Rows().Rows_Built(); ++i)
            EXPECT_FALSE(Rows().Row_At(i).Cylinder->Is_Pressed()) << "cylinder " << i + 1;
        if (Rows().All_Button()) {
            EXPECT_FALSE(Rows().All_Button()->Is_Pressed());
        }
        // Catches a forced injector that was noted for the link but has not been sent.
        EXPECT_EQ(Context.Link_Owner->Controls().Gas_Force_Down, (std::array<bool, Live_Cylinders> {}));
        EXPECT_EQ(Context.Calibration.Map.CLB_Gas_Points, map.CLB_Gas_Points);
        EXPECT_EQ(Context.Calibration.Map.CLB_Petrol_Points, map.CLB_Petrol_Points);
        // Factors are numbered from 1, while Row_At above counts from 0.
        for (int cylinder = 1; cylinder <= Live_Cylinders; ++cylinder)
            EXPECT_EQ(Context.Calibration.Factors.Factor(cylinder), factors.Factor(cylinder));
    }
    // The loop closes the message of the previous entry, so that of the last one is still open
    // here.
    if (Program->Form_3D_MSG)
        Program->Form_3D_MSG->Close_MSG_3D();
    EXPECT_EQ(Saved(QStringLiteral("AFTER.cfg")), saved_before);
}
