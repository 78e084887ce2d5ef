/*
 * Checks the sizes, families and colours that the main window's controls end up with after a
 * start, a click in the font dialog, a settings load or a language change. Most tests start the
 * whole program with a few lines of settings text, click its real buttons and read the result back
 * from controls looked up by name. The font and colour choosers are replaced by functions that
 * return values prepared by the test, so no system dialog opens. A shared table of design values
 * is what the reset, the dialog's Default button and the default settings are measured against.
 * Start has to run before the window, the dialog or the settings are used.
 */
#include "calibration/forms/form_ico.h"
#include "calibration/forms/form_sim.h"
#include "config/settings.h"
#include "platform/forms/control_index.h"
#include "started_viretogas.h"
#include "ui2d/forms/form_font.h"
#include "ui2d/forms/form_viretogas.h"
#include "ui2d/forms/main_window_fonts.h"
#include "ui2d/forms/settings_page.h"
#include "ui2d/forms/viretogas_general.h"
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace
{
// QRgb holds alpha, red, green and blue from the top byte down. The alpha is FF in each, so the
// values can be compared directly with an opaque palette colour, and none of them equals the 0
// that the tables use for "not checked".
constexpr QRgb Blue = 0xFF0000FF;
constexpr QRgb Navy = 0xFF000080;
constexpr QRgb Purple = 0xFF800080;
constexpr QRgb Teal = 0xFF008080;
constexpr QRgb Maroon = 0xFF800000;
constexpr QRgb Olive = 0xFF808000;
constexpr QRgb Green = 0xFF008000;
constexpr QRgb Black = 0xFF000000;

// Qt paints a button's text with the ButtonText role and a label's with WindowText. Reading the
// wrong role would return a colour that isn't the one on the screen.
QRgb Text_Colour(const QWidget* w)
{
    const QPalette::ColorRole role
        = qobject_cast<const QAbstractButton*>(w) ? QPalette::ButtonText : QPalette::WindowText;
    return w->palette().color(role).rgba();
}

// Window and Dialog point into the program started by Start and stay null until then. Tests that
// need files in the base folder write them through Program first and call Start afterwards.
class Main_Window_Fonts : public ::testing::Test
{
protected:
    // The bytes are the settings text the program starts with; the empty default starts it without
    // any lines from the test. The choosers can be replaced only after the start, because the
    // dialog doesn't exist earlier.
    void Start(const QByteArray& settings = {})
    {
        Program.Start_Program_Plain(settings);
        Window = Program.Program->Windows.Form_ViretoGAS;
        Dialog = Program.Program->Windows.Form_Font;
        // Next_Font is read when the chooser runs, not when it is installed, so a test can set a
        // new answer before each click. The font passed in is ignored.
        Dialog->Choose_Font = [this](const QFont&) { return Next_Font; };
        Dialog->Choose_Colour = [this](const QColor&) { return Next_Colour; };
    }
    // Searches all levels below the window by object name. A missing name records a failure but
    // still returns null, so Size and other direct uses need a name that exists.
    QWidget* Control(const char* name)
    {
        QWidget* w = Window->findChild<QWidget*>(QLatin1String(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    // Reads the size the control resolves to, including what it inherits from its parents, so it
    // doesn't tell whether the size was set on the control itself.
    int Size(const char* name) { return Control(name)->font().pointSize(); }
    Settings_Class& Settings() { return *Program.Context.Settings; }

    Started_ViretoGAS Program;
    TForm_ViretoGAS* Window = nullptr;
    TForm_Font* Dialog = nullptr;
    std::optional<QFont> Next_Font;
    std::optional<QColor> Next_Colour;
};

// Design sizes and colours of the value displays.
struct Design_Case {
    const char* Control;
    // 0 leaves the size unchecked, as for Label_GEN_PETROL, where only the colour counts.
    int Size;
    QRgb Colour; // 0: not part of the design
};
// Label_ rows and Panel_ rows are both needed: the text offset moves captions such as
// Label_GEN_RPM (14) but not digits such as Panel_GEN_RPM (70). Button_Input is 10 here, yet 8 in
// the fixed fonts it gets when the bar option is switched off.
const Design_Case Design_Cases[] = {
    { "Label_PortStatus", 8, 0 },
    { "Label_ConnectStatus", 8, 0 },
    { "Label_WorkMode", 8, 0 },
    { "Button_Gas_Fors1", 14, 0 },
    { "Button_Gas_Fors8", 14, 0 },
    { "Button_Gas_Fors_All", 14, 0 },
    { "Button_Input", 10, 0 },
    { "Label_GEN_RPM", 14, Blue },
    { "Panel_GEN_RPM", 70, Blue },
    { "Label_GEN_Power", 10, Navy },
    { "Panel_GEN_Power", 30, Navy },
    { "Label_GEN_Lambda", 10, Purple },
    { "Panel_GEN_Lambda", 30, Purple },
    { "Label_GEN_PressVap", 10, Teal },
    { "Panel_GEN_PressDiff", 30, Teal },
    { "Label_GEN_TempGas", 10, Maroon },
    { "Panel_GEN_TempInside", 30, Maroon },
    { "Panel_GEN_TempVap_KR", 70, Maroon },
    { "Label_GEN_PETROL", 0, Olive },
    { "Label_GEN_GAS", 0, Green },
    { "Label_CLB_PressColl", 10, 0 },
    { "Label_CLB_RPM_Value", 40, Blue },
    { "Label_ACB_Petrol_Gas", 10, 0 },
    { "Panel_ACB_Pet_Pet", 20, 0 },
    { "Label_ACB_SCR", 16, 0 },
    { "Label_ACB_Process", 16, 0 },
    { "Label_ACB_Prompt", 13, 0 },
};

} // namespace

// The font tables refer to controls by name, so a renamed control would silently drop out of them.
// Unmatched names are collected first, and a single failure then lists them all.
TEST_F(Main_Window_Fonts, EveryRowOfTheTablesNamesAControlOfTheWindow)
{
    Start();
    QStringList missing;
    for (const Design_Font_Row& row : Design_Font_Rows())
        if (Controls_Of_Row(Control_Index(*Window), row.Control).isEmpty())
            missing << QLatin1String(row.Control);
    // The grade table depends on the bar flag, so both variants are checked.
    for (bool bar : { false, true })
        for (const Font_Grade_Row& row : Font_Grade_Rows(bar))
            if (Controls_Of_Row(Control_Index(*Window), row.Control).isEmpty())
                missing << QLatin1String(row.Control);
    EXPECT_TRUE(missing.isEmpty()) << missing.join(u' ').toStdString();
    // A pattern stands for the whole family of controls: nine injector buttons.
    EXPECT_EQ(Controls_Of_Row(Control_Index(*Window), "Button_Gas_Fors*").size(), 9);
}

TEST_F(Main_Window_Fonts, TheValueDisplaysStartAtTheirDesignSizesAndColours)
{
    Start();
    // After the start the colour items paint over the design colours; the reset alone gives the design.
    Reset_Main_Window_Fonts(Window, Program.Context.Configuration->Inject_Num);
    for (const Design_Case& c : Design_Cases) {
        QWidget* w = Control(c.Control);
        // Control has already recorded the failure; skipping the row keeps the null pointer from
        // being used and lets the other rows run.
        if (!w)
            continue;
        if (c.Size) {
            EXPECT_EQ(w->font().pointSize(), c.Size) << c.Control;
        }
        if (c.Colour) {
            EXPECT_EQ(Text_Colour(w), c.Colour) << c.Control;
        }
    }
}

// The offset is added to the design size of the captions only. Default has to return to the design
// itself, not to the offset the file started with: Label_GEN_RPM goes 16, 19 and then 14, not back
// to 16.
TEST_F(Main_Window_Fonts, TheTextOffsetReachesTheCaptionsAndDefaultPutsTheDesignBack)
{
    // An offset read from the file is on the captions from the start.
    Start("Graph_Text_Size              2 {}\r\n");
    EXPECT_EQ(Size("Label_GEN_RPM"), 16);
    EXPECT_EQ(Size("Label_ACB_Prompt"), 15);
    EXPECT_EQ(Size("Panel_GEN_RPM"), 70) << "the digits keep their size";
    EXPECT_EQ(Size("Button_Gas_Fors1"), 14) << "the bar follows the offset only with its option";

    for (int i = 0; i < 3; ++i)
        Dialog->Button_FONT_Text_Size_P->click();
    // The file's 2 and three clicks make an offset of 5, so 14 becomes 19, 10 becomes 15 and 16
    // becomes 21. The digits stay at 30 and the bar at 8.
    EXPECT_EQ(Size("Label_GEN_RPM"), 19);
    EXPECT_EQ(Size("Label_GEN_PressVap"), 15);
    EXPECT_EQ(Size("Label_CLB_PressColl"), 15);
    EXPECT_EQ(Size("Label_ACB_SCR"), 21);
    EXPECT_EQ(Size("Panel_GEN_PressVap"), 30);
    EXPECT_EQ(Size("Label_PortStatus"), 8);

    Dialog->Button_FONT_Default->click();
    for (const Design_Case& c : Design_Cases)
        if (c.Size) {
            EXPECT_EQ(Size(c.Control), c.Size) << c.Control << " after Default";
        }
    EXPECT_EQ(Text_Colour(Control("Panel_GEN_RPM")), Blue);
}

// Applying an offset to sizes that already carry one would make captions grow with every load. The
// test first moves the sizes away from the file's state, then loads, goes to the defaults and
// loads twice more.
TEST_F(Main_Window_Fonts, LoadedOrDefaultSettingsPutTheDesignSizesBackBeforeTheirOffset)
{
    // The skin is off and the colour items are on, so the RPM colour after a load must be the
    // file's clRed. That makes it visible whether the colours are painted after the reset, which
    // alone would leave the design blue.
    Start("Graph_Text_Size              2 {}\r\nSkin_On  False {}\r\nColors_ON  True {}\r\n"
          "Color_RPM_ON  clRed {}\r\n");
    QPushButton* load = Window->TabSheet_Settings->Button_INI_Load;
    QPushButton* defaults = Window->TabSheet_Settings->Button_INI_Default;
    // A disabled button ignores click(), and the load below would then do nothing.
    ASSERT_TRUE(load->isEnabled());
    for (int i = 0; i < 3; ++i)
        Dialog->Button_FONT_Text_Size_P->click();
    // 14 by design, 2 from the file and 3 from the clicks.
    ASSERT_EQ(Size("Label_GEN_RPM"), 19);

    // The file's offset of 2 on the design size, not on the 3 points already added.
    load->click();
    EXPECT_EQ(Settings().Graph_Text_Size, 2);
    EXPECT_EQ(Size("Label_GEN_RPM"), 16);
    EXPECT_EQ(Size("Label_GEN_PressVap"), 12);
    EXPECT_EQ(Size("Label_ACB_Prompt"), 15);
    EXPECT_EQ(Size("Panel_GEN_RPM"), 70);
    // The colour item, not the design blue, after the reset.
    EXPECT_EQ(Text_Colour(Control("Panel_GEN_RPM")), 0xFFFF0000);
    EXPECT_EQ(Text_Colour(Control("Label_GEN_RPM")), 0xFFFF0000);

    defaults->click();
    // The default settings carry no offset, so the sizes below must equal the design table
    // exactly.
    EXPECT_EQ(Settings().Graph_Text_Size, 0);
    for (const Design_Case& c : Design_Cases)
        if (c.Size) {
            EXPECT_EQ(Size(c.Control), c.Size) << c.Control << " after the default settings";
        }
    // Loading twice adds nothing.
    load->click();
    load->click();
    // 14 + 2 again; an offset piling up over the two loads would give 18 or more.
    EXPECT_EQ(Size("Label_GEN_RPM"), 16);
}

// 14 - 30 would be -16, which Qt doesn't accept as a point size, so the caption stops at 1. The
// limit applies to the font only: the setting keeps its -30.
TEST_F(Main_Window_Fonts, NoOffsetTakesACaptionBelowOnePoint)
{
    Start("Graph_Text_Size              -30 {}\r\n");
    EXPECT_EQ(Size("Label_GEN_RPM"), 1);
    EXPECT_EQ(Settings().Graph_Text_Size, -30);
}

// With the option on, the bar's controls add the offset to their design sizes: 8, 14 and 10 become
// 9, 15 and 11 with an offset of 1. With it off they get fixed bold fonts that ignore the offset.
TEST_F(Main_Window_Fonts, TheBarFollowsTheOffsetWithItsOptionAndTakesFixedFontsWithout)
{
    Start("Graph_Text_Size              1 {}\r\n");
    Dialog->CheckBox_FONT_Tools_Bar->click();
    ASSERT_TRUE(Settings().Tools_Bar);
    EXPECT_EQ(Size("Label_PortStatus"), 9);
    EXPECT_EQ(Size("Button_Gas_Fors_All"), 15);
    EXPECT_EQ(Size("Button_Input"), 11);
    Dialog->Button_FONT_Text_Size_P->click();
    // The click raises the offset to 2, and the bar follows at once: 14 + 2.
    EXPECT_EQ(Size("Button_Gas_Fors3"), 16);

    Dialog->CheckBox_FONT_Tools_Bar->click();
    ASSERT_FALSE(Settings().Tools_Bar);
    // The offset is still 2 here, so a size of 8 or 14 shows that it was left out. A colour of 0
    // is not checked.
    const struct {
        const char* Control;
        int Size;
        QRgb Colour;
    } plain[] = {
        { "Label_PortStatus", 8, 0 },
        { "Label_Status", 8, 0 },
        { "Label_WorkMode", 8, Black },
        { "Button_Gas_Fors1", 14, Green },
        { "Button_Gas_Fors_All", 14, Green },
        { "Button_Input", 8, Navy },
    };
    for (const auto& c : plain) {
        EXPECT_EQ(Size(c.Control), c.Size) << c.Control;
        EXPECT_TRUE(Control(c.Control)->font().bold()) << c.Control;
        if (c.Colour) {
            EXPECT_EQ(Text_Colour(Control(c.Control)), c.Colour) << c.Control;
        }
    }
}

TEST(Cylinder_Font_Size, FewerCylindersGetLargerValues)
{
    // 5, 6 and 8 cylinders have sizes of their own. The other counts tried, 0, 3 and 7 among them,
    // get the same 24 as 4 cylinders.
    const std::pair<int, int> cases[] = { { 4, 24 }, { 5, 22 }, { 6, 20 }, { 8, 18 }, { 0, 24 }, { 3, 24 }, { 7, 24 } };
    for (const auto& [cylinders, points] : cases)
        EXPECT_EQ(Get_Cylinder_Font_Size(cylinders), points) << cylinders;

    // The per-cylinder values take it from the reset.
    QWidget main;
    // The reset finds controls by object name, so bare labels with the right names are enough. The
    // parent widget deletes them.
    auto* gas = new QLabel(&main);
    gas->setObjectName(QStringLiteral("Label_GEN_Gas_Time1"));
    auto* petrol = new QLabel(&main);
    petrol->setObjectName(QStringLiteral("Label_GEN_Petrol_Gas_Time6"));
    Reset_Main_Window_Fonts(&main, 6);
    EXPECT_EQ(gas->font().pointSize(), 20);
    EXPECT_EQ(petrol->font().pointSize(), 20);
    // The second reset takes 20 down to 18, so the size is set from the cylinder count and not
    // only raised.
    Reset_Main_Window_Fonts(&main, 8);
    EXPECT_EQ(gas->font().pointSize(), 18);
}

// The chosen font differs from the design in family, size and slant at once, so each row shows
// which of these parts its control accepted. Label_GEN_RPM, for example, takes the family but
// stays at 14, upright and blue.
TEST_F(Main_Window_Fonts, EachGroupOfControlsTakesItsOwnPartsOfAChosenFont)
{
    Start();
    QFont chosen(QStringLiteral("DejaVu Serif"), 13);
    chosen.setItalic(true);
    Next_Font = chosen;
    Dialog->Button_FONT_Setting->click();
    Next_Colour = QColor(Qt::red);
    Dialog->Button_FONT_Color->click();
    const QRgb red = QColor(Qt::red).rgba();

    const struct {
        const char* Control;
        int Size;
        bool Italic;
        QRgb Colour; // 0: not checked
    } cases[] = {
        // Whole font.
        { "PageControl_ViretoGAS", 13, true, red },
        { "Button_IN_New", 13, true, red },
        // Name and style; size and colour stay.
        { "Button_Gas_Fors1", 14, true, 0 },
        { "Label_PortStatus", 8, true, 0 },
        // Name only.
        { "Label_GEN_PressVap", 10, false, Teal },
        { "Label_GEN_RPM", 14, false, Blue },
        // Name, style and size.
        { "Label_ACB_RPM", 13, true, 0 },
        { "Label_OSC_RPM", 13, true, 0 },
    };
    for (const auto& c : cases) {
        const QFont font = Control(c.Control)->font();
        // family() returns the name that was asked for, not the font the system substitutes, so
        // the check holds even where DejaVu Serif isn't installed.
        EXPECT_EQ(font.family(), "DejaVu Serif") << c.Control;
        EXPECT_EQ(font.pointSize(), c.Size) << c.Control;
        EXPECT_EQ(font.italic(), c.Italic) << c.Control;
        if (c.Colour) {
            EXPECT_EQ(Text_Colour(Control(c.Control)), c.Colour) << c.Control;
        }
    }
    // Name, style and colour: the per-cylinder values keep their size.
    QWidget* cylinder = Control("Label_GEN_Gas_Time1");
    // Taken before the second choice, so that the 9 points of the new font can't pass for the old
    // size. The new font is upright as well, so the italic from the first choice has to go, while
    // the red stays.
    const int size = cylinder->font().pointSize();
    Next_Font = QFont(QStringLiteral("DejaVu Sans"), 9);
    Dialog->Button_FONT_Setting->click();
    EXPECT_EQ(cylinder->font().family(), "DejaVu Sans");
    EXPECT_FALSE(cylinder->font().italic());
    EXPECT_EQ(cylinder->font().pointSize(), size);
    EXPECT_EQ(Text_Colour(cylinder), red);
}

// The first show is the turning point: fonts applied before it are whole, but a later language
// change touches only the family. Deutsch_N in the settings gives the family that Deutsch brings
// with it.
TEST_F(Main_Window_Fonts, ALanguageChangeAfterTheFirstShowChangesOnlyTheFamily)
{
    ASSERT_TRUE(QDir(Program.Base.path()).mkpath(QStringLiteral("Language")));
    ASSERT_TRUE(Program.Write(QStringLiteral("Language/Deutsch.lng"), "Deutsch\r\n"));
    Start("Deutsch_N                    DejaVu Serif {}\r\nFont_Size                    12 {}\r\n");
    EXPECT_EQ(Window->PageControl_ViretoGAS->font().pointSize(), 12) << "the first fonts are whole";
    Window->show();
    // A size put on by another part of the program (the skin, the offset) stays.
    QFont big = Control("Button_IN_New")->font();
    // 21 is neither the configured 12 nor the 9 chosen later, so it can survive only if the
    // language change leaves sizes alone.
    big.setPointSize(21);
    Control("Button_IN_New")->setFont(big);

    Settings_Page* page = Window->TabSheet_Settings;
    page->ComboBox_Language->setCurrentText(QStringLiteral("Deutsch"));
    // Qt emits activated only when a user picks an entry, not when code sets the current text, so
    // the test emits it to set off the language change.
    emit page->ComboBox_Language->activated(page->ComboBox_Language->currentIndex());
    ASSERT_EQ(Settings().Language, "Deutsch");
    EXPECT_EQ(Control("Button_IN_New")->font().family(), "DejaVu Serif");
    EXPECT_EQ(Control("Button_IN_New")->font().pointSize(), 21);
    EXPECT_EQ(Window->PageControl_ViretoGAS->font().family(), "DejaVu Serif");

    // Afterwards a chosen font is whole again.
    Next_Font = QFont(QStringLiteral("DejaVu Sans"), 9);
    Dialog->Button_FONT_Setting->click();
    EXPECT_EQ(Control("Button_IN_New")->font().pointSize(), 9);
    Window->hide();
}

// The settings are changed directly, with no notice to the dialog, so the new font can reach it
// only when it is shown. The hide in between is needed because a window that is already visible
// isn't shown again.
TEST_F(Main_Window_Fonts, ADialogTakesTheConfiguredFontWhenShown)
{
    Start();
    Settings().Language_Font_Name = "DejaVu Serif";
    Settings().Font_Size = 15;
    QWidget* sim = Program.Program->Windows.Form_Sim;
    sim->show();
    EXPECT_EQ(sim->font().family(), "DejaVu Serif");
    EXPECT_EQ(sim->font().pointSize(), 15);
    sim->hide();
    // Changed while hidden: the next show takes the new font.
    Settings().Font_Size = 11;
    sim->show();
    EXPECT_EQ(sim->font().pointSize(), 11);
    sim->hide();
}

TEST_F(Main_Window_Fonts, TheFontDialogShowsTheLanguageTextsAndItsCaptionFollowsTheEnglishMenu)
{
    ASSERT_TRUE(QDir(Program.Base.path()).mkpath(QStringLiteral("Language")));
    // The first line is the language's name; each further line is a key, a space and the text.
    // Keys can be control names or shared words: "Default" supplies the text of
    // Button_FONT_Default.
    ASSERT_TRUE(Program.Write(QStringLiteral("Language/Deutsch.lng"),
        "Deutsch\r\nForm_FONT Schrift\r\nLabel_FONT_Text_Size Textgroesse\r\nButton_FONT_Setting Schriftart\r\n"
        "Default Standard\r\n"));
    Start("Language                     Deutsch {}\r\n");
    Dialog->show();
    EXPECT_EQ(Dialog->windowTitle(), "Schrift");
    EXPECT_EQ(Dialog->findChild<QLabel*>(QStringLiteral("Label_FONT_Text_Size"))->text(), "Textgroesse");
    EXPECT_EQ(Dialog->Button_FONT_Setting->text(), "Schriftart");
    EXPECT_EQ(Dialog->Button_FONT_Default->text(), "Standard");
    EXPECT_EQ(Dialog->findChild<QLabel*>(QStringLiteral("Label_FONT_ICO_OffSet"))->text(), "Frame indication display")
        << "a key the language lacks gives the English text";
    Dialog->hide();

    // The flag changes only the caption, and it takes effect at the next show; the button keeps
    // its German text.
    Settings().English_Menu = true;
    Dialog->show();
    EXPECT_EQ(Dialog->windowTitle(), "Font, Size, Style, Color");
    EXPECT_EQ(Dialog->Button_FONT_Setting->text(), "Schriftart");
    Dialog->hide();
}

// "Font" keeps the window as it is: a maximised main window stays maximised, with its maximise icon, while the
// dialog is open, while a font is chosen in it, and after it; a normal one stays normal.
TEST_F(Main_Window_Fonts, TheFontDialogKeepsTheMainWindowsState)
{
    Start();
    Window->showMaximized();
    ASSERT_TRUE(Window->isMaximized());
    Window->TabSheet_Settings->Button_Setup_Font->click();
    ASSERT_TRUE(Dialog->isVisible());
    EXPECT_TRUE(Window->isMaximized());
    EXPECT_TRUE(Window->isVisible());
    // Changing a visible window's flags makes Qt hide it, so visibility and the maximise button
    // are checked together with the maximised state.
    EXPECT_TRUE(Window->windowFlags() & Qt::WindowMaximizeButtonHint);
    QFont chosen = Window->font();
    chosen.setPointSize(12);
    Next_Font = chosen;
    Dialog->Button_FONT_Setting->click();
    // Window state changes may arrive as events; they are processed first so that a late change of
    // state isn't missed.
    QApplication::processEvents();
    EXPECT_TRUE(Window->isMaximized());
    Dialog->close();
    QApplication::processEvents();
    EXPECT_TRUE(Window->isMaximized());
    EXPECT_TRUE(Window->windowFlags() & Qt::WindowMaximizeButtonHint);

    // The second half runs the same button from a normal window, where the dialog must not
    // maximise it either.
    Window->showNormal();
    ASSERT_FALSE(Window->isMaximized());
    Window->TabSheet_Settings->Button_Setup_Font->click();
    EXPECT_FALSE(Window->isMaximized());
    Dialog->close();
    EXPECT_FALSE(Window->isMaximized());
    Window->hide();
}

// The indicator is opened before the clicks, so the new offset has to reach a window that already
// exists. It starts at the file's 4, and two clicks make it 6.
TEST_F(Main_Window_Fonts, TheFrameOffsetLaysOutTheOpenIndicatorWindows)
{
    Start("ICO_Disp_OffSet              4 {}\r\n");
    ICO_Windows_Manager& indicators = Window->General->Indicators();
    indicators.ICO_Show(1);
    TForm_ICO* ico = indicators.Window(1);
    ASSERT_TRUE(ico);
    QWidget* panel = ico->findChild<QWidget*>(QStringLiteral("Panel_ICO"));
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->x(), 4);
    Dialog->Button_FONT_ICO_OffSet_P->click();
    Dialog->Button_FONT_ICO_OffSet_P->click();
    EXPECT_EQ(panel->x(), 6);
    // The offset is taken off on both sides: 2 * 6 = 12.
    EXPECT_EQ(panel->width(), ico->width() - 12);
}

// At the largest font a fitter is likely to choose the main window still fits a 1366 x 768 screen below its title
// bar on every page: long texts break into lines and the oscilloscope's channel column scrolls.
TEST_F(Main_Window_Fonts, AtFourteenPointsEveryPageFitsTheSmallScreen)
{
    Start("Font_Size                    14 {}\r\n");
    Window->show();
    // This leaves 1358 x 730 for the window's contents.
    const QSize room(1366 - 2 * 4, 768 - 30 - 2 * 4); // the frame's borders and title bar
    for (int page = 0; page < Window->PageControl_ViretoGAS->count(); ++page) {
        Window->PageControl_ViretoGAS->setCurrentIndex(page);
        // Lets the layout settle for the new page before its least size is read.
        QApplication::processEvents();
        // The window can't shrink below its layout's minimum or an explicitly set one, so the
        // larger of the two counts in each direction.
        const QSize least = Window->minimumSizeHint().expandedTo(Window->minimumSize());
        EXPECT_LE(least.width(), room.width()) << "page " << page;
        EXPECT_LE(least.height(), room.height()) << "page " << page;
    }
    Window->hide();
}
