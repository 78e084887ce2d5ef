#include "calibration/osc_file.h"
#include "config/settings.h"
#include "hostile_files.h"
#include "platform/forms/vector_button.h"
#include "platform/forms/vector_controls.h"
#include "platform/forms/vector_label.h"
#include "platform/forms/vector_scroll_bar.h"
#include "platform/forms/vector_shapes.h"
#include "quiet_osc_services.h"
#include "test_support.h"
#include "ui3d/forms/osc_3d_view.h"
#include "ui3d/forms/title_buttons_3d.h"
#include "ui3d/forms/window_3d.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <cmath>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace test_support;

namespace
{

struct OSC_Window_Fixture : ::testing::Test {
    // The view keeps working with the window, settings and services it is given, so all of them
    // exist before it. The layout call at the end is the one that counts as opening the window.
    OSC_Window_Fixture()
    {
        // The program folder is the temporary one, which keeps the tests away from a real
        // installation's settings.
        Settings_Environment env;
        env.Program_Folder = Dir.path();
        env.Program_Name = env.Product_Name = QStringLiteral("Sorvik");
        Shared = std::make_unique<Settings_Class>(env);
        Shared->Settings_Set_Defaults();
        Services.Folder = Dir.filePath(QStringLiteral("Oscilloscope"));
        View = std::make_unique<OSC_3D_View>(Window, *Shared, Settings, Services);
        Window.resize(Window.Design_Size());
        Window.show();
        View->Layout_OSC_3D_Window();
    }
    // A press as the fitter makes it: the button takes its new look, then reports the click.
    static void Press(Vector_Button* button)
    {
        // A button in a group goes down and stays down, like a radio button. One without a group
        // toggles. One that does not stay pressed just reports its click.
        if (button->Stays_Pressed)
            button->Set_Pressed(button->Group_Name.isEmpty() ? !button->Is_Pressed() : true);
        emit button->Clicked();
    }
    // Sample i, word w holds i x 10 + w, so the value 2010 is known to be sample 201 of channel 0.
    // The path is returned and not yet chosen; a test puts it in Next_File.
    QString Recording(const QString& name, int samples)
    {
        QByteArray bytes;
        for (int i = 0; i < samples; ++i)
            for (int w = 0; w < 8; ++w) {
                char word[2];
                qToLittleEndian<qint16>(qint16(i * 10 + w), word);
                bytes.append(word, 2);
            }
        const QString path = Dir.filePath(name);
        EXPECT_TRUE(Write_File(path, bytes));
        return path;
    }
    // Speed and both injection times rise by one a sample, so a value names its sample: gas time
    // 309 is sample 9. The Lambda value starts again at 0 after 89.
    static Live_State Live(int i)
    {
        Live_State live;
        live.Engine_Speed = 800 + i;
        live.Average_Gas_Time_10 = 300 + i;
        live.Average_Petrol_Time_10 = 250 + i;
        live.Vaporizer_Temperature = 600;
        live.Gas_Temperature = -20;
        live.Pressure_Difference = 110;
        live.Lambda_Input = i % 90;
        live.Manifold_Pressure = 35;
        return live;
    }

    // Members are destroyed in reverse order, so View, declared after what it was built on, goes
    // before the window, settings and services. The folder goes last, when nothing uses its files
    // any more.
    QTemporaryDir Dir;
    TForm_3D_OSC Window;
    std::unique_ptr<Settings_Class> Shared;
    Sorvik_Settings Settings;
    Quiet_OSC_Services Services;
    std::unique_ptr<OSC_3D_View> View;
    // These references are short names for fields of Services, so they must be declared after it.
    // Next_File is the answer to the next file question, and an empty one stands for a cancelled
    // dialog.
    QString& Next_File = Services.Next_File;
    const std::vector<bool>& Chosen = Services.Chosen;
    QStringList& Errors = Services.Errors;
};

} // namespace

TEST_F(OSC_Window_Fixture, TwoRecordingsGiveTwoSetsAndBothThenClearReturnsToTheLiveView)
{
    Next_File = Recording(QStringLiteral("a.osc"), 300);
    Press(View->File_Button[0]);
    EXPECT_EQ(View->Traces.Sets_Drawn, 1);
    EXPECT_FALSE(View->Both->isEnabled());
    EXPECT_FALSE(View->Start->isEnabled());
    EXPECT_TRUE(View->File_Bar[0]->isEnabled());
    EXPECT_EQ(View->File_Bar[0]->Max, 300);
    EXPECT_EQ(View->File_Button[0]->Text(), "a.osc");
    // Opening through the button also reads from the start: sample 0 is the shown one and samples
    // 1 to 101 fill indices 0 to 100.
    EXPECT_EQ(View->Traces.Last, 100);

    Next_File = Recording(QStringLiteral("b.osc"), 50);
    Press(View->File_Button[1]);
    EXPECT_EQ(View->Row_Set[1], 2);
    EXPECT_EQ(View->Traces.Sets_Drawn, 2);
    EXPECT_TRUE(View->Both->isEnabled());
    EXPECT_EQ(View->Traces.Current_Set, 2);
    EXPECT_EQ(View->Traces.Last, 48); // samples 1..49 after the shown sample 0

    // Moving a row's bar makes that row's set current and reads it again. From 200 the trace
    // starts at sample 201, value 2010, and ends with the last sample, 299, value 2990.
    View->File_Bar[0]->Set_Value(200);
    EXPECT_EQ(View->Traces.Current_Set, 1);
    EXPECT_EQ(View->Traces.Current[0][0], 2990); // the last of the file
    EXPECT_EQ(View->Traces.Channels[0].Samples[0][0], 2010);

    // Clearing undoes both recordings at once, gives Start back and locks the position bars.
    Press(View->Clear_Button);
    EXPECT_EQ(View->Traces.Sets_Drawn, 1);
    EXPECT_EQ(View->Traces.Current_Set, 1);
    EXPECT_EQ(View->Traces.Last, -1);
    EXPECT_FALSE(View->Both->isEnabled());
    EXPECT_TRUE(View->Start->isEnabled());
    EXPECT_FALSE(View->File_Bar[0]->isEnabled());
    EXPECT_FALSE(View->File_Bar[1]->isEnabled());
}

TEST_F(OSC_Window_Fixture, ARecordingThatCannotBeOpenedLeavesTheRowsAndEnablesStart)
{
    Next_File = Dir.filePath(QStringLiteral("missing.osc"));
    EXPECT_FALSE(View->From_File(0));
    EXPECT_TRUE(View->Start->isEnabled());
    EXPECT_FALSE(View->File_Bar[0]->isEnabled());
    EXPECT_EQ(Errors.size(), 1);
    // A cancelled choice also returns false but adds no message, so the count stays at 1.
    Next_File.clear();
    EXPECT_FALSE(View->From_File(0)) << "a cancelled dialog";
    EXPECT_EQ(Errors.size(), 1);
    // A FIFO chosen as a recording: refused at once, where a blocking open would hang the whole program.
    Next_File = Dir.filePath(QStringLiteral("fifo.osc"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(Next_File).constData(), 0600), 0);
    EXPECT_FALSE(View->From_File(0));
    // The count must hold before Errors[1] is read, hence an assertion that ends the test.
    ASSERT_EQ(Errors.size(), 2);
    EXPECT_TRUE(Errors[1].contains(Next_File)) << Errors[1].toStdString();
    EXPECT_TRUE(View->Start->isEnabled());
}

// Every hostile kind chosen as a recording finishes at once and touches nothing; one that is no regular file is
// refused with its name, and the live view stays startable.
TEST_F(OSC_Window_Fixture, HostileRecordingsAreReadSafelyOrRefusedWithTheirName)
{
    // The good recording supplies the content from which the hostile kinds are made; they take
    // their place at the other path.
    const QString good = Recording(QStringLiteral("good.osc"), 300);
    Next_File = Dir.filePath(QStringLiteral("hostile.osc"));
    hostile_files::Check_Each_Kind(
        Next_File, Read_File(good),
        [&](const hostile_files::Hostile_File&) {
            // Cleared for each kind, so the message counted afterwards belongs to this one.
            Errors.clear();
            View->From_File(0);
        },
        [&](const hostile_files::Hostile_File& kind) {
            // A kind that is not refused, or is refused for its size, has no message checked here;
            // for those it is enough that the call came back.
            if (!kind.Refused || hostile_files::Is_Oversized(kind))
                return;
            ASSERT_EQ(Errors.size(), 1);
            EXPECT_TRUE(Errors[0].contains(QStringLiteral("hostile.osc"))) << Errors[0].toStdString();
            EXPECT_TRUE(View->Start->isEnabled());
        });
}

TEST_F(OSC_Window_Fixture, TheGridButtonAlreadyDownStaysDown)
{
    // Grid[0], Grid[1] and Grid[2] stand for steps 5, 10 and 20.
    Vector_Button* ten = View->Grid[1];
    ASSERT_TRUE(ten->Is_Pressed());
    Press(ten);
    EXPECT_TRUE(ten->Is_Pressed());
    // Choosing another step releases the old button, stores the step and changes the diagram,
    // which then has 20 scale lines.
    Press(View->Grid[2]);
    EXPECT_FALSE(ten->Is_Pressed());
    EXPECT_TRUE(View->Grid[2]->Is_Pressed());
    EXPECT_EQ(Settings.OSC_Scale_Step, 20);
    EXPECT_EQ(View->Traces.Scale_Lines({}).size(), 20);
}

TEST_F(OSC_Window_Fixture, ManualStepReleasesAutoScaleAndKeepsTheSetting)
{
    // Switching auto scale on with no samples brings the engine speed down to its first step, 500.
    Press(View->Auto_Scale);
    EXPECT_TRUE(Settings.OSC_Auto_Scaled);
    EXPECT_EQ(View->Traces.Channels[0].Maximum, 500);
    // One step up from 500 is 1000. The manual step must release the button and clear the setting
    // together, or the two would disagree.
    Press(View->Window.Find_As<Vector_Button>(QStringLiteral("HudButton_3D_OSC_Clr_rpm_P")));
    EXPECT_FALSE(View->Auto_Scale->Is_Pressed());
    EXPECT_FALSE(Settings.OSC_Auto_Scaled);
    EXPECT_EQ(View->Traces.Channels[0].Maximum, 1000);
}

TEST_F(OSC_Window_Fixture, ACancelledRecordReleasesTheButton)
{
    // Next_File is still empty here, so the choice is cancelled. The press had already put the
    // button down, and the view has to release it.
    Press(View->Record);
    EXPECT_EQ(Chosen, std::vector<bool> { true });
    EXPECT_FALSE(View->Record->Is_Pressed());
}

TEST_F(OSC_Window_Fixture, StartAndRecordWriteHundredSampleBlocksOfTheLiveValues)
{
    Next_File = Dir.filePath(QStringLiteral("rec.osc"));
    Press(View->Record);
    ASSERT_TRUE(View->Record->Is_Pressed());
    // The setting gets the bare file name, without its folder.
    EXPECT_EQ(Shared->OSC_File_Name, "rec.osc");
    Press(View->Start);
    // Record is locked from the start until the first block has been written; the check after the
    // hundredth reply finds it enabled again.
    EXPECT_FALSE(View->Record->isEnabled());
    EXPECT_FALSE(View->File_Button[0]->isEnabled());
    for (int i = 0; i < 99; ++i)
        View->Live_Reply(Live(i));
    EXPECT_FALSE(QFile::exists(Next_File)) << "nothing before a whole block";
    // The bar counts words, not samples: 99 samples of 8 words are 792.
    EXPECT_EQ(View->Record_Bar->Value, 99 * 8);
    View->Live_Reply(Live(99));
    const QByteArray bytes = Read_File(Next_File);
    // 100 samples x 16 bytes.
    ASSERT_EQ(bytes.size(), 1600);
    EXPECT_TRUE(View->Record->isEnabled());
    for (int i : { 0, 57, 99 }) {
        // Live gives the same state again for the same i, so the expected words need not be
        // stored. First, middle and last sample are compared, each at byte i x 16 + w x 2.
        const Live_State l = Live(i);
        const std::array<int, 8> words { l.Engine_Speed, l.Average_Gas_Time_10, l.Average_Petrol_Time_10,
            l.Vaporizer_Temperature, l.Gas_Temperature, l.Pressure_Difference, l.Lambda_Input, l.Manifold_Pressure };
        for (int w = 0; w < 8; ++w)
            EXPECT_EQ(qFromLittleEndian<qint16>(bytes.constData() + i * 16 + w * 2), words[size_t(w)])
                << "sample " << i << " word " << w;
    }
    EXPECT_EQ(View->Traces.Last, 99);

    // Stopping writes the short block, so the last samples are kept.
    View->Live_Reply(Live(100));
    // One sample is waiting after the first block, so the file grows by 16 bytes, from 1600 to
    // 1616.
    Press(View->Start);
    EXPECT_EQ(Read_File(Next_File).size(), 1616);
}

TEST_F(OSC_Window_Fixture, ARecordingThatCannotBeWrittenStopsWithOneMessage)
{
    // A folder and a FIFO in place of the recording: each write fails as on a full or read-only medium.
    const QString fifo = Dir.filePath(QStringLiteral("fifo.osc"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = Dir.filePath(QStringLiteral("folder.osc"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // Both targets run through the same view, so the second round also shows that a failed
    // recording leaves it able to record again.
    for (const QString& target : { folder, fifo }) {
        SCOPED_TRACE(target.toStdString());
        Errors.clear();
        Next_File = target;
        Press(View->Record);
        ASSERT_TRUE(View->Record->Is_Pressed());
        Press(View->Start);
        // 250 replies pass two block ends. The write at sample 100 fails; a recording that went on
        // would fail again at 200 and report twice.
        for (int i = 0; i < 250; ++i)
            View->Live_Reply(Live(i));
        ASSERT_EQ(Errors.size(), 1) << "reported once";
        EXPECT_TRUE(Errors[0].contains(target)) << Errors[0].toStdString();
        EXPECT_FALSE(View->Record->Is_Pressed()) << "the recording stops";
        EXPECT_FALSE(View->Record_Frame->isVisible());
        EXPECT_GE(View->Traces.Last, 0) << "the live view goes on";
        // Stopping writes a short block while recording, but the recording has already ended, so
        // no second message may come.
        Press(View->Start);
        EXPECT_EQ(Errors.size(), 1);
    }
}

TEST_F(OSC_Window_Fixture, ClosingTheWindowStopsRecordingButNotLiveSampling)
{
    Next_File = Dir.filePath(QStringLiteral("rec.osc"));
    Press(View->Record);
    Press(View->Start);
    for (int i = 0; i < 10; ++i)
        View->Live_Reply(Live(i));
    // Close hides the window, and the test then calls Window_Closed itself. The ten waiting
    // samples are written at that moment, 10 x 16 = 160 bytes.
    Window.close();
    View->Window_Closed();
    EXPECT_EQ(Read_File(Next_File).size(), 160);
    // The eleventh sample reaches the traces at index 10 but not the file.
    View->Live_Reply(Live(10));
    EXPECT_EQ(View->Traces.Last, 10) << "the live view keeps sampling";
    EXPECT_EQ(Read_File(Next_File).size(), 160) << "nothing is recorded while closed";
}

TEST_F(OSC_Window_Fixture, ReopeningEmptiesTheTracesAndSettingsArriveClamped)
{
    Press(View->Start);
    View->Live_Reply(Live(0));
    View->Live_Reply(Live(1));
    EXPECT_EQ(View->Traces.Last, 1);
    // Values outside their ranges, as a damaged settings file could supply them. The layout call
    // takes them over into the trace options and clamps them: 5000 to 500, 0 to 5 and 0 to 1.
    Settings.OSC_Array_Step_Num = 5000;
    Settings.OSC_Scale_Step = 0;
    Settings.OSC_Diagram_Width = 0;
    View->Layout_OSC_3D_Window();
    EXPECT_EQ(View->Traces.Last, -1);
    EXPECT_EQ(View->Traces.Options.Samples_Per_Trace, 500);
    EXPECT_EQ(View->Traces.Options.Scale_Step, 5);
    EXPECT_TRUE(View->Grid[0]->Is_Pressed());
    EXPECT_EQ(View->Traces.Options.Line_Width, 1);
}

TEST_F(OSC_Window_Fixture, ChannelChoiceAndColourPick)
{
    Vector_Check_Box* rpm = View->Check[0];
    EXPECT_FALSE(rpm->Is_Checked());
    // Ticking the box has to reach two places: the stored setting and the Shown flag of the first
    // set, which the drawing uses.
    rpm->Set_Checked(true);
    EXPECT_TRUE(Shared->OSC_View_RPM);
    EXPECT_TRUE(View->Traces.Channels[0].Shown[0]);
    // The chosen colour is partly transparent; it must be stored with alpha 255.
    Services.Next_Colour = QColor(10, 20, 30, 40);
    // A right press on a channel's box asks for its colour. The signal is emitted directly, so no
    // mouse position is involved.
    emit rpm->Mouse_Down(Qt::RightButton, {});
    ASSERT_EQ(Services.Chosen_Colours.size(), 1u);
    EXPECT_EQ(Services.Chosen_Colours[0].first, 0);
    EXPECT_EQ(Services.Chosen_Colours[0].second, QColor(10, 20, 30, 255)) << "solid colours only";
}

// Live traces and two recordings at both screen sizes: the traces are drawn in their colours inside the window.
// With VIRETO_SCREENSHOT_DIR set the pictures are kept there for a person to look at.
TEST_F(OSC_Window_Fixture, TracesAreDrawnAtBothScreenSizes)
{
    // Hues 40 degrees apart, so each channel can be told from the others by its pixels: 0 is red
    // for engine speed and 40 is the gas colour.
    for (int c = 0; c < OSC_3D_Channels; ++c)
        Services.Channel_Colours[size_t(c)] = QColor::fromHsv(c * 40, 255, 255);
    // The view was laid out before these colours were set, so they have to be applied again.
    View->Apply_OSC_3D_Colours();
    Shared->OSC_View_RPM = true;
    Press(View->Start);
    for (int i = 0; i < 150; ++i) {
        Live_State live = Live(i);
        // The speed swings between about 1000 and 4000, which gives a curve that crosses much of
        // the diagram.
        live.Engine_Speed = 2500 + int(1500 * std::sin(i / 12.0));
        View->Live_Reply(live);
    }
    // Counts exact matches. A QColor made from a pixel value ignores its alpha, so just red, green
    // and blue are compared.
    const auto count = [](const QImage& image, QColor colour) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += QColor(image.pixel(x, y)).rgb() == colour.rgb();
        return n;
    };
    // Trace pixels in the diagram alone (no label text there), antialiased edges included.
    const auto near = [](const QImage& image, QColor colour) {
        int n = 0;
        // A pixel counts when its red, green and blue differences add up to less than 90, which
        // lets in edge pixels blended a little with the background.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor p(image.pixel(x, y));
                n += std::abs(p.red() - colour.red()) + std::abs(p.green() - colour.green())
                        + std::abs(p.blue() - colour.blue())
                    < 90;
            }
        return n;
    };
    const QString keep = qEnvironmentVariable("VIRETO_SCREENSHOT_DIR");
    for (QSize size : { QSize(1366, 768 - 40), QSize(1920, 1080 - 40) }) {
        Window.resize(size);
        // The resize takes effect through events, which must run before the picture is taken.
        QCoreApplication::processEvents();
        const QImage image = Window.Render();
        // Red text on the dark fill is drawn a little lighter to stay readable, so its pixels are near the RPM
        // colour rather than equal to it.
        EXPECT_GT(near(image, QColor::fromHsv(0, 255, 255)), 200) << "the RPM trace";
        EXPECT_GT(count(image, QColor::fromHsv(40, 255, 255)), 150) << "the gas colour";
        // The diagram itself holds the traces (gas runs under petrol over much of its length).
        EXPECT_GT(near(View->Image_Diagram->Image(), QColor::fromHsv(0, 255, 255)), 200) << "the RPM trace";
        EXPECT_GT(near(View->Image_Diagram->Image(), QColor::fromHsv(40, 255, 255)), 80) << "the gas trace";
        if (!keep.isEmpty())
            image.save(QDir(keep).filePath(QStringLiteral("osc_live_%1.png").arg(size.width())));
    }
    // Pressing Start again ends the live view before the recordings are opened.
    Press(View->Start);
    Next_File = Recording(QStringLiteral("a.osc"), 300);
    Press(View->File_Button[0]);
    Next_File = Recording(QStringLiteral("b.osc"), 300);
    Press(View->File_Button[1]);
    // The second recording has the same values as the first, so it is moved to position 40 to keep
    // the two curves apart.
    View->File_Bar[1]->Set_Value(40);
    if (!keep.isEmpty())
        Window.Render().save(QDir(keep).filePath(QStringLiteral("osc_two_files.png")));
}

TEST(OSC_3D_Window_Keys, WrittenWhileOpenDeletedWhenClosed)
{
    Key_File file(Key_File_Variant::Sorvik);
    // A foreign key, which the parser turns into upper case. It must survive both the writing and
    // the deleting.
    file.Key_File_Parse("Other_Key = 1\r\n");
    OSC_3D_Save_Window(file, true, QRect(10, 20, 700, 500));
    EXPECT_EQ(file.Key_File_Keys,
        (QList<QByteArray> { "OTHER_KEY", "Form_3D_OSC_Flag", "Form_3D_OSC_Left", "Form_3D_OSC_Top",
            "Form_3D_OSC_Width", "Form_3D_OSC_Height" }));
    // The first value belongs to the foreign key and is skipped. The numbers follow the order
    // left, top, width, height.
    EXPECT_EQ(file.Key_File_Values.mid(1), (QList<QByteArray> { "True", "10", "20", "700", "500" }));
    const OSC_3D_Saved_Place saved = OSC_3D_Load_Window(file);
    EXPECT_TRUE(saved.Open);
    EXPECT_EQ(saved.Bounds[3], 500);
    // Closed means no keys at all, not a flag set to False; loading takes a missing flag as not
    // open.
    OSC_3D_Save_Window(file, false, {});
    EXPECT_EQ(file.Key_File_Keys, QList<QByteArray> { "OTHER_KEY" });
    EXPECT_FALSE(OSC_3D_Load_Window(file).Open);
}

TEST(OSC_3D_Window_Keys, ReopenPlaceFallsBackOverTheMainWindow)
{
    const QRect main(100, 50, 800, 600);
    const QList<QRect> screens { QRect(0, 0, 1366, 768) };
    const QSize smallest(400, 300);
    struct Case {
        std::array<std::optional<int>, 4> Bounds;
        QRect Place;
    };
    // With nothing saved, the place is the main window's, 22 lower and 20 less in height: 50
    // becomes 72 and 600 becomes 580. A single missing width is taken from the main window, 800,
    // and a height of 100 is raised to the smallest, 300. A place on no screen is dropped as a
    // whole.
    for (const Case& c : {
             Case { { 10, 20, 700, 500 }, QRect(10, 20, 700, 500) },
             Case { { std::nullopt, std::nullopt, std::nullopt, std::nullopt }, QRect(100, 72, 800, 580) },
             Case { { 10, 20, std::nullopt, 100 }, QRect(10, 20, 800, 300) },
             Case { { 5000, 4000, 700, 500 }, QRect(100, 72, 800, 580) }, // on no screen
         }) {
        OSC_3D_Saved_Place saved;
        saved.Open = true;
        saved.Bounds = c.Bounds;
        EXPECT_EQ(OSC_3D_Reopen_Place(saved, main, screens, smallest), c.Place);
    }
}

TEST_F(OSC_Window_Fixture, KeyFAndTheMaximiseButtonSwitchBetweenTheWorkAreaAndThePlaceOverTheMainWindow)
{
    // Main is the main window's place and Free the area a maximised window may cover.
    Services.Main = QRect(100, 50, 800, 600);
    Services.Free = QRect(205, 0, 1161, 728);
    // A third place, different from both, so that a return to it would be noticed.
    Window.Placement().Set_Geometry(QRect(300, 200, 500, 400));
    Title_Button_3D& button = Window.Maximise_Button();
    EXPECT_FALSE(button.Shows_Restore());
    EXPECT_FALSE(View->Key_Down(Qt::Key_G)) << "other keys pass on";
    EXPECT_TRUE(View->Key_Down(Qt::Key_F));
    EXPECT_TRUE(View->Maximised());
    EXPECT_EQ(Window.Placement().Geometry(), QRect(205, 0, 1161, 728));
    EXPECT_TRUE(button.Shows_Restore());
    // The button must do the same as the key, starting from the state the key left behind.
    emit button.Circle()->Mouse_Down(Qt::LeftButton, {});
    EXPECT_FALSE(View->Maximised());
    EXPECT_EQ(Window.Placement().Geometry(), QRect(100, 72, 800, 580)) << "over the main window, not the old place";
    EXPECT_FALSE(button.Shows_Restore());

    // Made smaller than the work area by hand, the maximised window takes the maximise look again.
    View->Toggle_Maximised();
    Window.Placement().Set_Geometry(QRect(205, 0, 900, 600));
    // The view notices the changed size through events, so these have to run before Maximised is
    // asked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(View->Maximised());
    EXPECT_FALSE(button.Shows_Restore());
    // The button follows the right edge.
    EXPECT_EQ(button.Circle()->x(), 900 - 55 - Window.HUD_Margins().left());
}

TEST_F(OSC_Window_Fixture, TheWindowIsHeldAtFourHundredByThreeHundred)
{
    // Width and height are held separately: 399 x 700 becomes 400 x 700 and keeps its height. The
    // top left corner must not move.
    for (auto [asked, held] : { std::pair { QSize(200, 100), QSize(400, 300) }, { QSize(399, 700), QSize(400, 700) },
             { QSize(700, 299), QSize(700, 300) }, { QSize(400, 300), QSize(400, 300) } }) {
        Window.Placement().Set_Geometry(QRect(QPoint(40, 30), asked));
        // Several rounds, because handling one event can post another, and the size is judged once
        // they have settled.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(Window.Placement().Geometry(), QRect(QPoint(40, 30), held)) << asked.width() << "x" << asked.height();
    }
}

TEST_F(OSC_Window_Fixture, PressedStartAndRecordAreFramedInThePressedButtonColour)
{
    // Red is given to this one key and grey to other items, so a red frame proves which colour was
    // asked for.
    Services.Item_Colours.insert(QStringLiteral("Color_3D_Pressed_Button"), QColor(Qt::red));
    Services.Other_Item_Colour = QColor(Qt::gray);
    EXPECT_FALSE(View->Start_Frame->isVisible());
    EXPECT_FALSE(View->Record_Frame->isVisible());
    Press(View->Record); // cancelled: no frame
    EXPECT_FALSE(View->Record_Frame->isVisible());
    Next_File = Dir.filePath(QStringLiteral("rec.osc"));
    Press(View->Record);
    EXPECT_TRUE(View->Record_Frame->isVisible());
    EXPECT_EQ(View->Record_Frame->Stroke(), QColor(Qt::red));
    EXPECT_EQ(View->Record_Frame->Stroke_Thickness(), 2);
    Press(View->Start);
    EXPECT_TRUE(View->Start_Frame->isVisible());
    EXPECT_EQ(View->Start_Frame->Stroke(), QColor(Qt::red));
    // The frame lies round its button.
    EXPECT_TRUE(View->Start_Frame->mapRectToScene(View->Start_Frame->boundingRect())
                    .contains(View->Start->mapRectToScene(View->Start->boundingRect())));
    // The two frames are independent: stopping the live view removes the one round Start, while
    // Record stays down and framed.
    Press(View->Start);
    EXPECT_FALSE(View->Start_Frame->isVisible());
    EXPECT_TRUE(View->Record_Frame->isVisible());
    Press(View->Record);
    EXPECT_FALSE(View->Record_Frame->isVisible());
}

TEST_F(OSC_Window_Fixture, EveryActivationAppliesTheLanguageButKeepsTheFileNames)
{
    const QString first = Recording(QStringLiteral("first.osc"), 150);
    Next_File = first;
    Press(View->File_Button[0]);
    Next_File = Dir.filePath(QStringLiteral("rec.osc"));
    Press(View->Record);
    // The pattern puts a key in angle brackets, so the text on an item shows both which key it
    // used and that it was set again after the change.
    Services.Text_Pattern = QStringLiteral("<%1>");
    QEvent activate(QEvent::WindowActivate);
    // sendEvent delivers at once, so the texts can be checked on the next line. No real window
    // activation is needed.
    QCoreApplication::sendEvent(&Window, &activate);
    EXPECT_EQ(Window.HUD().Title(), "<Oscilloscope>");
    EXPECT_EQ(View->Auto_Scale->Text(), "<Button_3D_OSC_Auto_Scale>");
    EXPECT_EQ(View->Check[0]->Text(), "<GroupBox_OSC_RPM>");
    // This text is made of two keys joined by a comma.
    EXPECT_EQ(View->Check[OSC_3D_Lambda]->Text(), "<CheckBox_OSC_Liambda>, <Dim_Volt_Short>");
    EXPECT_EQ(View->Both->Text(), "<CheckBox_OSC_File_Both>");
    EXPECT_EQ(View->Groups[2]->Text(), "<GroupBox_OSC_Temperature>");
    EXPECT_EQ(View->Clear_Button->Text(), "<Clear>");
    EXPECT_EQ(Window.Find_As<Vector_Label>(QStringLiteral("Label_3D_OSC_Grid_Opacity"))->Text(),
        "<Label_3D_OSC_Grid_Opacity>");
    // A button that shows a file's name keeps it. The second row has no recording and takes the
    // translated text.
    EXPECT_EQ(View->File_Button[0]->Text(), "first.osc");
    EXPECT_EQ(View->File_Button[1]->Text(), "<Button_OSC_FromFile>");
    EXPECT_EQ(View->Record->Text(), "rec.osc");
    EXPECT_EQ(View->Start->Text(), "<Start>");
    // The open recording had locked Start; clearing makes the live view available again.
    View->Clear();
    Press(View->Start);
    QCoreApplication::sendEvent(&Window, &activate);
    // While sampling runs the button offers Stop, and a change of language must not turn it back
    // to Start.
    EXPECT_EQ(View->Start->Text(), "<Stop>");
    Press(View->Start);
    // Releasing Record ends the choice of file, so the next activation gives it the translated
    // text again.
    Press(View->Record);
    QCoreApplication::sendEvent(&Window, &activate);
    EXPECT_EQ(View->Record->Text(), "<Button_OSC_Record>");
}

TEST_F(OSC_Window_Fixture, TheReducedModelSwitchesOffGasTemperatureAndThePressures)
{
    // All boxes are ticked first, so an unticked one afterwards was switched off by the model.
    for (int c = 0; c < OSC_3D_Channels; ++c)
        View->Check[size_t(c)]->Set_Checked(true);
    View->Apply_KR_Model(true);
    // Gone are channel 4, the gas temperature, and channels 5 and 7, the two pressures.
    const std::array<bool, OSC_3D_Channels> missing { false, false, false, false, true, true, false, true };
    for (int c = 0; c < OSC_3D_Channels; ++c) {
        const bool gone = missing[size_t(c)];
        EXPECT_EQ(View->Check[size_t(c)]->isEnabled(), !gone) << c;
        EXPECT_EQ(View->Value[size_t(c)]->isEnabled(), !gone) << c;
        EXPECT_EQ(View->Check[size_t(c)]->Is_Checked(), !gone) << c;
        // The tick, the stored setting and the Shown flag must all change together, or a missing
        // channel would still be drawn or come back later.
        EXPECT_EQ(OSC_3D_View_Setting(*Shared, c), !gone) << c;
        EXPECT_EQ(View->Traces.Channels[size_t(c)].Shown[0], !gone) << c;
    }
    EXPECT_FALSE(View->Groups[1]->isEnabled()) << "the pressure group";
    EXPECT_TRUE(View->Groups[0]->isEnabled());
    // Another controller gives the boxes back; the fitter ticks them again.
    View->Apply_KR_Model(false);
    EXPECT_TRUE(View->Groups[1]->isEnabled());
    for (int c = 0; c < OSC_3D_Channels; ++c)
        EXPECT_TRUE(View->Check[size_t(c)]->isEnabled()) << c;
    // Enabling does not restore the ticks that the reduced model removed.
    EXPECT_FALSE(View->Check[4]->Is_Checked());
}

// The value boxes show the sample under the cursor. Right of the traces' end no sample was taken yet: there they
// show the newest one, the live value, rather than a 0; before the first sample they show nothing.
TEST_F(OSC_Window_Fixture, TheValueBoxesShowTheNewestSampleWhereTheCursorLiesBeyondTheTraces)
{
    const auto gas = [this] { return View->Value[size_t(OSC_3D_Channel_Id::Gas)]->Text(); };
    // The last pixel column, far beyond the ten samples that follow, with 100 samples across the
    // width.
    const qreal right = View->Image_Diagram->Width() - 1;
    Press(View->Start);
    View->Move_Cursor(right);
    EXPECT_EQ(gas(), QString()) << "no sample yet";
    // Gas times 300 to 309, so the newest sample reads 309.
    for (int i = 0; i < 10; ++i)
        View->Live_Reply(Live(i));
    // Gas time 309 in 1/100 ms: "3.09".
    EXPECT_EQ(gas(), OSC_3D_Value_Text(int(OSC_3D_Channel_Id::Gas), 309));
    EXPECT_EQ(gas().size(), 4);
    // The cursor has not moved; the box must follow the new reply by itself.
    View->Live_Reply(Live(10));
    EXPECT_EQ(gas(), OSC_3D_Value_Text(int(OSC_3D_Channel_Id::Gas), 310)) << "the newest follows the replies";
    View->Move_Cursor(0);
    EXPECT_EQ(gas(), OSC_3D_Value_Text(int(OSC_3D_Channel_Id::Gas), 300)) << "the oldest under the cursor";
    // Within the traces the cursor's sample: sample 5 of 100 per trace lies at 5 % of the width.
    View->Move_Cursor((5 + 0.5) * View->Image_Diagram->Width() / View->Traces.Options.Samples_Per_Trace);
    EXPECT_EQ(gas(), OSC_3D_Value_Text(int(OSC_3D_Channel_Id::Gas), 305));
}

// The scale texts beside the diagram never run into each other: between two grid lines there is always a row
// free of text, for every grid step (the strips are drawn in layout units, which the window's size scales as a
// whole); the top line's units stand one over and one under it.
TEST_F(OSC_Window_Fixture, TheScaleTextsLeaveRoomBetweenTheGridLines)
{
    {
        const int width = Window.width();
        for (const int step : { 5, 10, 20 }) {
            View->Set_OSC_3D_Grid_Step(step);
            // The left and right strips carry different quantities, so both are checked at each
            // step.
            for (const Vector_Image* strip : { View->Image_Dim_Left, View->Image_Dim_Right }) {
                const QImage image = strip->Image();
                ASSERT_FALSE(image.isNull());
                const int mid = image.width() / 2;
                // The strip is taller than the diagram and ends level with it; the difference is
                // the room above the top line.
                const double top = image.height() - View->Traces.Height;
                ASSERT_GT(top, 0) << "room above the top line for a unit";
                // Rows with text: ink away from the tick lines and the middle line.
                std::vector<bool> ink(size_t(image.height()), false);
                // A row counts as text when one pixel has an alpha above 40, so faint edges are
                // ignored. The middle line is left out by its column; the tick lines are avoided
                // by the row ranges below.
                for (int y = 0; y < image.height(); ++y)
                    for (int x = 0; x < image.width(); ++x)
                        if (std::abs(x - mid) > 1 && qAlpha(image.pixel(x, y)) > 40)
                            ink[size_t(y)] = true;
                const auto line_y = [&](int k) { return top + 0.5 + k * View->Traces.Height / step; };
                bool above_top = false;
                // Stops short of the top line, so the line itself cannot pass for the unit text.
                for (int y = 0; y < int(line_y(0)) - 1; ++y)
                    above_top = above_top || ink[size_t(y)];
                EXPECT_TRUE(above_top) << width << " step " << step << ": the upper unit over the top line";
                // The search starts two rows below one line and ends before the row above the
                // next, so neither line counts as ink. One empty row is enough to show that the
                // two texts do not touch.
                for (int k = 0; k < step; ++k) {
                    bool free_row = false;
                    for (int y = int(line_y(k)) + 2; y < int(line_y(k + 1)) - 1; ++y)
                        free_row = free_row || !ink[size_t(y)];
                    EXPECT_TRUE(free_row) << width << " step " << step << " division " << k;
                }
            }
        }
    }
}
