/*
 * Drives the loader window without a real screen: the fixture gives the form a recorded placement,
 * a recorded timer and callbacks that write into its own members, then attaches it to a frame
 * table. The tests show, toggle, resize and close the form and read the outcome from the
 * placement's rectangle, the action queue, the frames and the recorded callback values. Queued
 * work is driven by the tests, either through Run_Queue or by running an action directly.
 */
#include "config_window_placement.h"
#include "platform/forms/vector_hud.h"
#include "platform/forms/vector_label.h"
#include "platform/forms/vector_list_box.h"
#include "platform/forms/vector_shapes.h"
#include "recording_event_timer.h"
#include "ui3d/forms/form_ldr.h"
#include "ui3d/forms/frames_3d.h"
#include "ui3d/forms/title_buttons_3d.h"
#include <gtest/gtest.h>

namespace
{

struct Loader_Window_3D : ::testing::Test {
    Loader_Window_3D()
    {
        auto placement = std::make_unique<Recorded_Placement>();
        placement->Window = &Form;
        // Kept as a raw pointer before ownership moves to the form, so that tests can read and
        // change the geometry afterwards.
        Place = placement.get();
        Form.Set_Placement(std::move(placement));
        LDR_3D_Links links;
        // Area is read when the form asks, so a test can move the work area while the window is
        // open.
        links.Work_Area = [this] { return Area; };
        links.Enable_Main = [this](bool on) { Main_Enabled.push_back(on); };
        links.Font = [this] {
            ++Fonts_Applied;
            Font_3D_Settings font;
            font.Family = QStringLiteral("DejaVu Serif");
            return font;
        };
        links.Panels_Opacity = 0.5;
        Form.Attach(std::move(links), &Frames);
    }
    void Run_Queue()
    {
        // Stops when the timer goes idle. The guard ends it after ten passes, so a queue that
        // keeps rearming cannot hang the test.
        for (int guard = 0; Timer.Active && guard < 10; ++guard)
            Form.Queue().Run_Queued_Action();
    }

    // Declared before Form, which takes its address: members are destroyed in reverse order, so
    // the timer outlives the form.
    Recording_Event_Timer Timer;
    TForm_LDR Form { nullptr, &Timer };
    Recorded_Placement* Place = nullptr;
    Frames_3D Frames;
    QRect Area { 0, 0, 1366, 768 };
    std::vector<bool> Main_Enabled;
    int Fonts_Applied = 0;
};

} // namespace

TEST_F(Loader_Window_3D, ShowingCentresTheDesignedSizeAndQueuesFontsThenTheLink)
{
    Form.show();
    // Centred in 1366 x 768: (1366 - 640) / 2 = 363 and (768 - 480) / 2 = 144.
    EXPECT_EQ(Place->Place, QRect(363, 144, 640, 480));
    EXPECT_FALSE(Form.Maximised());
    // The maximise circle sits at the title's right end, 54 px from the window's right edge.
    ASSERT_NE(Form.Maximise_Button(), nullptr);
    EXPECT_EQ(Form.Maximise_Button()->Circle()->mapToScene(QPointF(0, 0)).x(), 640 - 54);
    ASSERT_EQ(Form.Queue().Count(), 2);
    // Queue positions start at 1. The order matters: fonts are applied before the link step.
    EXPECT_EQ(Form.Queue().Action_At(1), TForm_LDR::Apply_Fonts);
    EXPECT_EQ(Form.Queue().Action_At(2), TForm_LDR::Prepare_Link);
    EXPECT_EQ(Form.Queue().Delay_At(1), 100);
    EXPECT_EQ(Form.Queue().Delay_At(2), 100);
    Run_Queue();
    EXPECT_EQ(Timer.Intervals, std::vector<int>({ 100, 100 }));
    EXPECT_EQ(Fonts_Applied, 1);
    EXPECT_EQ(Form.Label_LDR_File_List->Font().family(), QStringLiteral("DejaVu Serif"));
    // The link step locks the main window, Control and Indication.
    EXPECT_EQ(Main_Enabled, std::vector<bool>({ false }));
    // Closed without a loader owning the link, the windows open again and the queue is empty.
    Form.LDR_3D_Queue_Action(TForm_LDR::Rescale, 100);
    // Rescale is still waiting here, so the zero count below shows that closing drops pending
    // actions.
    Form.close();
    EXPECT_EQ(Main_Enabled, std::vector<bool>({ false, true }));
    EXPECT_EQ(Form.Queue().Count(), 0);
    EXPECT_EQ(Form.Maximise_Button(), nullptr);
}

TEST_F(Loader_Window_3D, MaximisingCoversTheWorkAreaWithMarginsAndRestoringCentres)
{
    struct Case {
        QRect Area, Maximised, Restored;
    };
    // Maximised adds 12 pixels on each side: 1366 + 24 = 1390 and 768 + 24 = 792. The second area
    // starts at y = 30, so the maximised top is 30 - 12 = 18 and the centred top is 30 + (1050 -
    // 480) / 2 = 315.
    const Case cases[] = {
        { { 0, 0, 1366, 768 }, { -12, -12, 1390, 792 }, { 363, 144, 640, 480 } },
        { { 0, 30, 1920, 1050 }, { -12, 18, 1944, 1074 }, { 640, 315, 640, 480 } },
    };
    Form.show();
    for (const Case& c : cases) {
        // Changed while the window is open: both toggles have to use the current work area, not
        // the one seen by show().
        Area = c.Area;
        Form.Toggle_Maximised();
        EXPECT_TRUE(Form.Maximised());
        EXPECT_EQ(Place->Place, c.Maximised);
        EXPECT_TRUE(Form.Maximise_Button()->Shows_Restore());
        Form.Toggle_Maximised();
        EXPECT_FALSE(Form.Maximised());
        EXPECT_EQ(Place->Place, c.Restored);
        EXPECT_FALSE(Form.Maximise_Button()->Shows_Restore());
    }
    // The title button asks through the queue.
    Form.Queue().Reset();
    Form.Run_Action(TForm_LDR::Toggle_Maximise);
    EXPECT_TRUE(Form.Maximised());
}

TEST_F(Loader_Window_3D, ResizingKeepsTheSmallestSizeAndEndsTheMaximisedState)
{
    Form.show();
    // Both sides are under the minimum of 400 x 300. The next size is one pixel too low but wide
    // enough, and its width of 500 stays: each side is limited separately.
    Place->Set_Geometry(QRect(100, 100, 390, 280));
    EXPECT_EQ(Place->Place.size(), QSize(400, 300));
    Place->Set_Geometry(QRect(100, 100, 500, 299));
    EXPECT_EQ(Place->Place.size(), QSize(500, 300));

    Form.Toggle_Maximised();
    ASSERT_TRUE(Form.Maximised());
    // Still covering the maximised size: maximised stays.
    Place->Set_Geometry(QRect(-20, -20, 1400, 800));
    EXPECT_TRUE(Form.Maximised());
    // The maximised size is 1390 x 792 here. 1300 x 800 is high enough but too narrow, and one
    // short side ends the state.
    Place->Set_Geometry(QRect(0, 0, 1300, 800));
    EXPECT_FALSE(Form.Maximised());
    EXPECT_FALSE(Form.Maximise_Button()->Shows_Restore());
}

TEST_F(Loader_Window_3D, FramesLieBehindTheEightPanelsAndAroundTheFiveValues)
{
    ASSERT_EQ(Frames.Panel_Count(), 8);
    ASSERT_EQ(Frames.Callout_Count(), 5);
    // Each panel frame has its panel's place and the settings' opacity, under the panel's controls.
    const Vector_Item* panels[]
        = { Form.Panel_LDR_Connect, Form.Panel_LDR_File_List, Form.Panel_LDR_Prompt, Form.Panel_LDR_ProgressBar,
              Form.Panel_LDR_File, Form.Panel_LDR_Filter, Form.Panel_LDR_Button_Exit, Form.Panel_LDR_Button_Load };
    for (int n = 1; n <= 8; ++n) {
        const Vector_Panel* frame = Frames.Panel(n);
        EXPECT_EQ(frame->pos(), panels[n - 1]->pos()) << n;
        EXPECT_EQ(frame->Size(), panels[n - 1]->Size()) << n;
        EXPECT_DOUBLE_EQ(frame->opacity(), 0.5);
    }
    // These numbers follow the creation order above; reordering the panels changes them.
    EXPECT_EQ(Form.List_Caption_Frame(), 2);
    EXPECT_EQ(Form.Prompt_Frame(), 3);
    EXPECT_EQ(Form.Progress_Frame(), 4);
    // Callouts: one pixel outside the value label, hidden until shown.
    const Vector_Callout* connect = Frames.Callout(1);
    EXPECT_EQ(connect->pos(), Form.Edit_LDR_Connect->pos() - QPointF(1, 1));
    EXPECT_EQ(connect->Size(), Form.Edit_LDR_Connect->Size() + QSizeF(2, 2));
    EXPECT_FALSE(connect->isVisible());
    // Attached again, the window adds no second set.
    Form.Attach({}, &Frames);
    EXPECT_EQ(Frames.Panel_Count(), 8);

    // The rows fill the panel from top to bottom without overlapping, and the list keeps a usable height.
    qreal bottom = -2;
    const std::vector<const Vector_Item*> rows { Form.Panel_LDR_Connect, Form.Panel_LDR_File_List,
        Form.ListBox_LDR_File_List, Form.Panel_LDR_Prompt, Form.Panel_LDR_ProgressBar, Form.Panel_LDR_File,
        Form.Panel_LDR_Button_Load };
    for (const Vector_Item* row : rows) {
        // The start value of -2 puts the first row at y = 0; each later row begins 2 pixels below
        // the one before.
        EXPECT_EQ(row->y(), bottom + 2) << row->objectName().toStdString();
        bottom = row->y() + row->Height();
    }
    EXPECT_LE(bottom, Form.Panel_LDR->Height());
    EXPECT_GE(Form.ListBox_LDR_File_List->Visible_Rows(), 6);
}
