/*
 * Tests the injector factor adjustment in three layers: the arithmetic between percent and stored
 * code, the editor that changes factors and delays their sending, and the view that shows them in
 * the injector rows. A factor is stored as a code where 128 means 1.00, and edits are held between
 * 80 and 120 percent. The editor and view tests share an Injector_Factors_Class with the code
 * under test, so a change made on either side is seen by the other.
 */
#include "platform/forms/vector_button.h"
#include "platform/forms/vector_hud.h"
#include "platform/forms/vector_label.h"
#include "platform/forms/vector_shapes.h"
#include "quiet_injector_panel_services.h"
#include "recording_event_timer.h"
#include "ui3d/forms/injector_adjust_view_3d.h"
#include "ui3d/forms/injector_panels_3d.h"
#include "ui3d/injector_adjust_3d.h"
#include <gtest/gtest.h>
#include <vector>

namespace
{

using Fake_Timer = Recording_Event_Timer;

TEST(Injector_Adjust_3D, PercentToCodeIsTheFirstCodeShowingThePercentAgain)
{
    struct Case {
        int Percent;
        int Code;
    };
    // 80, 100 and 120 are the examples of the rule; 79 and 121 are held at the limits.
    for (const Case c : { Case { 80, 102 }, Case { 100, 128 }, Case { 120, 154 }, Case { 101, 129 }, Case { 99, 127 },
             Case { 79, 102 }, Case { 121, 154 } }) {
        SCOPED_TRACE(c.Percent);
        // The expected codes are the percentage x 1.28, rounded: 80 gives 102.4 and so 102, 120
        // gives 153.6 and so 154.
        EXPECT_EQ(ADJ_3D_Code_Of_Percent(c.Percent), c.Code);
    }
    // Every reachable percentage comes back from its code.
    for (int p = ADJ_3D_Percent_Min; p <= ADJ_3D_Percent_Max; ++p)
        EXPECT_EQ(ADJ_3D_Percent_Of_Code(ADJ_3D_Code_Of_Percent(p)), p) << p;
}

TEST(Injector_Adjust_3D, StepsAndTexts)
{
    struct Case {
        int Stored;
        int Step;
        int Percent;
    };
    // The stored code is read as a percentage, moved by one and limited. Step 0 is a reset, not a
    // standstill: code 140 is about 109 %, yet the result is 100. Code 40 is about 31 %, so one
    // step up still ends at the lower limit of 80.
    for (const Case c : { Case { 128, +1, 101 }, Case { 128, -1, 99 }, Case { 140, 0, 100 }, Case { 102, -1, 80 },
             Case { 154, +1, 120 }, Case { 40, +1, 80 }, Case { 255, -1, 120 } }) {
        SCOPED_TRACE(testing::Message() << c.Stored << " step " << c.Step);
        EXPECT_EQ(ADJ_3D_Step_Percent(c.Stored, c.Step), c.Percent);
    }
    EXPECT_EQ(ADJ_3D_Factor_Text(128), "1.00");
    EXPECT_EQ(ADJ_3D_Factor_Text(129), "1.01");
    EXPECT_EQ(ADJ_3D_Factor_Text(102), "0.80");
    // 150 % is over the limit and is stored as the code of 120 %.
    EXPECT_EQ(ADJ_3D_Measured_Code(150), 154);
}

TEST(Injector_Adjust_3D, OrderHasOneGroupPerBuiltRow)
{
    EXPECT_EQ(ADJ_3D_Order(0), "");
    EXPECT_EQ(ADJ_3D_Order(3), "1+2+3"); // no missing cylinder 4 is tested
    EXPECT_EQ(ADJ_3D_Order(5), "1+2+3+4+5");
    EXPECT_EQ(ADJ_3D_Order(8), "1+2+3+4+5+6+7+8");
    // A count above eight is held at eight.
    EXPECT_EQ(ADJ_3D_Order(9), "1+2+3+4+5+6+7+8");
    // Five groups, pause 3, stabilisation 4, comparison 10 counts: 2 x 5 x 7 + 30.
    EXPECT_EQ(ADJ_3D_Progress_Maximum(5, 3, 4, 10), 100);
}

// The run's percentage rounds (1 - 4 (1 - t / r) + 0.005) x 100 to the nearest integer, halves to even; the
// ViretoGAS truncation would give one less in the rows marked "up".
TEST(Injector_Adjust_3D, MeasuredPercentRoundsTheFormula)
{
    struct Case {
        long long test_sum;
        int test_count;
        long long reference_sum;
        int reference_count;
        int percent;
    };
    // For 3060 against 3000 the time is 2 % longer, four times that is 8 %, and the added half
    // percent makes 108.5, which goes to the even 108. A zero count or a zero reference would mean
    // dividing by zero, so those rows expect the neutral 100.
    const Case cases[] = {
        { 3000, 1, 3000, 1, 100 }, // 100.5: equal times stay 1.00
        { 3003, 1, 3000, 1, 101 }, // 100.9: up
        { 3010, 1, 3000, 1, 102 }, // 101.83: up
        { 3015, 1, 3000, 1, 102 }, // 102.5: to even
        { 3060, 1, 3000, 1, 108 }, // +2 %: 108.5
        { 3090, 1, 3000, 1, 112 }, // +3 %: 112.5
        { 2997, 1, 3000, 1, 100 }, // 100.1
        { 2850, 1, 3000, 1, 80 }, // -5 %: 80.5
        { 2000, 1, 3000, 1, 80 }, // limited below
        { 3300, 1, 3000, 1, 120 }, // limited above
        { 9181, 3, 9000, 3, 108 }, // whole averages first: 3060 and 3000
        { 3000, 0, 3000, 1, 100 }, // nothing measured
        { 3000, 1, 3000, 0, 100 },
        { 3000, 1, 0, 1, 100 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ADJ_3D_Compute_Inject_Factor(c.test_sum, c.test_count, c.reference_sum, c.reference_count), c.percent)
            << c.test_sum << "/" << c.test_count << " vs " << c.reference_sum << "/" << c.reference_count;
    // Stored as the smallest code showing the percentage again: 101 % is 129 (100.8), 108 % is 138 (107.8).
    EXPECT_EQ(ADJ_3D_Measured_Code(ADJ_3D_Compute_Inject_Factor(3003, 1, 3000, 1)), 129);
    EXPECT_EQ(ADJ_3D_Measured_Code(ADJ_3D_Compute_Inject_Factor(3060, 1, 3000, 1)), 138);
}

struct Factor_Editor_Fixture : ::testing::Test {
    Factor_Editor_Fixture()
    {
        ADJ_3D_Factor_Editor::Services s;
        s.Connected = [this] { return Connected; };
        s.Send = [this] { ++Sent; };
        s.Enable_Buttons = [this](bool on) { Enabled.push_back(on); };
        s.Show_Factor = [this](int n) { Shown.push_back(n); };
        Editor = std::make_unique<ADJ_3D_Factor_Editor>(Factors, Timer, std::move(s));
    }
    void Tick()
    {
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(Timer.Active);
        Editor->Transmit_Tick();
    }
    Injector_Factors_Class Factors;
    Fake_Timer Timer;
    bool Connected = true;
    int Sent = 0;
    std::vector<bool> Enabled;
    std::vector<int> Shown;
    // Declared last and so destroyed first: its callbacks write to the members above.
    std::unique_ptr<ADJ_3D_Factor_Editor> Editor;
};

TEST_F(Factor_Editor_Fixture, QuickPressesSendOnceAfterASecondThenRestTwoSeconds)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Editor->ADJ_3D_Step_Factor(2, +1));
    EXPECT_EQ(Factors.Factor(2), ADJ_3D_Code_Of_Percent(103));
    // 103 x 1.28 = 131.84, stored as 132.
    EXPECT_EQ(Factors.Wire_Byte(2), 132);
    // Each press starts the one-second wait again, which is why three intervals are recorded and
    // nothing has been sent.
    EXPECT_EQ(Timer.Intervals, (std::vector<int> { 1000, 1000, 1000 }));
    EXPECT_EQ(Sent, 0);
    Tick();
    EXPECT_EQ(Sent, 1);
    EXPECT_EQ(Enabled, std::vector<bool> { false });
    EXPECT_TRUE(Timer.Active);
    // One timer serves both waits: after sending, it runs again for the rest, during which the
    // buttons are locked.
    EXPECT_EQ(Timer.Intervals.back(), 2000);
    // This second tick only unlocks the buttons; it must not send again.
    Tick();
    EXPECT_EQ(Sent, 1);
    EXPECT_EQ(Enabled, (std::vector<bool> { false, true }));
    EXPECT_FALSE(Timer.Active);
}

TEST_F(Factor_Editor_Fixture, NoChangeSendsNothingAndOfflineEditsStayHere)
{
    Factors.Set_Factor(1, 102);
    // Code 102 is already the lower limit of 80 %, so the step changes nothing and reports false.
    EXPECT_FALSE(Editor->ADJ_3D_Step_Factor(1, -1));
    EXPECT_FALSE(Editor->ADJ_3D_Step_Factor(3, 0)); // already 1.00
    // Cylinders count from 1 to 8; 9 is refused.
    EXPECT_FALSE(Editor->ADJ_3D_Step_Factor(9, +1));
    EXPECT_FALSE(Timer.Active);
    EXPECT_TRUE(Shown.empty());

    Connected = false;
    EXPECT_TRUE(Editor->ADJ_3D_Step_Factor(1, +1));
    // Steps go by percent, not by code: 81 x 1.28 = 103.68 gives 104, two codes above 102.
    EXPECT_EQ(Factors.Factor(1), 104); // 81 %
    EXPECT_EQ(Shown, std::vector<int> { 1 });
    EXPECT_FALSE(Timer.Active);
    EXPECT_EQ(Sent, 0);
}

TEST_F(Factor_Editor_Fixture, ClearSendsAllOnesAtOnce)
{
    Factors.Set_Factor(1, 150);
    Factors.Set_Factor(8, 110);
    Editor->ADJ_3D_Clear_Factors();
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(Factors.Wire_Byte(n), 128) << n;
    // Sent without any tick: clearing does not wait the second that single steps do.
    EXPECT_EQ(Sent, 1);
    EXPECT_EQ(Shown.size(), 8u);
}

TEST_F(Factor_Editor_Fixture, CancelDuringTheRestGivesTheButtonsBack)
{
    Editor->ADJ_3D_Step_Factor(1, +1);
    Tick();
    // The tick that would unlock the buttons no longer comes once the timer is stopped, so Cancel
    // has to unlock them itself.
    Editor->Cancel();
    EXPECT_FALSE(Timer.Active);
    EXPECT_EQ(Enabled, (std::vector<bool> { false, true }));
}

// The Control window's two panels with rows and the adjustment mode over them.
struct Adjust_View_Fixture : ::testing::Test {
    Adjust_View_Fixture()
    {
        Petrol.Set_Bounds(4, 34, 172, 130);
        Gas.Set_Bounds(4, 164, 172, 130);
        Row_Services.Other_Colour = QColor(Qt::cyan);
        Rows = std::make_unique<Injector_Panels_3D>(Petrol, Gas, Row_Services);
        Injector_Adjust_3D_Services s;
        s.Connected = [this] { return Connected; };
        s.Set_Pending_Request = [this](Request_Code r, Request_Cause) { Pending.push_back(int(r)); };
        s.Colour = [](const char*) { return QColor(Qt::cyan); };
        s.Lang_Text = [](const QString& key) { return key; };
        s.Font_Update = [](int) {};
        View = std::make_unique<Injector_Adjust_View_3D>(*Rows, Petrol, Gas, Factors, std::move(s));
    }
    QString Gas_Text(int row) const { return Rows->Row_At(row).Gas_Label->Text(); }
    Vector_Panel Petrol;
    Vector_Panel Gas;
    Injector_Factors_Class Factors;
    Quiet_Injector_Panel_Services Row_Services;
    // These refer into Row_Services, so the rows and the adjustment view see one connection state
    // and one request list.
    bool& Connected = Row_Services.Is_Connected;
    std::vector<int>& Pending = Row_Services.Pending;
    std::unique_ptr<Injector_Panels_3D> Rows;
    // Uses the rows by reference, so it is declared after them and destroyed before them.
    std::unique_ptr<Injector_Adjust_View_3D> View;
};

TEST_F(Adjust_View_Fixture, ModeOnReadsTheFactorsAndShowsThemPerRow)
{
    Factors.Set_Factor(3, 140);
    View->ADJ_3D_Toggle_Mode(true, 4);
    EXPECT_EQ(Pending, std::vector<int> { 16 });
    ASSERT_EQ(View->Factor_Rows(), 4);
    EXPECT_EQ(Gas_Text(0), "1.00");
    // 140 / 1.28 = 109.4, shown as 1.09.
    EXPECT_EQ(Gas_Text(2), "1.09");
    EXPECT_FALSE(Rows->Row_At(0).Gas_Bar->isVisible());
    EXPECT_EQ(Rows->Row_At(1).Petrol_Label_1->Text(), "0,00");
    // The controller's answer is stored and shown.
    Factors.Set_Factor(2, 118);
    View->ADJ_3D_Show_Factors();
    EXPECT_EQ(Gas_Text(1), "0.92");

    // Rows count from 0 but factors from 1: row 0 edits factor 1.
    emit View->Factor_Row_At(0).Plus->Clicked();
    EXPECT_EQ(Factors.Factor(1), 129);
    EXPECT_EQ(Gas_Text(0), "1.01");
    EXPECT_TRUE(View->Timer_3D_Tools_ADJ_Transmit().Is_Active());
    emit View->Factor_Row_At(2).One->Clicked();
    EXPECT_EQ(Gas_Text(2), "1.00");

    emit View->Clear_Button()->Clicked();
    // The wait started by the clicks above is still running; clearing makes its request without
    // waiting for it.
    EXPECT_EQ(Pending.back(), 15);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Gas_Text(i), "1.00") << i;

    View->ADJ_3D_Toggle_Mode(false, 4);
    EXPECT_EQ(View->Factor_Rows(), 0);
    // Leaving the mode also stops the pending transmission.
    EXPECT_FALSE(View->Timer_3D_Tools_ADJ_Transmit().Is_Active());
    EXPECT_TRUE(Rows->Row_At(0).Gas_Bar->isVisible());
    // Outside the mode a factor reply leaves the value rows alone.
    Factors.Set_Factor(1, 150);
    View->ADJ_3D_Show_Factors();
    // 150 / 1.28 = 117.2, so 1.17 here would mean that the factor had overwritten the measured
    // value.
    EXPECT_NE(Gas_Text(0), "1.17");
}

TEST_F(Adjust_View_Fixture, OfflineModeAsksNothingAndFewerRowsTouchNoMore)
{
    Connected = false;
    View->ADJ_3D_Toggle_Mode(true, 3);
    EXPECT_TRUE(Pending.empty());
    EXPECT_EQ(View->Factor_Rows(), 3);
    EXPECT_FALSE(View->Run_Button()->isEnabled());
    emit View->Factor_Row_At(2).Minus->Clicked();
    // The last of three rows goes down to 99 %, which is code 127. Factor 4 has no row and keeps
    // 128.
    EXPECT_EQ(Factors.Factor(3), 127);
    EXPECT_EQ(Factors.Factor(4), 128);
    EXPECT_FALSE(View->Timer_3D_Tools_ADJ_Transmit().Is_Active());
    View->Show_Times(4, 500, 600); // no row 4
    View->Show_Times(2, 456, 0);
    // Times arrive in hundredths of a millisecond, so 456 reads 4.56. A zero shows the same "0,00"
    // that the labels carry when the mode starts.
    EXPECT_EQ(Rows->Row_At(1).Petrol_Label_1->Text(), "4.56");
    EXPECT_EQ(Rows->Row_At(1).Petrol_Label_2->Text(), "0,00");
}

} // namespace
