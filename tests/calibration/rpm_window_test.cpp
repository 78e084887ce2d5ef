/*
 * Drives the RPM window through its own widgets, with quiet services standing in for the rest of
 * the program. A scan test clicks the start button and then alternates Current_Data and
 * RPM_Scan_Tick by hand; what the scan asks for arrives in the services, and the test reads the
 * outcome there, in the labels and edits, and in the chart image. The form owns the services
 * object while the fixture keeps references into it, so both must live equally long.
 */
#include "calibration/forms/form_rpm.h"
#include "quiet_rpm_window_services.h"
#include "screenshots.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>

namespace
{

Quiet_RPM_Window_Services& Attach_Services(TForm_RPM& form)
{
    auto services = std::make_unique<Quiet_RPM_Window_Services>();
    // The reference is taken before the move, since the pointer is empty afterwards. It stays good
    // only while the form keeps this object.
    Quiet_RPM_Window_Services& attached = *services;
    form.Set_Services(std::move(services));
    return attached;
}

struct RPM_Window : ::testing::Test {
    // The order of these members matters: the services are attached to a finished form, and the
    // references below are bound to fields of the services.
    TForm_RPM form { Program_Variant::ViretoGAS };
    Quiet_RPM_Window_Services& services = Attach_Services(form);
    QStringList& sent = services.Sent;
    int& sensitivity = services.Sensitivity;
    bool& auto_filter = services.Auto_Filter;
    QList<bool>& main_enabled = services.Main_Enabled;
    void SetUp() override
    {
        // The same 250 that the form is given next, and the value a scan has to restore.
        sensitivity = 250;
        form.RPM_Form_Init(160, 250, 10, false, { "1:1", "1:2", "1:3", "1:4", "1:5", "1:6", "1:7" }, "1:5");
        form.show();
    }
    // The controller reads an RPM that is steady from 0.5 V to 3 V and noisy elsewhere.
    static int Engine(int hundredths)
    {
        // Outside the steady range odd columns read 1000 and even ones 1700, so neighbours there
        // are too far apart to form a stretch. 50 to 300 hundredths are columns 14 to 39.
        return hundredths >= 50 && hundredths <= 300 ? 800 : RPM_Sensitivity_Bin(hundredths, 0) % 2 ? 1000 : 1700;
    }
    void Run()
    {
        // Each reading carries the level now set and comes before the tick that may change it. The
        // count keeps a scan that does not end from hanging the test.
        for (int i = 0; i < 5000 && form.Scan().Running(); ++i) {
            form.Current_Data(Engine(sensitivity), sensitivity);
            form.RPM_Scan_Tick(true);
        }
    }
};

TEST_F(RPM_Window, AScanDrawsSpeedOverSensitivityAndRestores)
{
    form.Start_Stop_Button()->click();
    Run();
    EXPECT_EQ(sent.count("pending 20"), 73);
    EXPECT_EQ(sent.last(), "item 92");
    EXPECT_EQ(sensitivity, 250);
    EXPECT_FALSE(auto_filter);
    // The main window's controls go off once at the start and on once at the end.
    EXPECT_EQ(main_enabled, QList<bool>({ false, true }));
    EXPECT_TRUE(form.Start_Stop_Button()->isEnabled());
    EXPECT_FALSE(form.Start_Stop_Button()->isChecked());
    EXPECT_EQ(form.Scan().Values()[39], 800);
    // Column 73 is odd and above the steady range, so it holds the 1000 that Engine gives there.
    EXPECT_EQ(form.Scan().Values()[73], 1000);
    form.RPM_Draw_Chart();
    test_support::Keep_Picture(form, QStringLiteral("form_rpm_scanned.png"));

    // The one steady stretch runs over columns 14 to 39, shown as 0.5 and 3 volts, and the cursor
    // inside it reads 800.
    form.findChild<QPushButton*>("Button_RPM_AutoSelect")->click();
    EXPECT_EQ(form.findChild<QLabel*>("Label_RPM_New_Sensitiv_Min")->text(), "0.5");
    EXPECT_EQ(form.findChild<QLabel*>("Label_RPM_New_Sensitiv_Max")->text(), "3");
    EXPECT_EQ(form.findChild<QLineEdit*>("Edit_RPM_Cursor")->text(), "800");
    test_support::Keep_Picture(form, QStringLiteral("form_rpm_selected.png"));
}

TEST(RPM_Window_Opening, TheChartIsDrawnWhenTheWindowFirstOpens)
{
    TForm_RPM form { Program_Variant::ViretoGAS };
    form.show();
    // Held by value, so the redraw below cannot change it. Equal images then show that the chart
    // was already complete on opening.
    const QImage shown = form.Chart();
    ASSERT_EQ(shown.size(), QSize(640, 360));
    form.RPM_Draw_Chart();
    EXPECT_EQ(shown, form.Chart());
    const auto labels = form.findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&](const QLabel* label) {
        // Two QImages compare equal only in the same format, and a pixmap may come back in another
        // one, hence the conversion.
        return label->pixmap().toImage().convertToFormat(shown.format()) == shown;
    })) << "the window shows the chart";
}

TEST_F(RPM_Window, APressOnTheBlueCurveReadsItsColumn)
{
    form.Start_Stop_Button()->click();
    Run();
    form.RPM_Draw_Chart();
    const QImage& chart = form.Chart();
    // Find a blue pixel straight above column 20's x position.
    const int width = chart.width();
    // These margins have to match the form's own chart layout. For a width of 640, x0 is 44 and
    // the pitch 577 / 73 = 7.9, so column 20 lies at 158 + 44 = 202.
    const int x0 = width * 7 / 100;
    const double pitch = double(width - width * 3 / 100 - x0) / 73;
    const int x = int(20 * pitch) + x0;
    int y = -1;
    // Goes down from the top and keeps the first blue row; y stays -1 if there is none, which the
    // assertion below catches.
    for (int row = 0; row < chart.height() && y < 0; ++row)
        if (chart.pixelColor(x, row) == QColor(Qt::blue))
            y = row;
    ASSERT_GE(y, 0);
    form.Chart_Press(x, y);
    EXPECT_EQ(form.Cursor_Column(), 20);
    // Column 20 is ten steps of 10 above column 10, so 110 hundredths, shown as 1.1.
    EXPECT_EQ(form.findChild<QLineEdit*>("Edit_RPM_Sensitiv_Cursor")->text(), "1.1");
    form.Chart_Press(x, 2);
    EXPECT_EQ(form.Cursor_Column(), 0) << "a press beside the curve switches the cursor off";
}

TEST_F(RPM_Window, StopRestoresAndTheButtonCannotRestartDuringTheRestore)
{
    form.Start_Stop_Button()->click();
    for (int i = 0; i < 200; ++i) {
        form.Current_Data(Engine(sensitivity), sensitivity);
        form.RPM_Scan_Tick(true);
    }
    form.Start_Stop_Button()->click();
    form.RPM_Scan_Tick(true);
    // The stop need not take effect at once, so a few more ticks let the scan leave state 4 before
    // the button is looked at.
    for (int i = 0; i < 10 && form.Scan().State() == 4; ++i)
        form.RPM_Scan_Tick(true);
    EXPECT_FALSE(form.Start_Stop_Button()->isEnabled());
    Run();
    EXPECT_EQ(sensitivity, 250);
    EXPECT_TRUE(form.Start_Stop_Button()->isEnabled());
}

TEST_F(RPM_Window, APageChangeShowsInTheWindowAndIsNotSentBack)
{
    // Opening the window may have sent something, so the list is emptied, and -1 is a level the
    // form would overwrite if it sent the mirrored value back.
    sent.clear();
    sensitivity = -1;
    form.Mirror_Page(120, 25, true, "1:3");
    EXPECT_EQ(form.findChild<QSpinBox*>("UpDown_RPM_Sensitiv")->value(), 120);
    EXPECT_EQ(form.findChild<QSpinBox*>("UpDown_RPM_Filter")->value(), 25);
    EXPECT_FALSE(form.findChild<QSpinBox*>("UpDown_RPM_Filter")->isEnabled()) << "the auto filter is on";
    EXPECT_TRUE(form.findChild<QCheckBox*>("CheckBox_RPM_AutoFilter")->isChecked());
    EXPECT_EQ(form.findChild<QComboBox*>("ComboBox_RPM_Source")->currentText(), "1:3");
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_EQ(sensitivity, -1);
    // A ratio outside the list leaves the box as it was; a scan keeps its own level on the editor.
    form.Mirror_Page(120, 25, true, "1:9");
    EXPECT_EQ(form.findChild<QComboBox*>("ComboBox_RPM_Source")->currentText(), "1:3");
    // Gives the scan a real level to start from again after the -1.
    sensitivity = 120;
    form.Start_Stop_Button()->click();
    form.Mirror_Page(700, 25, true, "1:3");
    EXPECT_NE(form.findChild<QSpinBox*>("UpDown_RPM_Sensitiv")->value(), 700);
}

TEST_F(RPM_Window, TextsAndFontsOnOpening)
{
    // The language marks its texts; the fonts name the control and the parts.
    struct Marked_Texts : Quiet_RPM_Window_Services {
        QString Text(const QString& key) override { return "T(" + key + ")"; }
        void Apply_Font(QWidget* w, unsigned parts) override
        {
            Fonts << w->objectName() + ":" + QString::number(parts);
        }
        QStringList Fonts;
    };
    auto marked = std::make_unique<Marked_Texts>();
    // Moving the unique_ptr hands over the object without relocating it, so this reference still
    // works once the form owns it.
    const QStringList& fonts = marked->Fonts;
    // Replaces the fixture's services, so its references such as sent are not to be used from here
    // on.
    form.Set_Services(std::move(marked));
    // Run again because SetUp filled in the texts through the earlier services.
    form.RPM_Form_Init(160, 250, 10, false, { "1:1", "1:5" }, "1:5");
    EXPECT_EQ(fonts, QStringList({ "Form_RPM:31", "Panel_RPM:31" })) << "in full, window and panel";
    EXPECT_EQ(form.windowTitle(), "T(Form_RPM)");
    // The text key is not simply the object name: two of the labels borrow the key of another
    // label, and the start button uses the one for its idle state.
    const std::pair<const char*, const char*> shown[] = {
        { "Label_RPM_RPM", "T(Label_RPM_RPM)" },
        { "Label_RPM_RPM_Selected", "T(Label_RPM_RPM)" },
        { "Label_RPM_Sensitiv_Selected", "T(Label_RPM_Sensitiv)" },
        { "Label_RPM_Time_ms", "T(Label_RPM_Time_ms)" },
        { "Label_RPM_Level_To", "T(Label_RPM_Level_To)" },
        { "Button_RPM_Scaler", "T(Button_RPM_Scaler)" },
        { "Button_RPM_StartStop", "T(Button_RPM_Start)" },
    };
    for (const auto& [name, text] : shown) {
        QWidget* w = form.findChild<QWidget*>(name);
        ASSERT_TRUE(w) << name;
        // The entries above must be labels or buttons; the group box keeps its text in a title and
        // is checked apart.
        const QString got
            = qobject_cast<QLabel*>(w) ? qobject_cast<QLabel*>(w)->text() : qobject_cast<QAbstractButton*>(w)->text();
        EXPECT_EQ(got, text) << name;
    }
    EXPECT_EQ(form.findChild<QGroupBox*>("Label_RPM_Selected")->title(), "T(Label_RPM_Selected)");
    // The auto-filter label toggles its box.
    auto* label = form.findChild<QLabel*>("Label_RPM_AutoFilter");
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), label->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    // Delivered straight to the label and handled before the call returns, so the box can be
    // checked at once. The form was set up with the auto filter off.
    QCoreApplication::sendEvent(label, &press);
    EXPECT_TRUE(form.findChild<QCheckBox*>("CheckBox_RPM_AutoFilter")->isChecked());
    test_support::Keep_Picture(form, QStringLiteral("form_rpm_texts.png"));
}

} // namespace
