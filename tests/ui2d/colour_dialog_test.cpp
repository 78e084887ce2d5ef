/*
 * Tests the colour dialog together with everything that wears its colours: the main window, the
 * indicator windows and the status labels. A picked colour goes from the dialog into the colour
 * tables of the language services, from there onto the controls when the colours are applied, and
 * into the settings file only when the settings are saved. Two settings, the coloured scheme and
 * the skin, decide which colour of an item is used. Tests with a real skin replace the window's
 * event timer by a manual one, because the skin and the recolouring run as queued events. Palette
 * checks are backed by pixel checks there, since a style sheet can hide a correct palette.
 */
#include "calibration/forms/autocalibration_page.h"
#include "calibration/forms/form_ico.h"
#include "calibration/forms/general_page.h"
#include "calibration/forms/oscilloscope_page.h"
#include "config/settings.h"
#include "manual_event_timer.h"
#include "platform/forms/colour_qt.h"
#include "program/language_services.h"
#include "started_viretogas.h"
#include "ui2d/forms/form_color.h"
#include "ui2d/forms/form_viretogas.h"
#include "ui2d/forms/main_window_colours.h"
#include "ui2d/forms/settings_page.h"
#include "ui2d/forms/skin_manager.h"
#include "ui2d/forms/viretogas_general.h"
#include "ui2d/forms/viretogas_link_host.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace
{
// Windows colour numbers: red in the lowest byte.
constexpr Color_Value Blue = 0xFF0000;
constexpr Color_Value Black = 0x000000;
constexpr Color_Value Lime = 0x00FF00;
constexpr Color_Value Gray = 0x808080;
// Red and green fill the two low bytes, so 0x00FFFF is yellow here, while the same digits in a web
// colour would mean cyan.
constexpr Color_Value Yellow = 0x00FFFF;
constexpr Color_Value Red = 0x0000FF;
constexpr Color_Value White = 0xFFFFFF;

QColor Rgb(Color_Value value)
{
    return Colour_To_QColor(value);
}

class Colour_Program : public ::testing::Test
{
protected:
    void Start(const QByteArray& settings = {})
    {
        Program.Start_Program_Plain(settings);
        ASSERT_TRUE(Program.Program);
        Window = Program.Program->Windows.Form_ViretoGAS;
        Dialog = Program.Program->Windows.Form_Color;
        // No chooser window opens, so nothing waits for a user. The function records the colour it
        // was offered, counts the call and returns what the test prepared.
        Dialog->Choose_Colour = [this](const QColor& shown) {
            Chooser_Shown = shown;
            ++Chooser_Opened;
            return Next_Colour;
        };
    }
    Settings_Class& Settings() { return *Program.Context.Settings; }
    Color_Items& Colours() { return Program.Context.Language->Colors(); }
    Settings_Page* Page() { return Window->TabSheet_Settings; }
    QByteArray Settings_File()
    {
        QFile file(Program.Base.filePath(QStringLiteral("ViretoGAS.ini")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The value written for a key ("" when absent); keys ignore case.
    QString Written(const QString& key)
    {
        // A line such as "Color_RPM_ON   $00010203 {}" gives the key before the first space. The
        // rest skips the padding, is cut at the brace and trimmed, which leaves "$00010203".
        for (const QByteArray& line : Settings_File().split('\n')) {
            const QString text = QString::fromLatin1(line).trimmed();
            if (text.section(u' ', 0, 0).compare(key, Qt::CaseInsensitive) == 0)
                return text.section(u' ', 1, -1, QString::SectionSkipEmpty).section(u'{', 0, 0).trimmed();
        }
        return QString();
    }
    QWidget* Control(const char* name) { return Window->findChild<QWidget*>(QLatin1String(name)); }
    // These two read the palette only. A style sheet may still paint something else, which is what
    // Shows_Colour is for.
    QColor Text_Of(QWidget* w) { return w->palette().color(QPalette::WindowText); }
    QColor Background_Of(QWidget* w) { return w->palette().color(QPalette::Window); }
    // The point (11, 11) lies in the filled area of the swatch and (0, 11) on its left frame.
    QColor Swatch_Centre(QLabel* image) { return image->pixmap().toImage().pixelColor(11, 11); }
    QColor Swatch_Edge(QLabel* image) { return image->pixmap().toImage().pixelColor(0, 11); }
    void Open_Dialog()
    {
        Page()->Button_Colors->click();
        ASSERT_TRUE(Dialog->isVisible());
    }

    Started_ViretoGAS Program;
    TForm_ViretoGAS* Window = nullptr;
    TForm_Color* Dialog = nullptr;
    // An empty value means that the user cancelled the chooser; this is also the state before a
    // test sets a colour.
    std::optional<QColor> Next_Colour;
    QColor Chooser_Shown;
    int Chooser_Opened = 0;
};
} // namespace

TEST_F(Colour_Program, TheSetButtonOpensTheDialogOnTheFirstItemWithItsCaptionsAndSwatches)
{
    Start("Skin_On  False {}\r\n");
    ASSERT_TRUE(Page()->Button_Colors->isEnabled());
    EXPECT_EQ(Dialog->Selected_Color_Item, 0); // set by the start
    Open_Dialog();
    EXPECT_TRUE(Dialog->Color_Dialog_Shown());
    EXPECT_EQ(Dialog->windowTitle(), "Colors");
    EXPECT_EQ(Dialog->Button_Color_ON->text(), "Colors \"ON\"");
    EXPECT_EQ(Dialog->Button_Color_OFF->text(), "Colors \"OFF\"");
    EXPECT_EQ(Dialog->Button_Default->text(), "Default");
    ASSERT_EQ(Dialog->ComboBox_Colors->count(), 104);
    EXPECT_EQ(Dialog->ComboBox_Colors->itemText(0), "General: R.P.M.");
    EXPECT_EQ(Dialog->ComboBox_Colors->itemText(6), "General: manifuld");
    EXPECT_EQ(Dialog->ComboBox_Colors->itemText(103), "Level Sensor: leds - off");
    EXPECT_EQ(Dialog->ComboBox_Colors->currentText(), "General: R.P.M.");
    EXPECT_EQ(Swatch_Centre(Dialog->Image_Color_ON), Rgb(Blue));
    EXPECT_EQ(Swatch_Centre(Dialog->Image_Color_OFF), Rgb(Black));
    // The frame is black even around a light colour.
    Dialog->ComboBox_Colors->setCurrentIndex(35);
    // The handler is called directly after the index is set, so the check does not depend on which
    // signal of the box it is connected to.
    Dialog->ComboBox_ColorsChange();
    EXPECT_EQ(Dialog->Selected_Color_Item, 35);
    EXPECT_EQ(Swatch_Centre(Dialog->Image_Color_OFF), Rgb(White));
    EXPECT_EQ(Swatch_Edge(Dialog->Image_Color_OFF), Rgb(Black));
    Dialog->close();
    EXPECT_FALSE(Dialog->Color_Dialog_Shown());
    // The item survives closing.
    Open_Dialog();
    EXPECT_EQ(Dialog->ComboBox_Colors->currentText(), "Port: condition - close (Text)");
}

TEST_F(Colour_Program, APickedColourRecoloursAtOnceAndReachesTheFileOnlyWithTheSettings)
{
    // The coloured scheme is on, so the controls wear the ON colours and a change of one shows on
    // the window at once.
    Start("Skin_On  False {}\r\nColors_ON  True {}\r\n");
    Open_Dialog();
    QWidget* rpm = Control("Panel_GEN_RPM");
    EXPECT_EQ(Text_Of(rpm), Rgb(Blue));

    // Three different small parts reveal a swapped byte order: red 3, green 2 and blue 1 must
    // become 0x010203 in the table.
    Next_Colour = QColor(3, 2, 1);
    Dialog->Button_Color_ON->click();
    EXPECT_EQ(Chooser_Shown, Rgb(Blue)); // the chooser starts from the item's colour
    EXPECT_EQ(Colours().On_Color(0), 0x010203u);
    EXPECT_EQ(Text_Of(rpm), QColor(3, 2, 1));
    EXPECT_EQ(Text_Of(Control("Label_GEN_RPM")), QColor(3, 2, 1));
    EXPECT_EQ(Swatch_Centre(Dialog->Image_Color_ON), QColor(3, 2, 1));
    EXPECT_EQ(Written("Color_RPM_ON"), ""); // nothing written yet

    Page()->Button_INI_Save->click();
    // A colour without a name is written as a dollar sign and eight hexadecimal digits, while
    // black is written by its name. Both forms must be read back below.
    EXPECT_EQ(Written("Color_RPM_ON"), "$00010203");
    EXPECT_EQ(Written("Color_RPM_OFF"), "clBlack");
    EXPECT_EQ(Written("Color_PressColl_ON"), "$00805900");
    // Read back: what the file holds is what the tables hold.
    Colours().Set_Color_Defaults();
    Page()->Button_INI_Load->click();
    EXPECT_EQ(Colours().On_Color(0), 0x010203u);
    EXPECT_EQ(Colours().Off_Color(0), Black);
}

TEST_F(Colour_Program, ACancelledPickKeepsTheColourAndStillRecolours)
{
    Start("Skin_On  False {}\r\nColors_ON  False {}\r\n");
    Open_Dialog();
    // A table change not yet on the window: the cancelled pick still recolours.
    Colours().Set_Off_Color(0, Gray);
    EXPECT_EQ(Text_Of(Control("Panel_GEN_RPM")), Rgb(Black));
    // The chooser returns no colour, so the table must keep its gray, and the panel can turn gray
    // only through the recolouring after the cancelled pick.
    Next_Colour.reset();
    Dialog->Button_Color_OFF->click();
    EXPECT_EQ(Chooser_Opened, 1);
    EXPECT_EQ(Colours().Off_Color(0), Gray);
    EXPECT_EQ(Text_Of(Control("Panel_GEN_RPM")), Rgb(Gray));
    EXPECT_EQ(Swatch_Centre(Dialog->Image_Color_OFF), Rgb(Gray));
}

TEST_F(Colour_Program, TheButtonsFollowTheSchemeAndTheSkin)
{
    // The ON button follows the scheme alone and the OFF button follows the skin alone, so the
    // rows list the four combinations of the two.
    struct Case {
        bool Skin;
        bool Colors;
        bool On_Enabled;
        bool Off_Enabled;
        Color_Value Off_Swatch;
    };
    const Case cases[] = {
        { false, true, true, true, Black },
        { false, false, false, true, Black },
        { true, true, true, false, Black },
        { true, false, false, false, Black },
    };
    Start("Skin_On  False {}\r\n");
    Open_Dialog();
    // This item has different ON and OFF colours, neither of them black, so the black OFF swatch
    // under a skin cannot be mistaken for the item's own colour.
    Dialog->ComboBox_Colors->setCurrentIndex(12); // Gas background: lime / gray
    Dialog->ComboBox_ColorsChange();
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("skin %1 colours %2").arg(c.Skin).arg(c.Colors).toStdString());
        Settings().Skin_On = c.Skin;
        Settings().Colors_ON = c.Colors;
        // The settings are changed behind the dialog's back, so it has to be told to read them
        // again.
        Dialog->Refresh_Color_Dialog();
        EXPECT_EQ(Dialog->CheckBox_Colors->isChecked(), c.Colors);
        EXPECT_EQ(Dialog->Button_Color_ON->isEnabled(), c.On_Enabled);
        EXPECT_EQ(Dialog->Image_Color_ON->isEnabled(), c.On_Enabled);
        EXPECT_EQ(Dialog->Button_Color_OFF->isEnabled(), c.Off_Enabled);
        EXPECT_EQ(Dialog->Image_Color_OFF->isEnabled(), c.Off_Enabled);
        EXPECT_EQ(Swatch_Centre(Dialog->Image_Color_ON), Rgb(Lime));
        EXPECT_EQ(Swatch_Centre(Dialog->Image_Color_OFF), c.Skin ? Rgb(Black) : Rgb(Gray));
    }
}

TEST_F(Colour_Program, DefaultRestoresEveryItemAndWritesNothing)
{
    Start("Skin_On  False {}\r\n");
    // The bytes are kept from before the changes and compared as a whole at the end, so a write of
    // any key would show.
    const QByteArray file = Settings_File();
    Open_Dialog();
    // The changed items include the first and the last one, 0 and 103, and both tables, so a reset
    // that stops short or covers only the item on show would fail.
    Colours().Set_On_Color(0, Red);
    Colours().Set_Off_Color(0, Red);
    Colours().Set_On_Color(103, Red);
    Colours().Set_Off_Color(57, Red);
    Dialog->Button_Default->click();
    EXPECT_EQ(Colours().On_Color(0), Blue);
    EXPECT_EQ(Colours().Off_Color(0), Black);
    EXPECT_EQ(Colours().On_Color(103), 0xC0C0C0u);
    EXPECT_EQ(Colours().Off_Color(57), 0xC0C0C0u);
    EXPECT_EQ(Swatch_Centre(Dialog->Image_Color_ON), Rgb(Blue));
    EXPECT_EQ(Text_Of(Control("Panel_GEN_RPM")), Rgb(Blue));
    EXPECT_EQ(Settings_File(), file);
}

TEST_F(Colour_Program, ATypedTextSelectsItsEntryOrIsPutBack)
{
    Start("Skin_On  False {}\r\n");
    Open_Dialog();
    QLineEdit* edit = Dialog->ComboBox_Colors->lineEdit();
    edit->setText("General: no such value");
    Dialog->ComboBox_ColorsChange();
    // An unknown text must leave the selection alone, and the old entry's caption takes the place
    // of the typed text.
    EXPECT_EQ(Dialog->Selected_Color_Item, 0);
    EXPECT_EQ(Dialog->ComboBox_Colors->currentText(), "General: R.P.M.");

    edit->setText("Background: Petrol");
    Dialog->ComboBox_ColorsChange();
    EXPECT_EQ(Dialog->Selected_Color_Item, 14);
    EXPECT_EQ(Swatch_Centre(Dialog->Image_Color_ON), Rgb(Yellow));
}

TEST_F(Colour_Program, TheLabelAndTheBoxSwitchTheSchemeWithTheSettingsPage)
{
    Start("Skin_On  False {}\r\nColors_ON  True {}\r\n");
    Open_Dialog();
    EXPECT_EQ(Dialog->Label_Colors->text(), Page()->Label_Colors->text());
    // A click on the label has to do the same as a click on the box: turn the setting, update both
    // windows and recolour the controls.
    QTest::mouseClick(Dialog->Label_Colors, Qt::LeftButton);
    EXPECT_FALSE(Settings().Colors_ON);
    EXPECT_FALSE(Page()->CheckBox_Colors->isChecked());
    EXPECT_FALSE(Dialog->Button_Color_ON->isEnabled());
    EXPECT_EQ(Text_Of(Control("Panel_GEN_RPM")), Rgb(Black));
    Dialog->CheckBox_Colors->click();
    EXPECT_TRUE(Settings().Colors_ON);
    EXPECT_TRUE(Page()->CheckBox_Colors->isChecked());
    EXPECT_EQ(Text_Of(Control("Panel_GEN_RPM")), Rgb(Blue));

    // The Settings page's box refreshes the open dialog ...
    Page()->CheckBox_Colors->click();
    EXPECT_FALSE(Dialog->CheckBox_Colors->isChecked());
    // ... and leaves the closed one alone; the next show reads the setting.
    Dialog->close();
    Page()->CheckBox_Colors->click();
    // The setting is on again, yet the closed dialog still shows its old state, which does not
    // matter because it is read anew on opening.
    EXPECT_FALSE(Dialog->CheckBox_Colors->isChecked());
    Open_Dialog();
    EXPECT_TRUE(Dialog->CheckBox_Colors->isChecked());
    EXPECT_TRUE(Dialog->Button_Color_ON->isEnabled());
}

TEST_F(Colour_Program, EveryControlOfTheTablesExists)
{
    Start("Skin_On  False {}\r\n");
    // The tables name their controls by text, so the compiler cannot notice a renamed control. A
    // lookup of each row finds it, and the item number is checked against the valid range.
    for (const auto& rows :
        { General_Colour_Rows(), Calibration_Colour_Rows(), Oscilloscope_Colour_Rows(), AutoCalibration_Colour_Rows() })
        for (const Colour_Row& row : rows) {
            EXPECT_TRUE(Control(row.Control)) << row.Control;
            EXPECT_TRUE(Color_Items::Is_Item(row.Item)) << row.Control;
        }
}

TEST_F(Colour_Program, NamedControlsInBothSchemesAndLooks)
{
    // This value differs from each colour expected below, so a control that shows it must have
    // taken the skin's text colour.
    constexpr Color_Value Skin_Text = 0x123456;
    struct Case {
        const char* Control;
        Colour_Role Role;
        Color_Value Colours_On; // whatever the look
        Color_Value Plain_Off;
        Color_Value Skinned_Off;
    };
    const Case cases[] = {
        { "Panel_GEN_RPM", Colour_Role::Text, Blue, Black, Skin_Text },
        { "Label_GEN_PressColl", Colour_Role::Text, 0x805900, Black, Skin_Text },
        { "Panel_GEN_Gas_Injectors", Colour_Role::Background, Lime, Gray, Gray }, // keeps OFF under the skin
        { "Panel_GEN_Petrol_Injectors", Colour_Role::Background, Yellow, 0xC0C0C0, 0xC0C0C0 },
        { "Label_CLB_Diagram", Colour_Role::Text, Red, Black, Skin_Text },
        { "Panel_ACB_Gas", Colour_Role::Text, 0x008000, Gray, Skin_Text },
        // The oscilloscope's captions always wear the coloured scheme.
        { "GroupBox_OSC_RPM", Colour_Role::Text, Blue, Blue, Blue },
        { "Label_OSC_Differential", Colour_Role::Text, 0x3A5900, 0x3A5900, 0x3A5900 },
    };
    Start("Skin_On  False {}\r\n");
    // The skin's colour is put into the table directly, so the rule is tested without a skin file
    // or the event queue.
    Colours().Set_Skin_Text_Color(Skin_Text);
    struct Scheme {
        bool Skin;
        bool Colors;
    };
    for (const Scheme s :
        { Scheme { false, true }, Scheme { true, true }, Scheme { false, false }, Scheme { true, false } }) {
        // The test sets the two settings and applies the colours itself, so each round depends on
        // nothing but this pair.
        Settings().Skin_On = s.Skin;
        Settings().Colors_ON = s.Colors;
        Window->Apply_Colors_Main_Window();
        EXPECT_EQ(Settings().Colors_ON, s.Colors); // restored after the oscilloscope
        for (const Case& c : cases) {
            SCOPED_TRACE(QString("%1 skin %2 colours %3").arg(c.Control).arg(s.Skin).arg(s.Colors).toStdString());
            QWidget* w = Control(c.Control);
            ASSERT_TRUE(w);
            const Color_Value expected = s.Colors ? c.Colours_On : s.Skin ? c.Skinned_Off : c.Plain_Off;
            EXPECT_EQ(c.Role == Colour_Role::Text ? Text_Of(w) : Background_Of(w), Rgb(expected));
        }
    }
}

TEST_F(Colour_Program, TheBarTheWorkModeTheCylindersAndTheIndicatorWindows)
{
    Start("Skin_On  False {}\r\nColors_ON  True {}\r\n");
    // Before the first reply the work-mode label keeps what it had.
    Program.Context.Live.Work_State = 0;
    // Magenta is not a colour of the scheme, so if it is still there after the recolouring, the
    // label was left alone.
    QPalette marked = Window->Label_WorkMode->palette();
    marked.setColor(QPalette::Window, Qt::magenta);
    Window->Label_WorkMode->setPalette(marked);
    Window->Apply_Colors_Main_Window();
    EXPECT_EQ(Background_Of(Window->Label_WorkMode), QColor(Qt::magenta));
    struct Mode {
        int State;
        Color_Value Background, Text;
    };
    // The expected background changes with the work state while the text stays black. 0xFFFF00 has
    // blue and green full and is therefore cyan.
    for (const Mode m : { Mode { 1, Yellow, Black }, Mode { 2, 0xFFFF00, Black }, Mode { 4, Lime, Black } }) {
        Program.Context.Live.Work_State = m.State;
        Window->Apply_Colors_Main_Window();
        EXPECT_EQ(Background_Of(Window->Label_WorkMode), Rgb(m.Background)) << m.State;
        EXPECT_EQ(Text_Of(Window->Label_WorkMode), Rgb(m.Text)) << m.State;
    }

    // The port closed: red status with white text, the link as lost.
    Program.Context.Link.Port_Open = false;
    Window->Apply_Colors_Main_Window();
    EXPECT_EQ(Background_Of(Window->Label_PortStatus), Rgb(Red));
    EXPECT_EQ(Text_Of(Window->Label_PortStatus), Rgb(White));
    EXPECT_EQ(Background_Of(Window->Label_ConnectStatus_PerCent), Rgb(Red));
    Program.Context.Link.Port_Open = true;
    // The connection is marked as up as well, because an open port alone would not turn the
    // connection label to lime.
    Program.Context.Link.Link_Connected = true;
    Window->Apply_Colors_Main_Window();
    EXPECT_EQ(Background_Of(Window->Label_PortStatus), Rgb(Lime));
    EXPECT_EQ(Text_Of(Window->Label_PortStatus), Rgb(Blue));
    EXPECT_EQ(Background_Of(Window->Label_ConnectStatus), Rgb(Lime));
    EXPECT_EQ(Text_Of(Window->Button_Gas_Fors[7]), Rgb(0x008000));

    General_Page* general = Window->TabSheet_General;
    ASSERT_FALSE(general->Injector_Rows().empty());
    const General_Page::Injector_Row& row = general->Injector_Rows().front();
    EXPECT_EQ(Text_Of(row.Gas_Time), Rgb(0x008000));
    EXPECT_EQ(Text_Of(row.Petrol_Time), Rgb(0x008080));
    EXPECT_EQ(Text_Of(row.Petrol_Time_Gas), Rgb(0x016789));
    // A gauge is a progress bar, whose filled part is drawn in the palette's highlight colour
    // rather than in its text colour.
    EXPECT_EQ(row.Gas_Gauge->palette().color(QPalette::Highlight), Rgb(0x008000));

    // Two indicators are opened so that the effect of one item can be told apart: item 0 turns red
    // for the first, while the eleventh must keep its own colour.
    Window->General->Indicators().ICO_Show(1);
    Window->General->Indicators().ICO_Show(11);
    Colours().Set_On_Color(0, Red);
    Window->Apply_Colors_Main_Window();
    EXPECT_EQ(Text_Of(Window->General->Indicators().Window(1)->Label_ICO_Dig), Rgb(Red));
    EXPECT_EQ(Text_Of(Window->General->Indicators().Window(1)->Label_ICO_Dim), Rgb(Red));
    EXPECT_EQ(Text_Of(Window->General->Indicators().Window(11)->Label_ICO_Dig), Rgb(0x800080));
}

TEST_F(Colour_Program, TheAdjustmentColumnsTakeTheirColoursInsideTheirOwnSheets)
{
    Start("Skin_On  False {}\r\nColors_ON  True {}\r\n");
    AutoCalibration_Page* acb = Window->TabSheet_AutoCalibration;
    // The columns are built by the page's initialisation, so it has to run before the colours are
    // applied.
    acb->ACB_Page_Init();
    ASSERT_FALSE(acb->ADJ_Columns.empty());
    // The low byte is the red part, so 0x030201 must appear in the style sheet as #010203.
    Colours().Set_On_Color(98, 0x030201);
    Window->Apply_Colors_Main_Window();
    const AutoCalibration_Page::ADJ_Column& column = acb->ADJ_Columns.front();
    EXPECT_TRUE(column.Factor->styleSheet().contains("color: #010203")) << column.Factor->styleSheet().toStdString();
    EXPECT_TRUE(column.Reference->styleSheet().contains("color: #808000"));
    EXPECT_TRUE(column.Test->styleSheet().contains("color: #896701")) << column.Test->styleSheet().toStdString();
}

TEST(Colour_Sheet, ATextColourReplacesOnlyTheColourProperty)
{
    QLabel label;
    // The sheet holds "color:" twice, the first time as the end of "background-color:". A plain
    // text replacement would spoil the background, which must stay as it is.
    label.setStyleSheet("QLabel { background-color: #ffd24d; color: #000000; }");
    Put_Colour(&label, Colour_Role::Text, QColor(1, 2, 3));
    EXPECT_EQ(label.styleSheet(), "QLabel { background-color: #ffd24d; color: #010203; }");
    QLabel plain;
    // A control without a sheet of its own gets the colour through the palette and must not be
    // given a sheet.
    Put_Colour(&plain, Colour_Role::Text, QColor(1, 2, 3));
    EXPECT_TRUE(plain.styleSheet().isEmpty());
    EXPECT_EQ(plain.palette().color(QPalette::WindowText), QColor(1, 2, 3));
}

namespace
{
// True when some pixel of the control's picture is near the colour (text is anti-aliased).
bool Shows_Colour(QWidget* control, const QColor& colour)
{
    const QImage image = control->grab().toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor p = image.pixelColor(x, y);
            if (std::abs(p.red() - colour.red()) + std::abs(p.green() - colour.green())
                    + std::abs(p.blue() - colour.blue())
                < 24)
                return true;
        }
    return false;
}
} // namespace

TEST_F(Colour_Program, UnderTheSkinTheItemsShowAndTheTextItemsTakeTheSkinsColour)
{
    // The skin file must be in place before the start, because the settings already name it.
    QDir(Program.Base.path()).mkpath("Skins");
    ASSERT_TRUE(Program.Write("Skins/Green.qss", "QWidget { color: #00ff00; }"));
    Start("Skin_On  True {}\r\nSkin_Data  Green {}\r\nColors_ON  True {}\r\n");
    const bool Plain_Bold = Control("Label_GEN_Power")->font().bold();
    EXPECT_TRUE(Plain_Bold);
    // Each advance of this timer can run the next queued event, so the test decides when the skin
    // and the recolouring take place.
    auto timer = std::make_unique<Manual_Event_Timer>([this] { Window->Events().Run_Queued_Event(); });
    // The reference is taken before the timer is handed to the window. It stays valid because the
    // move passes on the ownership and leaves the object where it is.
    Manual_Event_Timer& events = *timer;
    Window->Use_Event_Timer(std::move(timer));
    Window->Queue_Event(Delayed_Event_Queue::Skin_Start, 500);
    events.Advance(500);
    events.Advance(500);
    // The skin is loaded and its text colour known, but the recolouring is still waiting in the
    // queue. The next advance runs it and must leave nothing behind.
    ASSERT_EQ(Window->Events().Event_Kind_At(1), Delayed_Event_Queue::Apply_Colors);
    EXPECT_EQ(Colours().Skin_Text_Color(), Lime);
    events.Advance(200);
    EXPECT_EQ(Window->Events().Event_Count(), 0);

    QLabel* rpm = Window->TabSheet_General->Panel_GEN_RPM;
    // Digits give the label enough strokes for the pixel search below; an empty label would show
    // no text colour at all.
    rpm->setText("8888");
    EXPECT_EQ(Text_Of(rpm), Rgb(Blue));
    // The captions keep the bold font they have in the plain look.
    EXPECT_EQ(Control("Label_GEN_Power")->font().bold(), Plain_Bold);
    EXPECT_TRUE(Shows_Colour(rpm, Rgb(Blue)));
    // Lime is the skin's text colour for all widgets, so its absence proves that the item's own
    // colour wins over the skin.
    EXPECT_FALSE(Shows_Colour(rpm, Rgb(Lime)));
    EXPECT_FALSE(Dialog->styleSheet().isEmpty()); // the dialog wears the skin too

    Page()->CheckBox_Colors->click(); // the grey scheme under the skin
    EXPECT_EQ(Text_Of(rpm), Rgb(Lime));
    EXPECT_TRUE(Shows_Colour(rpm, Rgb(Lime)));
    // Background items do not take the skin's colour; with the scheme off they fall back to their
    // OFF colour.
    EXPECT_EQ(Background_Of(Control("Panel_GEN_Gas_Injectors")), Rgb(Gray));
    EXPECT_TRUE(Shows_Colour(Control("Panel_GEN_Gas_Injectors"), Rgb(Gray)));
    // Over the skin the status labels let it through.
    EXPECT_FALSE(Window->Label_PortStatus->autoFillBackground());
    Page()->CheckBox_Colors->click();
    EXPECT_TRUE(Window->Label_PortStatus->autoFillBackground());
    EXPECT_TRUE(Shows_Colour(rpm, Rgb(Blue)));

    // Back in the plain look the declarations go and the palette colours show.
    Page()->CheckBox_Skinned->click();
    // Taking the skin off queues several steps. Each advance uses the interval the timer was last
    // given, and the limit of ten keeps a queue that refills itself from hanging the test.
    for (int i = 0; i < 10 && Window->Events().Event_Count() > 0; ++i)
        events.Advance(events.Interval);
    EXPECT_TRUE(Window->styleSheet().isEmpty());
    EXPECT_TRUE(rpm->styleSheet().isEmpty());
    EXPECT_TRUE(Shows_Colour(rpm, Rgb(Blue)));
    EXPECT_TRUE(Control("Label_GEN_Power")->font().bold());
}

namespace
{
// Adds a hand-driven event timer and two skins with different text colours to the colour tests,
// for changes of the look that take effect over several queued events.
class Look_Refresh : public Colour_Program
{
protected:
    void Start_With_Timer(const QByteArray& settings)
    {
        QDir(Program.Base.path()).mkpath("Skins");
        ASSERT_TRUE(Program.Write("Skins/Green.qss", "QWidget { color: #00ff00; }"));
        ASSERT_TRUE(Program.Write("Skins/Red.qss", "QWidget { color: #ff0000; }"));
        Start(settings);
        auto timer = std::make_unique<Manual_Event_Timer>([this] { Window->Events().Run_Queued_Event(); });
        // The window owns the timer after the next line. This plain pointer only drives it and
        // must not be used once the window has replaced it.
        Events = timer.get();
        Window->Use_Event_Timer(std::move(timer));
        Window->Queue_Event(Delayed_Event_Queue::Skin_Start, 500);
        Run_Queue();
    }
    // Runs the events until none is left, but at most ten, so a queue that never empties ends in a
    // failed check instead of an endless loop.
    void Run_Queue()
    {
        for (int i = 0; i < 10 && Window->Events().Event_Count() > 0; ++i)
            Events->Advance(Events->Interval);
    }
    Manual_Event_Timer* Events = nullptr;
};
} // namespace

TEST_F(Look_Refresh, ALanguageChangeSetsTheGroupCaptionsAgain)
{
    Start("Skin_On  False {}\r\n");
    auto* box = Window->findChild<QGroupBox*>("GroupBox_Colors");
    auto* program_box = Window->findChild<QGroupBox*>("GroupBox_About_Program");
    // The titles are spoiled first, since the program already starts in English and the right
    // captions would otherwise prove nothing.
    box->setTitle("stale");
    program_box->setTitle("stale");
    Page()->ComboBox_Language->setCurrentText("English");
    Page()->ComboBox_LanguageChange();
    EXPECT_EQ(box->title(), "Colors");
    EXPECT_EQ(program_box->title(), "Program  ");
}

TEST_F(Look_Refresh, ThePlainLookShowsTheConfiguredFontAgain)
{
    Start_With_Timer("Skin_On  True {}\r\nFont_Size  13 {}\r\n");
    // A font set on the page control itself stands for what a skin may leave there. Without a
    // fresh application of the configured size, the 7 would survive the change of look.
    QFont skinned = Window->PageControl_ViretoGAS->font();
    skinned.setPointSize(7);
    Window->PageControl_ViretoGAS->setFont(skinned);
    Page()->CheckBox_Skinned->click();
    ASSERT_FALSE(Settings().Skin_On);
    Run_Queue();
    EXPECT_EQ(Window->PageControl_ViretoGAS->font().pointSize(), 13);
}

TEST_F(Look_Refresh, AnotherSkinFromTheListGivesItsTextColourToTheItems)
{
    Start_With_Timer("Skin_On  True {}\r\nSkin_Data  Green {}\r\nColors_ON  False {}\r\n");
    QLabel* rpm = Window->TabSheet_General->Panel_GEN_RPM;
    EXPECT_EQ(Text_Of(rpm), Rgb(Lime));
    Page()->ComboBox_Skins->setCurrentText("Red");
    // The skin's text colour changes with the choice itself, while the controls follow only when
    // the queued recolouring has run.
    EXPECT_EQ(Colours().Skin_Text_Color(), Red);
    ASSERT_EQ(Window->Events().Event_Kind_At(1), Delayed_Event_Queue::Apply_Colors);
    Run_Queue();
    EXPECT_EQ(Text_Of(rpm), Rgb(Red));
    rpm->setText("8888");
    EXPECT_TRUE(Shows_Colour(rpm, Rgb(Red)));
    // The background items keep their grey colours.
    EXPECT_EQ(Background_Of(Control("Panel_GEN_Petrol_Injectors")), Rgb(0xC0C0C0));
}

TEST_F(Colour_Program, ScreenshotsOfTheDialogAndTheRecolouredWindow)
{
    Start("Skin_On  False {}\r\n");
    // The sizes belong to the main window. The dialog is checked at each of them, because it must
    // fit into the smaller one too.
    for (const QSize size : { QSize(1366, 768), QSize(1920, 1080) }) {
        Window->resize(size);
        Open_Dialog();
        QCoreApplication::processEvents();
        const QImage dialog = Dialog->grab().toImage();
        EXPECT_GE(dialog.width(), 467);
        EXPECT_LE(dialog.width(), size.width());
        // Every control of the dialog lies inside it.
        for (QWidget* w : Dialog->findChildren<QWidget*>())
            if (w->isVisible() && w->parentWidget() == Dialog->Panel_Color) {
                EXPECT_TRUE(Dialog->rect().contains(QRect(w->mapTo(Dialog, QPoint(0, 0)), w->size())))
                    << w->objectName().toStdString();
            }
        // The pictures are kept only when this environment variable names a folder; an ordinary
        // run checks the geometry and writes nothing.
        const QString keep = qEnvironmentVariable("VIRETO_SCREENSHOT_DIR");
        if (!keep.isEmpty()) {
            dialog.save(QDir(keep).filePath(QStringLiteral("colour_dialog_%1.png").arg(size.width())));
            Window->grab().save(QDir(keep).filePath(QStringLiteral("colour_main_%1.png").arg(size.width())));
        }
        Dialog->close();
    }
}

TEST_F(Colour_Program, UnderTheSkinTheBarsStatusLabelsShowTheirItemsAtEachChange)
{
    QDir(Program.Base.path()).mkpath("Skins");
    ASSERT_TRUE(Program.Write("Skins/Green.qss", "QWidget { color: #00ff00; }"));
    Start("Skin_On  True {}\r\nSkin_Data  Green {}\r\nColors_ON  True {}\r\n");
    auto timer = std::make_unique<Manual_Event_Timer>([this] { Window->Events().Run_Queued_Event(); });
    Manual_Event_Timer& events = *timer;
    Window->Use_Event_Timer(std::move(timer));
    Window->Queue_Event(Delayed_Event_Queue::Skin_Start, 500);
    for (int i = 0; i < 10 && Window->Events().Event_Count() > 0; ++i)
        events.Advance(500);
    ASSERT_TRUE(Window->Skins().Active());
    // Red and blue are set because both differ from the skin's lime, so the pixel search can tell
    // an item's colour from the skin's.
    Colours().Set_On_Color(13, Red); // gas mode text
    Colours().Set_On_Color(15, Blue); // petrol mode text
    Colours().Set_On_Color(37, Red); // connected text
    Colours().Set_On_Color(49, Blue); // not connected text

    // The test makes a link host of its own over the running program's context and window, so the
    // work mode can be changed without an exchange with a controller.
    struct Host : ViretoGAS_Link_Host {
        using ViretoGAS_Link_Host::ViretoGAS_Link_Host;
    } host(Program.Context, *Window);
    QLabel* mode = Window->Label_WorkMode;
    host.Show_Work_Mode(QStringLiteral("Panel_WorkMode_Gas"), 12, 13);
    EXPECT_EQ(Text_Of(mode), Rgb(Red));
    EXPECT_TRUE(Shows_Colour(mode, Rgb(Red))) << mode->styleSheet().toStdString();
    // The second mode must replace the first one's colour, so the label may show neither the red
    // of before nor the lime of the skin.
    host.Show_Work_Mode(QStringLiteral("Panel_WorkMode_Petrol"), 14, 15);
    EXPECT_TRUE(Shows_Colour(mode, Rgb(Blue))) << mode->styleSheet().toStdString();
    EXPECT_FALSE(Shows_Colour(mode, Rgb(Red)));
    EXPECT_FALSE(Shows_Colour(mode, Rgb(Lime))) << "the skin's text colour";

    // The link quality between two applications of the colours.
    QLabel* quality = Window->Label_ConnectStatus_PerCent;
    // The number passed is followed by its text item: 36 shows the red set for item 37, and 48
    // below shows the blue set for item 49.
    Window->Show_Link_Quality(88, 36);
    EXPECT_EQ(quality->text(), "88%");
    EXPECT_TRUE(Shows_Colour(quality, Rgb(Red))) << quality->styleSheet().toStdString();
    Window->Show_Link_Quality(12, 48);
    EXPECT_TRUE(Shows_Colour(quality, Rgb(Blue))) << quality->styleSheet().toStdString();
    // The old colour must be gone from the sheet, not just overruled by a later declaration, or
    // the sheet would grow with each change of the quality.
    EXPECT_FALSE(quality->styleSheet().contains(Rgb(Red).name()));
    // In the scheme that lets the skin through, the label goes on doing so and wears the skin's text colour.
    Page()->CheckBox_Colors->click();
    ASSERT_FALSE(quality->autoFillBackground());
    Window->Show_Link_Quality(88, 36);
    EXPECT_FALSE(quality->autoFillBackground());
    EXPECT_TRUE(Shows_Colour(quality, Rgb(Lime))) << quality->styleSheet().toStdString();
    Page()->CheckBox_Colors->click();

    // In the plain look the label's colours are the palette's again.
    Page()->CheckBox_Skinned->click();
    for (int i = 0; i < 10 && Window->Events().Event_Count() > 0; ++i)
        events.Advance(events.Interval);
    // With the skin gone the label needs no sheet, and the red of item 37 has to arrive through
    // the palette.
    Window->Show_Link_Quality(50, 36);
    EXPECT_TRUE(quality->styleSheet().isEmpty()) << quality->styleSheet().toStdString();
    EXPECT_EQ(Text_Of(quality), Rgb(Red));
}
