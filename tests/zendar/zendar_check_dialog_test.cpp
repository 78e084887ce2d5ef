/*
 * Drives the check's two dialogs and the rules behind them directly, with no controller or link.
 * Each dialog test fills a Links structure with lambdas that record what comes out, hands it over
 * with Set_Links, and then calls Activate to load the starting values. Arrow steps, clicks or
 * hand-emitted signals follow, and the recorded values are compared with the widgets' state. Two
 * tests call the plain rule functions instead, one for the step size and one for the configuration
 * flags.
 */
#include "config/configuration.h"
#include "zendar/forms/zendar_check_dialogs.h"
#include "zendar/zendar_check_dialog_rules.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

TEST(Zendar_Check_Dialogs, SensitivityIncrementAtOpening)
{
    // The 7 passed as the current step marks the values that leave it alone: 11, 305 and 1 give 7
    // back, while 12 to 300 gives 10 and 310 upwards gives 50.
    const std::pair<int, int> cases[]
        = { { 2, 2 }, { 10, 2 }, { 11, 7 }, { 12, 10 }, { 300, 10 }, { 305, 7 }, { 310, 50 }, { 2000, 50 }, { 1, 7 } };
    for (const auto& [value, increment] : cases)
        EXPECT_EQ(RPM_Sensitiv_Increment(value, 7), increment) << value;
}

TEST(Zendar_Check_Dialogs, SensitivityArrowsChangeTheirStepAtTenAndThreeHundred)
{
    TForm_RPM_set dialog;
    std::vector<int> sent;
    TForm_RPM_set::Links links;
    links.Sensitiv_Changed = [&](int value) { sent.push_back(value); };
    dialog.Set_Links(std::move(links));
    dialog.Activate(QStringLiteral("1:5"), 8, true, true);
    EXPECT_EQ(dialog.Increment(), 2);
    dialog.Step_Sensitiv(true); // 10: from here up by 10
    EXPECT_EQ(dialog.Position(), 10);
    EXPECT_EQ(dialog.Increment(), 10);
    dialog.Step_Sensitiv(true);
    EXPECT_EQ(dialog.Position(), 20);
    // The position counts hundredths, so 20 reads as 0.2, with the locale's decimal separator.
    EXPECT_EQ(dialog.Edit_RPM_Sensitiv->text(), QStringLiteral("0") + QLocale().decimalPoint() + "2");
    dialog.Activate(QStringLiteral("1:5"), 290, true, true);
    // The direction matters at a boundary: the plain rule gives 10 for 300, but arriving there by
    // the up arrow already sets 50, so the next step down lands on 250.
    dialog.Step_Sensitiv(true); // 300 after the up arrow: 50
    EXPECT_EQ(dialog.Increment(), 50);
    dialog.Step_Sensitiv(false); // 250
    dialog.Activate(QStringLiteral("1:5"), 310, true, true);
    dialog.Step_Sensitiv(false); // 260? no: 310 - 50
    EXPECT_EQ(dialog.Position(), 260);
    // Only arrow steps are reported; the 8, 290 and 310 loaded by Activate are absent.
    EXPECT_EQ(sent, (std::vector<int> { 10, 20, 300, 250, 260 }));
}

TEST(Zendar_Check_Dialogs, VirtualRPMHidesTheSensitivity)
{
    TForm_RPM_set dialog;
    dialog.Activate(QStringLiteral("1:3"), 250, true, false);
    // A child of a hidden window is never visible, so without this the checks for hidden fields
    // would pass for nothing.
    dialog.show();
    EXPECT_FALSE(dialog.Edit_RPM_Sensitiv->isVisible());
    EXPECT_FALSE(dialog.Label_RPM_Sensitiv->isVisible());
    EXPECT_EQ(dialog.ComboBox_RPM_Source->currentText(), "1:3");
    dialog.Activate(QStringLiteral("1:3"), 250, true, true);
    EXPECT_TRUE(dialog.Edit_RPM_Sensitiv->isVisible());
    EXPECT_EQ(dialog.Edit_RPM_Sensitiv->text(), QStringLiteral("2") + QLocale().decimalPoint() + "5");
}

TEST(Zendar_Check_Dialogs, ATypedRatioOutsideTheListIsReplacedAndSentAgain)
{
    TForm_RPM_set dialog;
    QStringList sent;
    TForm_RPM_set::Links links;
    links.Source_Changed = [&](const QString& ratio) { sent << ratio; };
    dialog.Set_Links(std::move(links));
    dialog.Activate(QStringLiteral("1:4"), 250, true, true);
    dialog.ComboBox_RPM_Source->setCurrentText(QStringLiteral("1:9"));
    // Setting the text in code does not emit this signal, so the test emits it to stand for the
    // end of typing.
    emit dialog.ComboBox_RPM_Source->lineEdit()->editingFinished();
    EXPECT_EQ(dialog.ComboBox_RPM_Source->currentText(), "1:4");
    dialog.ComboBox_RPM_Source->setCurrentText(QStringLiteral("1:2"));
    emit dialog.ComboBox_RPM_Source->activated(1);
    EXPECT_EQ(sent, (QStringList { "1:4", "1:2" }));
}

TEST(Zendar_Check_Dialogs, InjectionChoiceReachesTheConfiguration)
{
    Configuration_Class cfg;
    cfg.MonoInject = true;
    Apply_Injection_Choice(cfg, false);
    EXPECT_TRUE(cfg.NoSequentInject);
    EXPECT_TRUE(cfg.Petrol_Pass_ON);
    EXPECT_FALSE(cfg.MonoInject);
    // The same configuration is reused, so this call has to clear the two flags the first one set.
    Apply_Injection_Choice(cfg, true);
    EXPECT_FALSE(cfg.NoSequentInject);
    EXPECT_FALSE(cfg.Petrol_Pass_ON);
    EXPECT_FALSE(cfg.MonoInject);
}

TEST(Zendar_Check_Dialogs, InjectionDialogShowsTheTypeAndReportsTheChoice)
{
    TForm_Injection_Set dialog;
    std::vector<bool> chosen;
    int cancelled = 0;
    TForm_Injection_Set::Links links;
    links.Continue = [&](bool sequential) { chosen.push_back(sequential); };
    links.Cancel = [&] { ++cancelled; };
    dialog.Set_Links(std::move(links));
    // The senses are opposite: true here selects non-sequential, while true from Continue means
    // sequential.
    dialog.Activate(true);
    EXPECT_TRUE(dialog.RadioButton_NoSequentInjection->isChecked());
    QTest::mouseClick(dialog.Label_NoSequentInjection, Qt::LeftButton); // already chosen: nothing changes
    EXPECT_TRUE(dialog.RadioButton_NoSequentInjection->isChecked());
    QTest::mouseClick(dialog.Label_SequentInjection, Qt::LeftButton);
    EXPECT_TRUE(dialog.RadioButton_SequentInjection->isChecked());
    QTest::mouseClick(dialog.Button_Continue, Qt::LeftButton);
    dialog.Activate(false);
    EXPECT_TRUE(dialog.RadioButton_SequentInjection->isChecked());
    QTest::mouseClick(dialog.Button_Cancel, Qt::LeftButton);
    EXPECT_EQ(chosen, (std::vector<bool> { true }));
    EXPECT_EQ(cancelled, 1);
}
