// Sorvik's password window inside the started program, without a controller: the block is handed to the link's
// lock as the check at connection would hand it.
#include "config/settings.h"
#include "link/link_session.h"
#include "link/password_lock.h"
#include "link/script_programs.h"
#include "platform/forms/vector_button.h"
#include "platform/forms/vector_controls.h"
#include "platform/forms/vector_hud.h"
#include "platform/forms/vector_label.h"
#include "platform/forms/vector_text_box.h"
#include "program/program_link.h"
#include "started_sorvik.h"
#include "test_support.h"
#include "ui3d/forms/form_3d_indic.h"
#include "ui3d/forms/form_3d_psw.h"
#include "ui3d/forms/sorvik_look_3d.h"
#include "ui3d/forms/sorvik_tools_3d.h"
#include "ui3d/indic_caption_3d.h"
#include <gtest/gtest.h>

namespace
{

// Stands in for the language lookup: it returns the key itself in angle brackets, so
// "Label_PSW_Name" becomes "<Label_PSW_Name>" and the expected caption shows which texts were
// looked up and where they landed.
QString Key_Text(const QString& key)
{
    return QLatin1Char('<') + key + QLatin1Char('>');
}

// One row of the caption table. Named is the expected outcome: true only in the row where both
// flags are set and the name is not empty; each other row breaks just one of these three
// conditions.
struct Caption_Case {
    bool Check_Password;
    bool Shown_Once;
    const char* Name;
    bool Named;
};

// Start must run first in each test: the other helpers reach through Context.Link_Owner and
// Program, which they use without a null check.
class Sorvik_Password_3D : public ::testing::Test, protected Started_Sorvik
{
protected:
    void Start(bool check_password)
    {
        // The settings file has to exist before Start_Program, because CheckPassword is expected
        // to come from it; the last assertion of this method confirms that the value arrived.
        ASSERT_TRUE(Write(QStringLiteral("Sorvik.ini"),
            QByteArray("Search_Port False {}\nCheckPassword ") + (check_password ? "True" : "False") + " {}\n"));
        Start_Program();
        ASSERT_EQ(Context.Settings->CheckPassword, check_password);
    }
    Password_Lock& Lock() { return Context.Link_Owner->Session()->Lock(); }
    void Connect_Block(const QByteArray& password, const QByteArray& info)
    {
        // The password and the info text are encoded into a block and given straight to the lock,
        // so the code behind the check runs without any serial traffic.
        const Password_Block block = Encode_Password_Block(password, info);
        Lock().Check_On_Connect(block);
    }
    QString Indic_Title() { return Program->Form_3D_Indic->HUD().Title(); }
};

} // namespace

TEST(Indic_3D_Caption, TheInstallerIsNamedOnlyWithThePasswordCheckAfterTheFirstShow)
{
    const QString base = QStringLiteral("<Window_3D_Indic>   Sorvik  <Version> 1.11  <Date> 2014.04.28");
    const Caption_Case cases[] = {
        { true, true, "Ivan", true },
        { false, true, "Ivan", false },
        { true, false, "Ivan", false },
        { true, true, "", false },
    };
    for (const Caption_Case& c : cases) {
        Indic_3D_Caption_Input in;
        in.Program_Name = QStringLiteral("Sorvik");
        in.Version = QStringLiteral("1.11");
        in.Date = QStringLiteral("2014.04.28");
        in.Check_Password = c.Check_Password;
        in.Shown_Once = c.Shown_Once;
        in.Installer_Name = QString::fromLatin1(c.Name);
        // The name follows the unchanged base after exactly 15 spaces. For the first row the tail
        // is "<Label_PSW_Name> - Ivan"; the other rows must equal the base with no trailing
        // spaces.
        const QString expected = c.Named
            ? base + QString(15, QLatin1Char(' ')) + QStringLiteral("<Label_PSW_Name> - ") + in.Installer_Name
            : base;
        EXPECT_EQ(Indic_3D_Caption(Key_Text, in), expected) << c.Check_Password << c.Shown_Once << c.Name;
    }
}

TEST_F(Sorvik_Password_3D, TheIndicationCaptionFollowsTheInstallerOfTheBlockWhileThePasswordCheckIsOn)
{
    Start(true);
    // The label comes from the program's own language texts, so the expectation holds whatever
    // language is loaded. Matching the end of the title also proves that only the second field of
    // "05.01.2026/Ivan//555" is shown, and not the 555 after it.
    const QString suffix = Context.Lang_Text(QStringLiteral("Label_PSW_Name")) + QStringLiteral(" - Ivan");
    Connect_Block("Secret", "05.01.2026/Ivan//555");
    EXPECT_TRUE(Indic_Title().endsWith(suffix)) << Indic_Title().toStdString();
    // A right password keeps the name; the reset clears it.
    Program->Form_3D_PSW->Password_Box()->Type_Text(QStringLiteral("Secret"));
    Program->Form_3D_PSW->Check();
    EXPECT_TRUE(Indic_Title().endsWith(suffix));
    Program->Tools_3D->Clear_Password(false);
    EXPECT_FALSE(Indic_Title().contains(QStringLiteral("Ivan"))) << Indic_Title().toStdString();
}

TEST_F(Sorvik_Password_3D, WithoutThePasswordCheckTheCaptionNeverNamesTheInstaller)
{
    Start(false);
    Connect_Block("Secret", "05.01.2026/Ivan");
    // The whole title is searched, not just its end, so the name may not turn up anywhere in it.
    EXPECT_FALSE(Indic_Title().contains(QStringLiteral("Ivan"))) << Indic_Title().toStdString();
}

TEST_F(Sorvik_Password_3D, TheOpenWindowTakesTheConfiguredFontExceptItsBoldPrompt)
{
    Start(false);
    // The look is changed before the block arrives, since Connect_Block is what opens the window
    // and the window has to open with these values.
    Program->Look->Font_3D.Family = QStringLiteral("Courier New");
    Program->Look->Font_3D.Size = 13;
    Program->Look->Font_3D.Colour = 0xFF102030;
    Connect_Block("Secret", "05.01.2026/Ivan");
    TForm_3D_PSW& psw = *Program->Form_3D_PSW;
    // The window opens although Start was given false: CheckPassword governs the name in the
    // caption, not whether the lock asks.
    ASSERT_TRUE(psw.PSW_3D_Open);
    // The font may reach the controls only after events have run, so one button is awaited before
    // the others are compared.
    ASSERT_TRUE(test_support::Wait_Until([&] { return psw.Check_Button()->Font().pixelSize() == 13; }));
    for (const QFont& f : { psw.Check_Button()->Font(), psw.Clear_Button()->Font(), psw.Password_Box()->Font(),
             psw.Comments_Memo()->Font(), psw.Save_Box()->Font(), psw.HUD().Title_Label()->Font() }) {
        EXPECT_EQ(f.family(), QStringLiteral("Courier New"));
        EXPECT_EQ(f.pixelSize(), 13);
    }
    EXPECT_EQ(psw.Check_Button()->Text_Colour_Of().rgba(), 0xFF102030u);
    // The prompt is the exception: it stays at 16 pixels and bold in its own family while the
    // controls around it go to 13.
    EXPECT_EQ(psw.Message_Label()->Font().pixelSize(), 16);
    EXPECT_TRUE(psw.Message_Label()->Font().bold());
    EXPECT_NE(psw.Message_Label()->Font().family(), QStringLiteral("Courier New"));
}

TEST_F(Sorvik_Password_3D, TheFactoryResetPutsTheInjectorFactorsBackToOne)
{
    Start(false);
    Injector_Factors_Class& factors = Context.Calibration.Factors;
    // Two cylinders are given factors beforehand, and the loop below then checks every cylinder up
    // to Injector_Cylinders_Max, including those never set here.
    ASSERT_TRUE(factors.Set_Factor(1, 150));
    ASSERT_TRUE(factors.Set_Factor(8, 100));
    Connect_Block("Pw", "05.01.2026");
    // True asks for the factory reset; the caption test passes false to clear the password.
    // Besides the factors, the lock must end up without a password and the window closed.
    Program->Tools_3D->Clear_Password(true);
    for (int c = 1; c <= Injector_Cylinders_Max; ++c)
        EXPECT_EQ(factors.Factor(c), Injector_Factor_One) << c;
    EXPECT_TRUE(Lock().PSW_Password.isEmpty());
    EXPECT_FALSE(Program->Form_3D_PSW->PSW_3D_Open);
}

TEST_F(Sorvik_Password_3D, AResizedWindowScalesItsLayoutAndKeepsTheMargins)
{
    Start(false);
    TForm_3D_PSW& psw = *Program->Form_3D_PSW;
    // The fitter resizes the window while it asks.
    Connect_Block("Secret", "05.01.2026");
    ASSERT_TRUE(psw.isVisible());
    // The difference between the design client size and the layout size is the margin, which keeps
    // its pixel size while the layout alone is scaled.
    const QSizeF design = TForm_3D_PSW::Design_Client;
    const QSizeF layout = psw.Design_Layout().size();
    // The order matters: 417 by 318 comes last so that the check after the loop sees a horizontal
    // scale of exactly 1.
    for (const QSize size : { QSize(517, 368), QSize(834, 636), QSize(417, 318) }) {
        psw.resize(size);
        // Scale is the client width less the fixed margin, divided by the layout width. At 517
        // wide, 100 more than the width that gives 1, it is therefore 1 + 100 / layout width.
        EXPECT_DOUBLE_EQ(psw.Layout().Scale_X(), (size.width() - (design.width() - layout.width())) / layout.width());
        EXPECT_DOUBLE_EQ(
            psw.Layout().Scale_Y(), (size.height() - (design.height() - layout.height())) / layout.height());
    }
    EXPECT_DOUBLE_EQ(psw.Layout().Scale_X(), 1.0);
}

// The factory reset writes the emptied block, then configuration blocks 1 to 3, then the correction map, and ends
// the transfer; it remembers nothing (no step 82). The map's steps run only while the controller has the map.
TEST(Sorvik_Password_Default_Program, BlocksGoOutInTheirOrder)
{
    const Pending_Action reset = Pending_Program(27, Program_Variant::Sorvik);
    ASSERT_EQ(reset.Kind, Pending_Kind::Program);
    EXPECT_TRUE(reset.Writes);
    Script_Program steps;
    // The program is flattened into the steps that are compared, in their original order.
    for (size_t i = 0; i < reset.Program.size(); ++i) {
        // The map's guard and its offset are no steps of their own.
        if (reset.Program[i] == 208) {
            // This skips the value after 208, and the loop's own increment then moves past it, so
            // both entries drop out. Without it the offset would be taken for a step.
            ++i;
            continue;
        }
        steps.push_back(reset.Program[i]);
    }
    // Only 208 and its offset were filtered out, so 212 and the -4 after it are still part of the
    // sequence.
    const Script_Program expected { 57, 79, 47, 80, 44, 47, 49, 45, 47, 50, 46, 47, 51, 100, 101, 47, 102, 212, -4, 54,
        Element_Load, 0 };
    // Comparing the whole vector catches a missing, extra or reordered step alike; an added 82
    // would fail here.
    EXPECT_EQ(steps, expected);
}
