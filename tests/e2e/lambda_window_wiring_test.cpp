// The corrector button of the Configuration page and its dialog in the started program: caption, hint, the
// dialog filled from the configuration's words, and the mode named again when the dialog closes.
#include "calibration/forms/form_lambda.h"
#include "config/forms/configuration_page.h"
#include "screenshots.h"
#include "started_viretogas.h"
#include "ui2d/forms/form_viretogas.h"
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace
{

class Lambda_Window_Wiring : public ::testing::Test, protected Started_ViretoGAS
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Write(QStringLiteral("ViretoGAS.ini"), "Show_New_Car   True {}\r\n"));
        Start_Program();
        Button = Program->Windows.Form_ViretoGAS->TabSheet_Configuration->Control_As<QPushButton>(
            QStringLiteral("Button_CFG_Lambda"));
        ASSERT_TRUE(Button);
    }
    QPushButton* Button = nullptr;
};

} // namespace

TEST_F(Lambda_Window_Wiring, TheButtonNamesTheModeAndOpensTheDialogOnTheWords)
{
    EXPECT_EQ(Button->text().simplified(), "Corrector. Mode : Translation");
    EXPECT_TRUE(Button->toolTip().startsWith("Setting modes corrector lambda sensor"))
        << Button->toolTip().toStdString();
    Context.Configuration->Lambda_Corr_U = 0x5000;
    Context.Configuration->Lambda_Corr_H = 165;
    Context.Configuration->Lambda_Corr_L = 335;
    // The capability set-up of a firmware with the corrector enables the button.
    Button->setEnabled(true);
    Button->click();
    TForm_Lambda& form = *Program->Windows.Form_Lambda;
    ASSERT_TRUE(form.isVisible());
    EXPECT_EQ(form.windowTitle(), "Lambda sensor corrector");
    EXPECT_TRUE(form.findChild<QRadioButton*>("RadioButton_Lambda_Emulation")->isChecked());
    EXPECT_FALSE(form.findChild<QLineEdit*>("Edit_Liambda_Corr_U")->isVisible()) << "not in the service mode";
    QCoreApplication::processEvents();
    test_support::Keep_Picture(form, QStringLiteral("e2e_form_lambda.png"));
    form.close();
    EXPECT_EQ(Button->text().simplified(), "Corrector. Mode : Emulation");
    EXPECT_EQ(Context.Configuration->Lambda_Corr_H, 165) << "shown and closed without an edit";
}
