#include "quiet_osc_window_services.h"
#include "zendar/forms/form_clb.h"
#include "zendar/forms/form_osc.h"
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace
{

struct Zendar_OSC_Window : ::testing::Test {
    Zendar_OSC_Window()
    {
        Oscilloscope_Seams seams;
        seams.Ask_Save_Path = [this](const QString&, const QString&) { return Path; };
        seams.Ask_Exists = [](const QString&) { return Oscilloscope_Seams::Answer::Yes; };
        seams.Report = [this](const QString& text) { Reports.push_back(text); };
        auto services = std::make_unique<Quiet_OSC_Window_Services>();
        // Taken before the move below, which leaves the local unique_ptr empty.
        Program = services.get();
        Program->Grid = true;
        Window.Attach(nullptr, std::move(seams), std::move(services));
        Window.show();
    }
    // A file that cannot be opened reads as empty, so a size check sees 0.
    QByteArray File() const
    {
        QFile f(Path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Eight signed 16-bit words make a sample, low byte first: sample 99, word 4 starts at 16 * 99
    // + 2 * 4 = 1592, and the bytes 00 80 there give -32768. The caller must keep the index inside
    // the file.
    static int Word(const QByteArray& bytes, int sample, int word)
    {
        const int at = 16 * sample + 2 * word;
        return int16_t(uint16_t(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8));
    }
    // Declaration order matters: Path is built from Folder, and Window is destroyed before the
    // Path and Reports that its callbacks reach through this.
    QTemporaryDir Folder;
    QString Path = Folder.filePath(QStringLiteral("drive.osc"));
    std::vector<QString> Reports;
    TForm_OSC Window;
    Quiet_OSC_Window_Services* Program = nullptr;
};

} // namespace

TEST_F(Zendar_OSC_Window, RecordsTheLiveChannelsInFileOrderAndKeepsTheLastSamples)
{
    Live_State live;
    live.Engine_Speed = 70000; // beyond 16 bits: held at the limit
    live.Average_Gas_Time_10 = 250;
    live.Average_Petrol_Time_10 = 310;
    live.Vaporizer_Temperature = 655;
    live.Gas_Temperature = -40000;
    live.Pressure_Difference = 105;
    live.Lambda_Input = 87;
    live.Manifold_Pressure = 42;
    Window.Page->Button_OSC_Record->click();
    ASSERT_TRUE(Window.Page->Button_OSC_Record->isChecked());
    Window.Page->Button_OSC_StartStop->click();
    for (int i = 0; i < 150; ++i)
        Window.OSC_Current_Data(Zendar_OSC_Live_Values(live));
    // One whole block of 100 samples so far; the value boxes show the values as held.
    EXPECT_EQ(File().size(), 100 * 16);
    EXPECT_EQ(Window.Page->Value_Boxes[OSC_RPM]->text(), "32767");
    // Word order of the file: RPM, gas, petrol, vaporizer, gas temperature, difference, lambda, manifold.
    const QByteArray bytes = File();
    // All eight values differ, so two swapped words would show; 70000 and -40000 arrive as the
    // 16-bit limits.
    const int expected[8] = { 32767, 250, 310, 655, -32768, 105, 87, 42 };
    for (int w = 0; w < 8; ++w)
        EXPECT_EQ(Word(bytes, 99, w), expected[w]) << w;
    // Releasing Start writes the 50 collected since.
    Window.Page->Button_OSC_StartStop->click();
    EXPECT_EQ(File().size(), 150 * 16);
    // Started again with Record still down: the next samples go after them, and the end keeps the rest.
    Window.Page->Button_OSC_StartStop->click();
    for (int i = 0; i < 30; ++i)
        Window.OSC_Current_Data(Zendar_OSC_Live_Values(live));
    // These 30 samples do not fill a block of 100, so the exit has to write them: 150 + 30 = 180.
    Window.OSC_Exit();
    EXPECT_EQ(File().size(), 180 * 16);
    EXPECT_TRUE(Reports.empty());
}

TEST_F(Zendar_OSC_Window, ValueBoxesOpenTheirIndicatorAndMiniConfiguration)
{
    const auto right_press = [](QWidget* w) { QTest::mouseClick(w, Qt::RightButton); };
    // The RPM box steps 19, 20, 28 and round again.
    for (int i = 0; i < 4; ++i)
        right_press(Window.Page->Value_Boxes[OSC_RPM]);
    EXPECT_EQ(Program->Groups, (std::vector<int> { 19, 20, 28, 19 }));
    // Without the RPM grid 28 is skipped.
    Program->Grid = false;
    Program->Groups.clear();
    for (int i = 0; i < 3; ++i)
        right_press(Window.Page->Value_Boxes[OSC_RPM]);
    // Clearing Groups empties only the record, not the box's place in its cycle: the last press
    // gave 19, so 20 comes next, then 19 in place of 28.
    EXPECT_EQ(Program->Groups, (std::vector<int> { 20, 19, 20 }));
    Program->Groups.clear();
    for (int c = 1; c < OSC_Channel_Count; ++c)
        right_press(Window.Page->Value_Boxes[size_t(c)]);
    EXPECT_EQ(Program->Groups, (std::vector<int> { 27, 5, 23, 22, 21, 26, 10 }));
    for (int c = 0; c < OSC_Channel_Count; ++c)
        QTest::mouseDClick(Window.Page->Value_Boxes[size_t(c)], Qt::LeftButton);
    EXPECT_EQ(Program->Kinds, (std::vector<int> { 1, 3, 2, 4, 5, 9, 8, 11 }));
}

TEST(Zendar_OSC_Hints, ShownWrappedOnlyWhileTheSettingIsOn)
{
    // One hint has a text; a wrap breaks at every space.
    struct Hint_Texts : Quiet_OSC_Window_Services {
        // Other keys come back as their own text, so an expectation can name the key a control
        // uses.
        QString Text(const QString& key) override { return key == "Button_OSC_StartStop_Hint" ? "Start or stop" : key; }
        QString Wrap_Hint(const QString& text) override
        {
            return QString(text).replace(QLatin1Char(' '), QLatin1Char('\n'));
        }
    };
    TForm_OSC window;
    auto services = std::make_unique<Hint_Texts>();
    // Stays valid after the move, which hands over the pointer and leaves the object where it is.
    bool& show = services->Hints;
    show = true;
    window.Attach(nullptr, {}, std::move(services));
    window.FormActivate();
    // The spaces inside the key prefix are kept, so only the hint's own text goes through the
    // wrap.
    EXPECT_EQ(window.Page->Button_OSC_StartStop->toolTip(), "\"S\" - Start\nor\nstop");
    EXPECT_EQ(window.Page->UpDown_OSC_Scale_mls->toolTip(), "OSC_Max_Mls_Hint");
    EXPECT_EQ(window.Page->Label_OSC_Record->text(), "rec");
    show = false;
    // The changed setting is applied by activating the window again.
    window.FormActivate();
    EXPECT_TRUE(window.Page->Button_OSC_StartStop->toolTip().isEmpty());
    EXPECT_TRUE(window.Page->UpDown_OSC_Scale_mls->toolTip().isEmpty());
}
