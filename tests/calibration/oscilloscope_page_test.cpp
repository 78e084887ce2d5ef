/*
 * Drives the oscilloscope page through its buttons, sliders and check boxes, then checks the
 * traces, the value boxes, the recording files and the stored settings. Samples are known by
 * number: Feed hands a range of them to the page as live data, while Recording encodes such a
 * range directly, so a file the page wrote can be compared with bytes it did not produce. Paths
 * and answers for the page's questions are set before the click that needs them, and its messages
 * collect in Reports. Recording is armed first and the live view started afterwards, because
 * Record is disabled while the view runs.
 */
#include "calibration/forms/oscilloscope_page.h"
#include "calibration/osc_settings.h"
#include "config/key_file.h"
#include "config/settings.h"
#include "oscilloscope_page_fixture.h"
#include "test_support.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace
{

using Oscilloscope_Page_Test = Oscilloscope_Page_Fixture;

// A file that cannot be opened gives a marker text, so a missing recording cannot pass for an
// empty one in a comparison.
QByteArray Read_All(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The range is half open: Recording(0, 3) holds samples 0, 1 and 2. The encoded samples simply
// follow one another, which lets a test describe an appended file as the sum of two recordings.
QByteArray Recording(int from, int to)
{
    QByteArray bytes;
    for (int k = from; k < to; ++k)
        bytes += OSC_Encode_Sample(Oscilloscope_Page_Fixture::Sample(k));
    return bytes;
}

// Key_File_Find leaves the entry it found in the file object, and the value is then read from
// there; hence the non-const reference. The marker keeps an absent key apart from one with an
// empty value.
QByteArray Value_Of(Key_File& file, const QByteArray& key)
{
    return file.Key_File_Find(key) ? file.Key_File_Value : QByteArray("<none>");
}

} // namespace

TEST_F(Oscilloscope_Page_Test, LiveViewDrawsTracesAndValues)
{
    Feed(0, 3);
    EXPECT_EQ(Page.Traces().Count, -1); // nothing before Start
    Page.Button_OSC_StartStop->click();
    EXPECT_FALSE(Page.Button_OSC_Record->isEnabled());
    Feed(0, 5);
    EXPECT_EQ(Page.Traces().Count, 4);
    // The boxes show the newest live sample: after samples 0 to 4 that is number 4, with a speed
    // of 2000 + 4.
    EXPECT_EQ(Box("Edit_OSC_RPM"), QStringLiteral("2004"));
    EXPECT_EQ(Box("Edit_OSC_Gas"), QStringLiteral("3.21"));
    EXPECT_EQ(Box("Edit_OSC_TempVap"), QStringLiteral("85.5"));
    EXPECT_EQ(Box("Edit_OSC_TempGas"), QStringLiteral("-12.0"));
    EXPECT_EQ(Box("Edit_OSC_Liambda"), QStringLiteral("0.45"));

    // The speed trace lies where its rows say, in its colour.
    const OSC_Traces& t = Page.Traces();
    const QImage& image = Page.OSC_Image();
    // X and Rows count from the corner of the plot area, so its left and top offsets are added to
    // get a pixel of the whole image.
    const QPoint at(OSC_Trace_Left + t.X[1], OSC_Trace_Top + t.Set[0].Rows[OSC_RPM][1]);
    EXPECT_EQ(image.pixelColor(at).rgb(), RPM_Colour.rgb());

    Page.Button_OSC_StartStop->click();
    EXPECT_TRUE(Page.Button_OSC_Record->isEnabled());
}

TEST_F(Oscilloscope_Page_Test, RecordWritesBlocksAndTheRestAtStop)
{
    Save_Path = File("run.osc");
    Page.Button_OSC_Record->click();
    ASSERT_TRUE(Page.Button_OSC_Record->isChecked());
    // The box shows the name without its extension, whereas the setting keeps "run.osc" without
    // its folder.
    EXPECT_EQ(Box("Edit_OSC_FileName_1"), QStringLiteral("run"));
    EXPECT_EQ(Settings->OSC_File_Name, "run.osc");
    // Loading the settings file afresh shows that arming the recording already saved the name to
    // disk, before any sample arrived.
    Key_File stored;
    ASSERT_TRUE(stored.Key_File_Load(Settings->Settings_File_Path()));
    EXPECT_EQ(Value_Of(stored, "OSC_File_Name"), "run.osc");

    Page.Button_OSC_StartStop->click();
    // Of 130 samples the first 100 form a full block and are in the file at once; the other 30
    // wait in the buffer until Stop writes them.
    Feed(0, 130);
    EXPECT_EQ(Read_All(Save_Path), Recording(0, 100));
    Page.Button_OSC_StartStop->click();
    EXPECT_EQ(Read_All(Save_Path), Recording(0, 130));
    EXPECT_TRUE(Reports.isEmpty());
}

TEST_F(Oscilloscope_Page_Test, ExistingRecordingYesNoCancel)
{
    struct Case {
        Oscilloscope_Seams::Answer answer;
        bool armed;
        QByteArray after;
    };
    using A = Oscilloscope_Seams::Answer;
    // Yes starts the file anew, so only samples 5 to 9 remain. No appends them after the old 0 to
    // 2. Cancel leaves Record unarmed, and the samples fed afterwards must not touch the file.
    const Case cases[] = {
        { A::Yes, true, Recording(5, 10) },
        { A::No, true, Recording(0, 3) + Recording(5, 10) },
        { A::Cancel, false, Recording(0, 3) },
    };
    for (const Case& c : cases) {
        // The file is written again in each round because the round before may have changed it,
        // and the question is asked only about a file that exists.
        Write("old.osc", Recording(0, 3));
        Save_Path = File("old.osc");
        Answer = c.answer;
        Page.Button_OSC_Record->click();
        EXPECT_EQ(Asked, QStringLiteral("File Exist. (Yes - create new file, No - save in old file)"));
        EXPECT_EQ(Page.Button_OSC_Record->isChecked(), c.armed);
        Page.Button_OSC_StartStop->click();
        Feed(5, 10);
        Page.Button_OSC_StartStop->click();
        EXPECT_EQ(Read_All(Save_Path), c.after) << int(c.answer);
        // Record stays pressed after Stop. It is released here so that the click in the next round
        // arms it instead of switching it off; after Cancel it is already up, and a click would
        // arm it.
        if (Page.Button_OSC_Record->isChecked())
            Page.Button_OSC_Record->click();
    }
}

TEST_F(Oscilloscope_Page_Test, FullOrFailedFileStopsRecordingWithOneReport)
{
    Save_Path = File("big.osc");
    Page.Button_OSC_Record->click();
    // Reporting a made-up size reaches the limit without writing a huge file. It only matters once
    // a block is due, so 150 samples are fed.
    Page.Writer().File_Size = [](const QIODevice&) { return 2 * OSC_Full_File_Words; };
    Page.Button_OSC_StartStop->click();
    Feed(0, 150);
    EXPECT_EQ(Reports, QStringList { QStringLiteral("Too big oscilloscope file. Record is stoped") });
    EXPECT_FALSE(Page.Button_OSC_Record->isChecked());
    // The block that met the limit must not be written: the file is either absent or empty.
    EXPECT_FALSE(QFile::exists(Save_Path) && QFile(Save_Path).size() > 0);
    // The live view is stopped so that Record can be clicked again for the second half.
    Page.Button_OSC_StartStop->click();

    Reports.clear();
    // On Linux this device exists but refuses writes as if the disk were full, so opening it works
    // and the first block fails. As it exists, the page asks its question, and No opens it for
    // appending.
    Save_Path = QStringLiteral("/dev/full");
    Answer = Oscilloscope_Seams::Answer::No;
    Page.Button_OSC_Record->click();
    // The real size is used again; otherwise this half could stop at the size limit and never
    // reach the failing write.
    Page.Writer().File_Size = [](const QIODevice& f) { return f.size(); };
    Page.Button_OSC_StartStop->click();
    Feed(0, 150);
    ASSERT_EQ(Reports.size(), 1);
    EXPECT_TRUE(Reports[0].contains(QStringLiteral("/dev/full")));
    EXPECT_FALSE(Page.Button_OSC_Record->isChecked());
    EXPECT_EQ(Page.Writer().Buffered(), 0) << "the block that could not be written is given up, once reported";
    // Stop normally writes what is left in the buffer. After the failure nothing may be left, or
    // the same error would be reported a second time.
    Page.Button_OSC_StartStop->click();
    EXPECT_EQ(Reports.size(), 1);
}

TEST_F(Oscilloscope_Page_Test, PlaybackSliderAndValueBoxes)
{
    Write("one.osc", Recording(0, 100));
    Load(1, "one.osc");
    QSlider* slider = Page.File_Sliders[0];
    // The maximum is the number of samples, one past the last index: position 99 shows the last
    // sample and position 100 shows empty boxes.
    EXPECT_EQ(slider->maximum(), 100);
    EXPECT_FALSE(Page.Button_OSC_StartStop->isEnabled());
    EXPECT_EQ(Box("Edit_OSC_RPM"), QStringLiteral("2000"));
    // In playback the boxes show the sample at the slider, not the newest one, and 100 samples
    // from position 0 give a count of 98.
    EXPECT_EQ(Page.Traces().Count, 98);

    // One sample is left from here on: enough for the value boxes, too little for a line, hence
    // the count of -1.
    slider->setValue(99);
    EXPECT_EQ(Box("Edit_OSC_RPM"), QStringLiteral("2099"));
    EXPECT_EQ(Page.Traces().Count, -1);
    slider->setValue(100);
    EXPECT_TRUE(Box("Edit_OSC_RPM").isEmpty());

    // A recording that disappears ends as if it had run out.
    QFile::remove(File("one.osc"));
    // Moving the slider makes the page read the file again, which is how it notices the removal.
    slider->setValue(10);
    EXPECT_EQ(Page.Traces().Count, -1);
    EXPECT_TRUE(Box("Edit_OSC_RPM").isEmpty());

    // A file that cannot be opened is reported and leaves the page as it was.
    Open_Path = File("none.osc");
    Page.Button_OSC_FromFile->click();
    EXPECT_EQ(Reports.size(), 1);
    EXPECT_TRUE(Page.Button_OSC_StartStop->isEnabled());
}

TEST_F(Oscilloscope_Page_Test, OverlayEndsWithTheShorterAndBothSharesTheChoice)
{
    Write("a.osc", Recording(0, 60));
    Write("b.osc", Recording(0, 20));
    Load(1, "a.osc");
    EXPECT_FALSE(Page.CheckBox_OSC_File_Both->isEnabled());
    Load(2, "b.osc");
    EXPECT_TRUE(Page.CheckBox_OSC_File_Both->isEnabled());
    // The shorter recording sets the end: its 20 samples give 18, where the 60 of the other would
    // give 58.
    EXPECT_EQ(Page.Traces().Count, 18); // recording 2 is selected: its first sample is in the boxes

    // Without "both" the choice is the selected recording's; set 1's is the saved one.
    QCheckBox* rpm = Page.Channel_Boxes[OSC_RPM];
    // Recording 2 is selected and "both" is off, so this changes only its own choice. The settings
    // follow set 1 and keep the speed trace on.
    rpm->setChecked(false);
    EXPECT_TRUE(Settings->OSC_View_RPM);
    Page.Select_Slot(1);
    EXPECT_TRUE(rpm->isChecked());
    Page.Select_Slot(2);
    EXPECT_FALSE(rpm->isChecked());

    // From here a tick applies to both sets. The speed trace, switched off for recording 2 above,
    // therefore goes off in set 1 and in the settings too, although only the gas temperature is
    // ticked.
    Page.CheckBox_OSC_File_Both->setChecked(true);
    Page.Channel_Boxes[OSC_Temp_Gas]->setChecked(true);
    EXPECT_TRUE(Settings->OSC_View_DegGas);
    EXPECT_FALSE(Settings->OSC_View_DegVap);
    EXPECT_FALSE(Settings->OSC_View_RPM); // both copied the whole choice
    Page.Select_Slot(1);
    EXPECT_TRUE(Page.Channel_Boxes[OSC_Temp_Gas]->isChecked());
}

TEST_F(Oscilloscope_Page_Test, ScalesAndGridGoToTheSettings)
{
    // Speed and mls are stored as entered. Degrees are stored in tenths, 120.0 as 1200, and bar in
    // hundredths, 1.5 as 150.
    Page.UpDown_OSC_Scale_RPM->setValue(6000);
    Page.UpDown_OSC_Scale_Degree->setValue(120.0);
    Page.UpDown_OSC_Scale_Bar->setValue(1.5);
    Page.UpDown_OSC_Scale_mls->setValue(16);
    Page.TrackBar_OSC_Step_Grid->setValue(1);
    Page.CheckBox_OSC_View_Grid->setChecked(false);
    EXPECT_EQ(Settings->OSC_Max_RPM, 6000);
    EXPECT_EQ(Settings->OSC_Max_Deg, 1200);
    EXPECT_EQ(Settings->OSC_Max_Bar, 150);
    EXPECT_EQ(Settings->OSC_Max_mls, 16);
    EXPECT_EQ(Settings->OSC_Step_Grid, 1);
    EXPECT_FALSE(Settings->OSC_View_Grid);
    EXPECT_EQ(Page.Traces().Grid.Capacity, 10);
    EXPECT_EQ(Page.Edit_OSC_One_Pixel->text(), QStringLiteral("1 sample")) << "nothing live measured";
}

TEST(OSC_Settings, FourteenKeysRoundTrip)
{
    QTemporaryDir dir;
    // Supplies the comment texts by key name, which makes the comment of OSC_Max_RPM predictable
    // further down.
    Keys_As_Texts texts;
    Settings_Environment env;
    env.Program_Folder = dir.path();
    Settings_Class s(env, &texts);
    s.Settings_Create();
    OSC_Settings v;
    // The order is mls, RPM, Deg, Bar. Four different numbers make a swap of two fields visible.
    v.Scales = { 7, 4500, 1230, 99 };
    v.View = { true, false, true, true, false, false, true, false };
    v.View_Grid = false;
    v.Step_Grid = 6;
    // Storing only copies the values into the settings object; the keys reach the file through the
    // save call made between Begin_Write and End_Write.
    OSC_Store_Settings(s, v);
    s.Settings_Begin_Write();
    OSC_Save_Settings(s);
    ASSERT_TRUE(s.Settings_End_Write());

    Key_File file;
    ASSERT_TRUE(file.Key_File_Load(s.Settings_File_Path()));
    const QList<QByteArray> keys { "OSC_Max_mls", "OSC_Max_RPM", "OSC_Max_Deg", "OSC_Max_Bar", "OSC_View_RPM",
        "OSC_View_Gas", "OSC_View_Petrol", "OSC_View_DegVap", "OSC_View_DegGas", "OSC_View_PressDiff",
        "OSC_View_PressColl", "OSC_View_Liamb", "OSC_View_Grid", "OSC_Step_Grid" };
    // The names are compared in upper case but in file order. OSC_File_Name would pass this filter
    // as well, so the exact match also shows that saving these settings does not write it.
    QList<QByteArray> written;
    for (const QByteArray& key : file.Key_File_Keys)
        if (key.toUpper().startsWith("OSC_"))
            written << key.toUpper();
    QList<QByteArray> expected;
    for (const QByteArray& key : keys)
        expected << key.toUpper();
    EXPECT_EQ(written, expected);
    EXPECT_EQ(Value_Of(file, "OSC_View_DegVap"), "True");
    EXPECT_EQ(Value_Of(file, "OSC_Max_Deg"), "1230");
    // The find is needed for its side effect: it makes OSC_Max_RPM the current entry, whose
    // comment is read next.
    file.Key_File_Find("OSC_Max_RPM");
    EXPECT_EQ(file.Key_File_Comment, "OSC_Max_RPM_Rem");

    // A second settings object reads the values from disk, so nothing held in the first one can
    // hide a key that was not written.
    Settings_Class again(env, &texts);
    again.Settings_Create();
    const OSC_Settings back = OSC_Settings_Of(again);
    EXPECT_EQ(back.View, v.View);
    EXPECT_EQ(back.View_Grid, false);
    EXPECT_EQ(back.Step_Grid, 6);
    EXPECT_EQ(back.Scales.Max_mls, 7);
    EXPECT_EQ(back.Scales.Max_RPM, 4500);
    EXPECT_EQ(back.Scales.Max_Deg, 1230);
    EXPECT_EQ(back.Scales.Max_Bar, 99);
}

TEST_F(Oscilloscope_Page_Test, StoppedLiveTracesStayWhenAChannelIsTicked)
{
    Page.Button_OSC_StartStop->click();
    Feed(0, 5);
    Page.Button_OSC_StartStop->click();
    ASSERT_EQ(Pixel_Of_Sample(1), RPM_Colour.rgb());
    // Ticking any channel redraws the stopped view: the speed trace is still there, the new channel joins it.
    Page.findChild<QCheckBox*>("CheckBox_OSC_Gas")->click();
    // The count is still 4: the redraw uses the samples kept from the live run, although the view
    // is stopped.
    EXPECT_EQ(Page.Traces().Count, 4);
    EXPECT_EQ(Pixel_Of_Sample(1), RPM_Colour.rgb());
    Page.findChild<QCheckBox*>("CheckBox_OSC_Gas")->click();
    EXPECT_EQ(Pixel_Of_Sample(1), RPM_Colour.rgb());
}

TEST_F(Oscilloscope_Page_Test, TheTimeDivisionFollowsTheRealSampleSpacing)
{
    // Grid position 4: ten samples a division.
    ASSERT_EQ(Settings->OSC_Step_Grid, 4);
    EXPECT_EQ(Box("Edit_OSC_One_Pixel"), QStringLiteral("10 samples")) << "nothing measured yet";
    Page.Button_OSC_StartStop->click();
    // Samples 62 ms apart at ten to a division give 0.62 s.
    Feed(0, 20, 62);
    EXPECT_EQ(Box("Edit_OSC_One_Pixel"), QStringLiteral("0.62 s"));
    // A pause of the link does not count as spacing.
    Now += 5000;
    // Five samples 100 ms apart give 1.00 s exactly, so neither the pause of five seconds nor the
    // earlier spacing of 62 ms is averaged in.
    Feed(20, 25, 100);
    EXPECT_EQ(Box("Edit_OSC_One_Pixel"), QStringLiteral("1.00 s"));
    // The measured 100 ms are kept and the text is worked out again without new samples: 100 times
    // 100 ms is 10.0 s.
    Page.TrackBar_OSC_Step_Grid->setValue(7); // a hundred samples a division
    EXPECT_EQ(Box("Edit_OSC_One_Pixel"), QStringLiteral("10.0 s"));
    Page.Button_OSC_StartStop->click();

    // A recording keeps no times: its divisions are counted in samples.
    Write("rec.osc", Recording(0, 300));
    Load(1, "rec.osc");
    EXPECT_EQ(Box("Edit_OSC_One_Pixel"), QStringLiteral("100 samples"));
}

TEST_F(Oscilloscope_Page_Test, RecordLabelShowsAsLongAsTheRecordingRuns)
{
    Save_Path = File("run.osc");
    Page.Button_OSC_Record->click();
    Page.Button_OSC_StartStop->click();
    QLabel* label = Page.findChild<QLabel*>("Label_OSC_Record");
    EXPECT_TRUE(label->isVisibleTo(&Page));
    EXPECT_EQ(label->palette().color(QPalette::Window), QColor(Qt::red));
    // A short interval ends the flash quickly. It is set before the samples arrive, since the
    // written block starts the flash.
    Page.Timer_OSC_Record->setInterval(1);
    Feed(0, 100); // one block written: the label flashes lime
    EXPECT_EQ(label->palette().color(QPalette::Window), QColor(Qt::green));
    // The return to red comes from a timer, so the test has to wait for it.
    EXPECT_TRUE(test_support::Wait_Until([&] { return label->palette().color(QPalette::Window) == QColor(Qt::red); }));
    EXPECT_TRUE(label->isVisibleTo(&Page)) << "recording goes on";
    Page.Button_OSC_StartStop->click();
    EXPECT_FALSE(label->isVisibleTo(&Page));
}

TEST_F(Oscilloscope_Page_Test, GridAndScalesChangedWhileThePageIsHiddenShowWhenItIsShownAgain)
{
    const QImage grid_on = Page.OSC_Image();
    Page.CheckBox_OSC_View_Grid->setChecked(false);
    const QImage grid_off = Page.OSC_Image();
    // Both reference changes must alter the image, or the comparisons after hiding would prove
    // nothing.
    ASSERT_NE(grid_on, grid_off);
    Page.UpDown_OSC_Scale_RPM->setValue(6000);
    const QImage rescaled = Page.OSC_Image();
    ASSERT_NE(rescaled, grid_off) << "the speed scale's numbers change";
    // Back to the first scale, so that setting 6000 on the hidden page is a real change and not a
    // repeat.
    Page.UpDown_OSC_Scale_RPM->setValue(8000);

    // The same changes made while another page is in front.
    Page.hide();
    Page.UpDown_OSC_Scale_RPM->setValue(6000);
    // On and off again while hidden ends in the state of the reference image; only the final state
    // may show.
    Page.CheckBox_OSC_View_Grid->setChecked(true);
    Page.CheckBox_OSC_View_Grid->setChecked(false);
    Page.show();
    EXPECT_EQ(Page.OSC_Image(), rescaled);
    Page.hide();
    Page.CheckBox_OSC_View_Grid->setChecked(true);
    Page.show();
    EXPECT_NE(Page.OSC_Image(), rescaled);
    Page.CheckBox_OSC_View_Grid->setChecked(false);
    EXPECT_EQ(Page.OSC_Image(), rescaled);
}

// The box of the recording that is selected is lime, the other white, also when the recording was opened while the
// live view ran; a cleared page shows both white.
TEST_F(Oscilloscope_Page_Test, TheSelectedRecordingsFileBoxIsLime)
{
    // Recordings are numbered from 1 in Load and Select_Slot, but their boxes from 0: base(0)
    // belongs to recording 1.
    const auto base = [this](int s) { return Page.File_Name_Boxes[size_t(s)]->palette().color(QPalette::Base); };
    const QColor lime(0x00, 0xFF, 0x00);
    Write("a.osc", Recording(0, 60));
    Write("b.osc", Recording(0, 20));
    Page.Button_OSC_StartStop->click();
    ASSERT_TRUE(Page.Button_OSC_StartStop->isChecked()) << "the live view runs";
    Load(1, "a.osc");
    EXPECT_EQ(base(0), lime);
    EXPECT_EQ(base(1), QColor(Qt::white));
    Load(2, "b.osc");
    EXPECT_EQ(base(0), QColor(Qt::white));
    EXPECT_EQ(base(1), lime);
    Page.Select_Slot(1);
    EXPECT_EQ(base(0), lime);
    EXPECT_EQ(base(1), QColor(Qt::white));
}

// The time-per-division box holds its whole text also when a larger configured font reaches the page after the
// text was set ("10 samples" at 14 points was cut to "amples").
TEST_F(Oscilloscope_Page_Test, TheTimeDivisionBoxWidensForALargerFont)
{
    auto* box = Page.findChild<QLineEdit*>(QStringLiteral("Edit_OSC_One_Pixel"));
    ASSERT_TRUE(box);
    ASSERT_EQ(box->text(), QStringLiteral("10 samples"));
    for (const int points : { 10, 14, 18 }) {
        QFont font = Page.font();
        font.setPointSize(points);
        Page.setFont(font);
        // Lets pending font and layout events run before the width is measured.
        QCoreApplication::processEvents();
        // The text as measured in the new font must fit with eight pixels of the box to spare.
        EXPECT_GE(box->width() - 8, box->fontMetrics().horizontalAdvance(box->text())) << points;
    }
}
