// The gas-level sensor group of the Configuration page: thresholds, the switch-panel LEDs and marker, the type
// rule and the full-cylinder volume of the software sensor.
#include "config/cfg_page_rules.h"
#include "config/configuration.h"
#include "config/forms/configuration_page.h"
#include "config/option_lists.h"
#include "config/text_utilities.h"
#include "page_services_fake.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

namespace
{

// Four distinct colours, so one pixel is enough to tell which state an LED was painted in.
const QColor Lit_Green(0, 255, 0);
const QColor Lit_Yellow(255, 255, 0);
const QColor Lit_Red(255, 0, 0);
const QColor Dark(192, 192, 192);

// The live state and the link as the page sees them; what it sends is recorded.
class Level_Services : public Page_Services_Fake
{
public:
    // Items 100 to 103 get the fixed test colours; any other item keeps the default colour of the
    // page services.
    QColor Color_Item(int item) override
    {
        switch (item) {
        case 100:
            return Lit_Green;
        case 101:
            return Lit_Yellow;
        case 102:
            return Lit_Red;
        case 103:
            return Dark;
        default:
            return Configuration_Page_Services::Default_Colour(item);
        }
    }
    void Transmit_Item_Now(int code) override { Sent.push_back(code); }
    // Kept apart from the ordinary sends, so a test can tell which of the two ways a code went
    // out.
    void Transmit_Item_Now_Direct(int code) override { Sent_Direct.push_back(code); }
    int Level_Input() const override { return Input; }
    int Work_State() const override { return State; }
    int Level_Mode() const override { return Mode; }
    void Refresh_Level_Mode() override { ++Mode_Refreshes; }

    int Input = 0;
    // 4 stands for running on gas, where the LEDs follow the input; the petrol test sets 1.
    int State = 4;
    int Mode = 0;
    int Mode_Refreshes = 0;
    std::vector<int> Sent;
    std::vector<int> Sent_Direct;
};

struct Level_Fixture : ::testing::Test {
    Level_Fixture()
    {
        // The defaults go into Cfg before the page is attached and shown, since showing copies
        // them into the controls.
        CFG_Set_Sensor_Defaults(Cfg, Program_Variant::ViretoGAS);
        CFG_Set_Defaults(Cfg, Default_Conditions(Program_Variant::ViretoGAS));
        // A fixed size gives the placement test a known area for the group.
        Page.resize(1000, 650);
        Page.Attach(Cfg, Services);
        Page.Editor().CFG_Show();
        // Forgets codes sent while the page was being filled, so a test sees only what its own
        // steps send.
        Services.Sent.clear();
    }
    // Finds a control by its object name. An ASSERT cannot be used in a function that returns a
    // value, so a missing control is reported by name and null is returned to the caller.
    template <class T = QWidget> T* W(const QString& name)
    {
        auto* w = Page.Control_As<T>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    QString Text(const QString& edit) { return W<QLineEdit>(edit)->text(); }
    QSlider* Bar(int n) { return W<QSlider>(QStringLiteral("TrackBar_CFG_Level%1").arg(n)); }
    CFG_Up_Down* Etalon() { return W<CFG_Up_Down>(QStringLiteral("UpDown_CFG_Level_Etalon")); }
    // The colour an LED shows, read from its ring.
    QColor LED(const QString& name)
    {
        const QImage image = W<QLabel>(name)->pixmap().toImage();
        // Samples the middle column a little below the top quarter: in an image 20 pixels high
        // that is row 6. A label without an image gives an invalid colour, which equals none of
        // the four test colours.
        return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 4 + 1);
    }
    // A thick stripe of the marker's lime at a row of the input image.
    bool Marker_At(int y)
    {
        const QImage image = W<QLabel>(QStringLiteral("Image_CFG_Level_Sensor_Current"))->pixmap().toImage();
        // Looks two pixels in from the right edge, at the given row counted from the top.
        return !image.isNull() && image.pixelColor(image.width() - 2, y) == QColor(0, 255, 0);
    }
    void Set_Thresholds(std::array<int, 5> t)
    {
        // Writes the configuration directly and then redraws, so the bars move without a test
        // having to drag them; t[0] is Level1.
        Cfg.Level1 = t[0], Cfg.Level2 = t[1], Cfg.Level3 = t[2], Cfg.Level4 = t[3], Cfg.Level5 = t[4];
        Page.Editor().CFG_Show_Level_Sensor();
    }
    void Choose_Type(const QString& name)
    {
        auto* combo = W<QComboBox>(QStringLiteral("ComboBox_CFG_Level_Type"));
        combo->setCurrentText(name);
        // Selecting from code does not raise textActivated, which Qt sends for a user's choice, so
        // it is sent by hand to run the type handler.
        emit combo->textActivated(name);
    }
    // The software sensor with the given full-cylinder position of the up-down, as the fitter sets it.
    void Software_At(int position)
    {
        Choose_Type(QStringLiteral("SOFTWARE"));
        // Stops one short and steps up, so the value arrives the way a fitter's click brings it:
        // 500 is set as 499 plus one step.
        Etalon()->Set_Position(position - 1);
        Etalon()->Step(true);
    }

    Configuration_Class Cfg;
    Level_Services Services;
    // Declared after Cfg and Services, so the page is destroyed before the objects it is attached
    // to.
    Configuration_Page Page { Program_Variant::ViretoGAS };
};

} // namespace

TEST_F(Level_Fixture, ThresholdShowsTheInputVoltageAndSendsItsCode)
{
    struct Case {
        int Bar;
        int Position;
        const char* Shown;
    };
    // The bar runs from 0 to 1023 for 0 to 5 volts: 512 * 5 / 1023 is 2.502, shown as 2.50, and
    // 205 gives 1.00.
    const Case cases[] = { { 1, 1023, "5.00" }, { 3, 0, "0.00" }, { 5, 512, "2.50" }, { 2, 205, "1.00" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Bar);
        Services.Sent.clear();
        {
            const QSignalBlocker block(Bar(c.Bar));
            // A slider reports only a real change, so it is first moved, with signals blocked, to
            // a value other than the target. Without this, a bar already at the target would send
            // nothing.
            Bar(c.Bar)->setValue(c.Position == 0 ? 1 : 0);
        }
        Bar(c.Bar)->setValue(c.Position);
        const int members[] = { Cfg.Level1, Cfg.Level2, Cfg.Level3, Cfg.Level4, Cfg.Level5 };
        EXPECT_EQ(members[c.Bar - 1], c.Position);
        EXPECT_EQ(Text(QStringLiteral("Edit_CFG_Level%1").arg(c.Bar)), c.Shown);
        // Each threshold has its own code, 84 for bar 1 up to 88 for bar 5, and one move sends it
        // once.
        EXPECT_EQ(Services.Sent, std::vector<int> { 83 + c.Bar });
    }
}

TEST_F(Level_Fixture, LEDsFollowTheInputAgainstTheThresholds)
{
    // One input with the LEDs expected for it. In the cases below red is lit exactly when no green
    // is.
    struct Case {
        bool Invert;
        int Input;
        std::array<bool, 5> Green; // Green1 .. Green5
        bool Red;
    };
    // Thresholds 100 .. 500; an input equal to a threshold lights its LED only without invert.
    const Case cases[] = {
        { false, 300, { true, true, true, false, false }, false },
        { true, 300, { false, false, false, true, true }, false },
        { false, 50, { false, false, false, false, false }, true },
        { true, 600, { false, false, false, false, false }, true },
        { false, 1023, { true, true, true, true, true }, false },
        { true, 0, { true, true, true, true, true }, false },
    };
    // Without invert a green lights when the input has reached its threshold, so 300 lights the
    // first three. With invert it lights while the input is below, so 300 lights only those for
    // 400 and 500.
    Set_Thresholds({ 100, 200, 300, 400, 500 });
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Invert << " " << c.Input);
        W<QCheckBox>(QStringLiteral("CheckBox_CFG_Level_Invert"))->setChecked(c.Invert);
        Services.Input = c.Input;
        Page.Editor().CFG_Show_Level_LEDs();
        for (int n = 1; n <= 5; ++n)
            EXPECT_EQ(LED(QStringLiteral("Image_CFG_Green%1").arg(n)), c.Green[size_t(n - 1)] ? Lit_Green : Dark) << n;
        EXPECT_EQ(LED(QStringLiteral("Image_CFG_Red")), c.Red ? Lit_Red : Dark);
        // Yellow stays dark throughout, because the fixture's state is gas.
        EXPECT_EQ(LED(QStringLiteral("Image_CFG_Yellow")), Dark);
    }
}

TEST_F(Level_Fixture, LEDsChangeOnlyInGasMode)
{
    Set_Thresholds({ 100, 200, 300, 400, 500 });
    Page.CFG_Set_Level_LEDs({ false, false, false, false, false, false, true }); // petrol: yellow only
    Services.State = 1;
    // This input is above every threshold, so greens would light at once if the state were not
    // respected.
    Services.Input = 1023;
    // Moves the bar from 100 to 101, a real change that runs the handler; off gas the LEDs must
    // stay as they were painted.
    Bar(1)->setValue(101);
    EXPECT_EQ(LED("Image_CFG_Yellow"), Lit_Yellow);
    EXPECT_EQ(LED("Image_CFG_Green1"), Dark);
    // On gas the threshold handler recomputes them.
    Services.State = 4;
    // Another new value is needed, as setting 101 again would raise no signal.
    Bar(1)->setValue(102);
    EXPECT_EQ(LED("Image_CFG_Green1"), Lit_Green);
    EXPECT_EQ(LED("Image_CFG_Yellow"), Dark);
}

TEST_F(Level_Fixture, InvertRecomputesTheLEDsAndSends)
{
    Set_Thresholds({ 100, 200, 300, 400, 500 });
    // The largest input lights all greens without invert and none with it, so toggling the box has
    // to turn the whole row over to red.
    Services.Input = 1023;
    Page.Editor().CFG_Show_Level_LEDs();
    ASSERT_EQ(LED("Image_CFG_Green5"), Lit_Green);
    Services.Sent.clear();
    W<QCheckBox>(QStringLiteral("CheckBox_CFG_Level_Invert"))->setChecked(!Cfg.Level_Invert);
    EXPECT_TRUE(Cfg.Level_Invert);
    EXPECT_EQ(LED("Image_CFG_Green5"), Dark);
    EXPECT_EQ(LED("Image_CFG_Red"), Lit_Red);
    // Exactly one code goes out, the same one that moving bar 1 sends.
    EXPECT_EQ(Services.Sent, std::vector<int> { 84 });
}

TEST_F(Level_Fixture, CaptionLabelsToggleTheirBoxes)
{
    const std::pair<const char*, const char*> pairs[] = { { "Label_CFG_Level_Invert", "CheckBox_CFG_Level_Invert" },
        { "LabelCFG_Level_90", "CheckBox_CFG_Level_90" }, { "Label_CFG_Level_Low", "CheckBox_CFG_Level_Low" } };
    for (const auto& [label, box] : pairs) {
        SCOPED_TRACE(label);
        Services.Sent.clear();
        // The state is read first, so the check holds whichever way the defaults set each box.
        const bool before = W<QCheckBox>(box)->isChecked();
        QTest::mouseClick(W(label), Qt::LeftButton);
        EXPECT_NE(W<QCheckBox>(box)->isChecked(), before);
        // A single code also shows that one click toggles the box once.
        EXPECT_EQ(Services.Sent, std::vector<int> { 84 });
    }
}

TEST_F(Level_Fixture, TheSoftwareTypeAsksForTheLevelModeAgain)
{
    Choose_Type(QStringLiteral("AEB 1050"));
    // Choosing a resistive type loads its preset thresholds into the configuration.
    EXPECT_EQ(Cfg.Level1, 806);
    EXPECT_EQ(Services.Sent, std::vector<int> { 83 });
    // Only the software type needs the level mode, so a resistive one must not ask for it.
    EXPECT_EQ(Services.Mode_Refreshes, 0);
    Services.Sent.clear();
    Choose_Type(QStringLiteral("SOFTWARE"));
    EXPECT_EQ(Services.Sent, std::vector<int> { 83 });
    EXPECT_EQ(Services.Mode_Refreshes, 1);
    // The reference starts at 0 with the new type, so the fitter has to set a full-cylinder
    // volume.
    EXPECT_EQ(Cfg.Level_Reference, 0);
    EXPECT_EQ(Text("Edit_CFG_Level_Etalon"), "0");
    // isHidden is used because the page is not shown in this test: isVisible would be false for
    // every control.
    EXPECT_FALSE(W("Panel_CFG_Gas_Level_Soft")->isHidden());
    EXPECT_TRUE(W("Panel_CFG_Gas_Level_Switch")->isHidden());
    for (const char* name : { "Label_CFG_Level_Sensor_Current", "Edit_CFG_Level0", "Label_CFG_Level_0" })
        EXPECT_TRUE(W(name)->isHidden()) << name;
    // Counts from 0, since the edit for the live input is emptied along with the five thresholds.
    for (int n = 0; n <= 5; ++n)
        EXPECT_TRUE(Text(QStringLiteral("Edit_CFG_Level%1").arg(n)).isEmpty()) << n;
    EXPECT_TRUE(W<QLabel>("Label_CFG_Level_5")->text().isEmpty());
    // Back to a resistive type: the bars, the edits and the scale return.
    Choose_Type(QStringLiteral("HANA"));
    EXPECT_TRUE(Bar(1)->isEnabled());
    EXPECT_EQ(Text("Edit_CFG_Level1"), "1.44");
    // The middle and the end of the scale are back in volts, half of 5 and 5.
    EXPECT_EQ(W<QLabel>("Label_CFG_Level_5")->text(), "2.5");
    EXPECT_EQ(W<QLabel>("Label_CFG_Level_10")->text(), "5.0");
    EXPECT_FALSE(W("Panel_CFG_Gas_Level_Switch")->isHidden());
}

TEST_F(Level_Fixture, TheShownGroupKeepsItsPlaceWhenTheTypeChangesItsSize)
{
    // The page is really shown here, because visibility and the placing of the group are what is
    // tested.
    Page.show();
    Page.CFG_Select_Option(8);
    QWidget* group = W("GroupBox_CFG_Gas_Level_Set");
    ASSERT_TRUE(group->isVisible());
    QWidget* type = W("ComboBox_CFG_Level_Type");
    // Taken in page coordinates, so a shift of the group or of the box inside it would both be
    // noticed.
    const QPoint combo = type->mapTo(&Page, QPoint());
    const QPoint corner = group->pos();
    // Goes to the software type, back and there again, so the group changes its size in both
    // directions.
    for (const char* name : { "SOFTWARE", "HANA", "SOFTWARE" }) {
        Choose_Type(QLatin1String(name));
        EXPECT_EQ(group->pos(), corner) << name;
        EXPECT_EQ(type->mapTo(&Page, QPoint()), combo) << name;
        EXPECT_TRUE(QRect(QPoint(), Page.size()).contains(group->geometry())) << name;
    }
    // Shown again, it is centred as every group is.
    Page.CFG_Select_Option(1);
    // Option 1 is chosen in between, so option 8 is selected afresh instead of being chosen while
    // already shown.
    Page.CFG_Select_Option(8);
    EXPECT_TRUE(group->isVisible());
}

TEST_F(Level_Fixture, ThresholdsOfTheSoftwareSensorAreNotTheFittersToMove)
{
    Choose_Type(QStringLiteral("SOFTWARE"));
    const Configuration_Class before = Cfg;
    Services.Sent.clear();
    EXPECT_FALSE(Bar(2)->isEnabled());
    // Disabling a slider stops the user but not setValue, which still raises its signal. The
    // handler itself therefore has to leave the configuration alone for this type.
    Bar(2)->setValue(before.Level2 + 7);
    EXPECT_EQ(Cfg.Level2, before.Level2);
    EXPECT_TRUE(Text("Edit_CFG_Level2").isEmpty());
    EXPECT_TRUE(Services.Sent.empty());
}

TEST_F(Level_Fixture, FullCylinderVolumeGivesTheSmallestRawCountThatReadsBack)
{
    struct Case {
        int Position;
        int Raw;
        const char* Shown;
    };
    // A position counts tenths, so 500 reads 50. The raw count is the smallest whose product with
    // 0.1864135 reaches the position: 2683 gives 500.1, while 2682 gives 499.96 and would read
    // back as 499.
    const Case cases[] = { { 1, 6, "0.1" }, { 500, 2683, "50" }, { 1200, 6438, "120" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Position);
        Software_At(c.Position);
        EXPECT_EQ(Cfg.Level_Reference, c.Raw);
        EXPECT_EQ(Text("Edit_CFG_Level_Etalon"), c.Shown);
        EXPECT_TRUE(W("Button_CFG_LevelSensor_Set")->isEnabled());
    }
    EXPECT_TRUE(Services.Sent_Direct.empty()) << "the volume goes out with Set";
    // Every position reads back as itself from its raw count, and one count less does not.
    for (int p = 1; p <= 1200; ++p) {
        // Uses the same step as Software_At, without choosing the type again for each of the 1200
        // positions.
        Etalon()->Set_Position(p - 1);
        Etalon()->Step(true);
        ASSERT_EQ(Trunc_To_Int(Cfg.Level_Reference * 0.1864135), p);
        // The count below must fall short, which proves that the stored one is the smallest and
        // not merely one that fits.
        ASSERT_LT(Trunc_To_Int((Cfg.Level_Reference - 1) * 0.1864135), p);
    }
    // One step down from 1 reaches 0, which clears the reference and turns the Set button off.
    Etalon()->Set_Position(1);
    Etalon()->Step(false);
    EXPECT_EQ(Cfg.Level_Reference, 0);
    EXPECT_FALSE(W("Button_CFG_LevelSensor_Set")->isEnabled());
}

TEST_F(Level_Fixture, SetSendsTheVolumeOnlyWhenThereIsOne)
{
    Software_At(500);
    W<QPushButton>("Button_CFG_LevelSensor_Set")->click();
    // The volume takes the direct way, with the same code 83 that a change of type sends the
    // ordinary way.
    EXPECT_EQ(Services.Sent_Direct, std::vector<int> { 83 });
    EXPECT_EQ(Text("Edit_CFG_Level_Etalon"), "50");
    // Sending must not alter what is shown: the edit and the up-down keep the volume.
    EXPECT_EQ(Etalon()->Position(), 500);

    // At 0 the button is disabled and nothing goes out.
    Services.Sent_Direct.clear();
    Etalon()->Set_Position(0);
    // Calls the handler itself, since a click on a disabled button would never reach it; the
    // handler has to refuse a volume of 0 on its own.
    Page.Editor().Button_CFG_LevelSensor_SetClick();
    EXPECT_FALSE(W("Button_CFG_LevelSensor_Set")->isEnabled());
    EXPECT_TRUE(Services.Sent_Direct.empty());
}

TEST_F(Level_Fixture, ClearEmptiesTheVolumeAndSendsIt)
{
    Software_At(500);
    W<QPushButton>("Button_CFG_LevelSensor_Clr")->click();
    EXPECT_EQ(Cfg.Level_Reference, 0);
    EXPECT_EQ(Etalon()->Position(), 0);
    EXPECT_EQ(Text("Edit_CFG_Level_Etalon"), "0");
    // Clearing is sent at once, unlike stepping the volume down to 0, which only disables Set.
    EXPECT_EQ(Services.Sent_Direct, std::vector<int> { 83 });
    EXPECT_TRUE(Services.Sent.size() <= 1) << "only the type change went the ordinary way";
}

TEST_F(Level_Fixture, WorkModeShowsTheVolumesOfTheLevelSteps)
{
    Software_At(500);
    // With the software sensor, mode 8 is the one in which the edits show volumes in place of
    // voltages.
    Services.Mode = 8;
    Page.Editor().CFG_Show_Level_Sensor();
    // These are five sixths down to one sixth of the 50 set as full, kept to three significant
    // digits: 41.67 is shown as 41.70, while 8.33 stays as it is.
    const char* const volumes[] = { "41.70", "33.30", "25.00", "16.70", "8.33" }; // Edit_CFG_Level1 .. 5
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(Text(QStringLiteral("Edit_CFG_Level%1").arg(n)), volumes[n - 1]) << n;
    // The scale now runs to the full volume, so its middle reads half of 50.
    EXPECT_EQ(W<QLabel>("Label_CFG_Level_5")->text(), "25.00");
    EXPECT_EQ(W<QLabel>("Label_CFG_Level_10")->text(), "50");
    EXPECT_FALSE(W("Label_CFG_Level_0")->isHidden());
    // Any other mode: no volumes and no scale.
    Services.Mode = 4;
    Page.Editor().CFG_Show_Level_Sensor();
    EXPECT_TRUE(Text("Edit_CFG_Level1").isEmpty());
    EXPECT_TRUE(W("Label_CFG_Level_0")->isHidden());
}

TEST_F(Level_Fixture, LEDPaintsOnlyAChangedColour)
{
    auto* image = W<QLabel>("Image_CFG_Green2");
    Page.CFG_Paint_Level_LED(image, Lit_Green, 2);
    // A pixmap gets a new cache key when its content is replaced, so an equal key shows that
    // nothing was painted.
    const qint64 first = image->pixmap().cacheKey();
    Page.CFG_Paint_Level_LED(image, Lit_Green, 2);
    EXPECT_EQ(image->pixmap().cacheKey(), first);
    Page.CFG_Paint_Level_LED(image, Dark, 2);
    EXPECT_NE(image->pixmap().cacheKey(), first);
    EXPECT_EQ(LED("Image_CFG_Green2"), Dark);
    // An index outside the seven LEDs draws nothing.
    const qint64 second = image->pixmap().cacheKey();
    // Valid indexes run from 0 to 6, so 7 is the first one past the end.
    Page.CFG_Paint_Level_LED(image, Lit_Red, 7);
    EXPECT_EQ(image->pixmap().cacheKey(), second);
}

TEST_F(Level_Fixture, LiveRefreshShowsTheInputTheMarkerAndTheLEDs)
{
    Set_Thresholds({ 100, 200, 300, 400, 500 });
    // The LEDs are worked out from the input the services report, while the text and the marker
    // come from the display record, so both carry 450.
    Services.Input = 450;
    Level_Display d;
    // Shown as it is given; it agrees with the value, as 450 * 5 / 1023 is 2.199.
    d.Level_Volts = "2.20";
    d.Value = 450;
    d.Marker_Maximum = 1023;
    d.Show_Marker = true;
    Page.CFG_Show_Level_Live(d);
    EXPECT_EQ(Text("Edit_CFG_Level0"), "2.20");
    EXPECT_FALSE(W("Image_CFG_Level_Sensor_Current")->isHidden());
    const int h = W("Image_CFG_Level_Sensor_Current")->height();
    // The marker's row is the value scaled to the image height: at a height of 200, 450 of 1023
    // falls on row 87.
    EXPECT_TRUE(Marker_At(h * 450 / 1023));
    // Ten rows further down is already clear of the stripe, so the marker is a line and not a
    // filled bar.
    EXPECT_FALSE(Marker_At(h * 450 / 1023 + 10));
    // 450 has passed the threshold of 400 but not that of 500, so the fourth green is lit and the
    // fifth is not.
    EXPECT_EQ(LED("Image_CFG_Green4"), Lit_Green);
    EXPECT_EQ(LED("Image_CFG_Green5"), Dark);

    // Out of gas mode, or with nothing to scale by, the image is hidden.
    d.Show_Marker = false;
    Page.CFG_Show_Level_Live(d);
    EXPECT_TRUE(W("Image_CFG_Level_Sensor_Current")->isHidden());
    d.Show_Marker = true;
    // The maximum is the divisor of the scaling, so 0 has to hide the image even though the marker
    // is asked for.
    d.Marker_Maximum = 0;
    Page.CFG_Show_Level_Live(d);
    EXPECT_TRUE(W("Image_CFG_Level_Sensor_Current")->isHidden());
}

TEST_F(Level_Fixture, MarkerWithoutAMaximumDrawsNothing)
{
    Page.CFG_Draw_Level_Marker(500, 1023);
    auto* image = W<QLabel>("Image_CFG_Level_Sensor_Current");
    // A first marker is drawn with a valid maximum, so there is an image whose key can be shown to
    // stay unchanged.
    const qint64 drawn = image->pixmap().cacheKey();
    Page.CFG_Draw_Level_Marker(500, 0);
    EXPECT_EQ(image->pixmap().cacheKey(), drawn);
    // Beyond the maximum the marker stays at the end of the scale.
    Page.CFG_Draw_Level_Marker(3000, 1023);
    // 3000 is held at 1023, which puts the stripe on the last row of the image instead of below
    // it.
    EXPECT_TRUE(Marker_At(image->height() - 1));
}

TEST_F(Level_Fixture, LiveRefreshOfTheSoftwareSensorPaintsItsLevelSteps)
{
    Software_At(500);
    Level_Display d;
    d.Level_Current = "1.23456";
    d.Value = 1000;
    // 2683 is the raw count that position 500 stores, so the marker is scaled to the full cylinder
    // and not to the 1023 of a voltage input.
    d.Marker_Maximum = 2683;
    d.Show_Marker = true;
    // With this set, the LED colours come from the record and not from comparing the input with
    // the thresholds.
    d.Paint_LEDs = true;
    d.Green_Items = { Colour_Level_Green, Colour_Level_Green, Colour_Level_Dark, Colour_Level_Dark, Colour_Level_Dark };
    d.Red_Item = Colour_Level_Dark;
    Services.Input = 1023; // the resistive rule would light every green
    Page.CFG_Show_Level_Live(d);
    EXPECT_EQ(Text("Edit_CFG_Level_Current"), "1.23456");
    EXPECT_EQ(LED("Image_CFG_Green1"), Lit_Green);
    // Its item in the record is dark, so it must stay dark although the input of 1023 would light
    // it by the threshold rule.
    EXPECT_EQ(LED("Image_CFG_Green3"), Dark);
    EXPECT_EQ(LED("Image_CFG_Yellow"), Dark);
    EXPECT_FALSE(W("Image_CFG_Level_Sensor_Current")->isHidden());
}
