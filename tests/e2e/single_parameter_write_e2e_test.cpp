#include "calibration/forms/form_lambda.h"
#include "config/configuration.h"
#include "config/forms/configuration_page.h"
#include "controller_emulator/controller_emulator.h"
#include "link/firmware_version.h"
#include "link/transmit_now.h"
#include "platform/forms/cfg_up_down.h"
#include "program/program_context.h"
#include "started_viretogas.h"
#include "test_support.h"
#include "ui2d/forms/form_viretogas.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

using emulator::Controller_Emulator;
using emulator::Controller_State;
using emulator::Protocol_Class;

namespace
{

// The parameter codes of every bulk write ('2') the controller received, one list per frame.
std::vector<std::vector<int>> Bulk_Writes(const std::vector<QByteArray>& frames)
{
    std::vector<std::vector<int>> writes;
    for (const QByteArray& frame : frames) {
        if (frame.size() < 6 || frame.at(1) != '2')
            continue;
        std::vector<int> codes;
        for (int i = 2; i + 2 <= frame.size() - 2; i += 3)
            codes.push_back(uint8_t(frame.at(i)));
        writes.push_back(codes);
    }
    return writes;
}

std::string Hex(const std::vector<int>& codes)
{
    std::string text;
    for (int code : codes)
        text += QByteArray::number(code, 16).toStdString() + " ";
    return text;
}

class Single_Parameter_Write_E2E : public ::testing::Test, protected Started_ViretoGAS
{
protected:
    void TearDown() override { Program.reset(); }

    void Start(int firmware)
    {
        ASSERT_TRUE(Plug(Controller_State::Defaults(QStringLiteral("Dunmar"), firmware, Protocol_Class::Scripted)))
            << Plug_Error.toStdString();
        ASSERT_TRUE(Name_Port("Show_New_Car True {}\nTransmit_Now True {}\nSave_Load_Data False {}\n"));
        Start_Program();
        Window = Program->Windows.Form_ViretoGAS;
        ASSERT_TRUE(test_support::Wait_Until(
            [&] { return Context.Link.Link_Connected && Controller->Count_Received('#') >= 3; }, 20000));
        Page = Window->TabSheet_Configuration;
    }
    // The fitter steps an up-down of the page; the list of the write it causes, once the controller has it.
    std::vector<int> Step_And_Wait(const char* up_down)
    {
        const size_t before = Bulk_Writes(Controller->Received_Frames()).size();
        auto* box = Page->Control_As<CFG_Up_Down>(QLatin1String(up_down));
        EXPECT_NE(box, nullptr) << up_down;
        if (!box)
            return {};
        box->Step(true);
        std::vector<std::vector<int>> writes;
        EXPECT_TRUE(test_support::Wait_Until(
            [&] {
                writes = Bulk_Writes(Controller->Received_Frames());
                return writes.size() > before && Context.Link.Pending_Request == 0;
            },
            20000))
            << up_down;
        return writes.size() > before ? writes.back() : std::vector<int> {};
    }
    bool Enabled(const char* name) const
    {
        const QWidget* w = Page->Control_As<QWidget>(QLatin1String(name));
        return w && w->testAttribute(Qt::WA_Disabled) == false;
    }

    TForm_ViretoGAS* Window = nullptr;
    Configuration_Page* Page = nullptr;
};

} // namespace

// A changed switch-over temperature goes to the controller at once with the vaporizer temperature that the page
// ties to it, while that editor is available; the identity stamp ends the list.
TEST_F(Single_Parameter_Write_E2E, TheSwitchOverTemperatureGoesWithTheVaporizerTemperature)
{
    ASSERT_NO_FATAL_FAILURE(Start(450));
    ASSERT_TRUE(Enabled("Label_CFG_GP_TempVap"));
    const int temper = Context.Configuration->PG_Temper;

    const std::vector<int> written = Step_And_Wait("UpDown_CFG_PG_Temper");
    EXPECT_EQ(written, (std::vector<int> { 0x41, 0x9C, 0x5F })) << Hex(written);
    EXPECT_GT(Context.Configuration->PG_Temper, temper);
}

// With the idle-speed option on, the switch-over speed is sent as the on/off flags: the list carries the gas
// settings word, the switch-over speed and the idle speed, the service timer's two codes where the firmware has
// it, and the stamp.
TEST_F(Single_Parameter_Write_E2E, TheSwitchOverSpeedWithTheIdleOptionCarriesBothSpeeds)
{
    ASSERT_NO_FATAL_FAILURE(Start(450));
    auto* idle = Page->Control_As<QCheckBox>(QStringLiteral("CheckBox_CFG_GP_RPM_Petrol_Idle"));
    ASSERT_NE(idle, nullptr);
    ASSERT_TRUE(Enabled("CheckBox_CFG_GP_RPM_Petrol_Idle"));
    if (!idle->isChecked()) {
        idle->click();
        ASSERT_TRUE(test_support::Wait_Until([&] { return Context.Link.Pending_Request == 0; }, 20000));
    }
    ASSERT_TRUE(Context.Configuration->GP_RPM_Petrol_Idle_ON);

    const std::vector<int> written = Step_And_Wait("UpDown_CFG_PG_RPM");
    std::vector<int> expected { 0x9F, 0x5C, 0x43, 0xA6 };
    if (Version_Has_Service_Time(450))
        expected.insert(expected.end(), { 0x86, 0x87 });
    expected.push_back(0x5F);
    EXPECT_EQ(written, expected) << Hex(written);
    // The controller holds the speeds the page shows, as periods (30 000 000 / rpm).
    const Controller_State& s = Controller->State();
    EXPECT_EQ(s.Param_Word(0x43), 30000000 / Context.Configuration->PG_RPM);
    EXPECT_EQ(s.Param_Word(0xA6), 30000000 / Context.Configuration->GP_RPM_Petrol_Idle);
}

// The lambda corrector's choice is made in its dialog, which names no editor of the page: with "Transmit at once"
// on, the dialog's close sends the three words it packed, each as its own write, and the corrector button stops
// saying that the choice waits once the controller took them. A dialog closed without a change sends nothing.
TEST_F(Single_Parameter_Write_E2E, TheLambdaCorrectorsChoiceGoesAtOnceWhenItsDialogCloses)
{
    ASSERT_NO_FATAL_FAILURE(Start(450));
    auto* type = Page->Control_As<QComboBox>(QStringLiteral("ComboBox_CFG_Liambda_Type"));
    ASSERT_NE(type, nullptr);
    if (Context.Configuration->Liambda_Type != QLatin1String("0 - 1 V")) {
        type->setCurrentText(QStringLiteral("0 - 1 V"));
        emit type->textActivated(type->currentText());
        ASSERT_TRUE(test_support::Wait_Until(
            [&] { return Context.Link.Pending_Request == 0 && !Context.Transmit_Now->Running(); }, 20000));
    }
    auto* button = Page->Control_As<QPushButton>(QStringLiteral("Button_CFG_Lambda"));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());
    ASSERT_EQ(Controller->State().Param_Word(0xA0), 0) << "the controller translates";
    TForm_Lambda& form = *Program->Windows.Form_Lambda;

    // Opened and closed without a change: nothing goes out.
    size_t before = Bulk_Writes(Controller->Received_Frames()).size();
    button->click();
    ASSERT_TRUE(form.isVisible());
    form.close();
    const int polls = Controller->Count_Received('#');
    ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->Count_Received('#') >= polls + 10; }, 20000));
    EXPECT_EQ(Bulk_Writes(Controller->Received_Frames()).size(), before);

    button->click();
    form.findChild<QRadioButton*>(QStringLiteral("RadioButton_Lambda_Emulation"))->click();
    QTest::keyClick(&form, Qt::Key_Escape);
    ASSERT_FALSE(form.isVisible());
    EXPECT_TRUE(button->text().contains(QStringLiteral("(not transmitted)"))) << button->text().toStdString();
    std::vector<std::vector<int>> writes;
    ASSERT_TRUE(test_support::Wait_Until(
        [&] {
            writes = Bulk_Writes(Controller->Received_Frames());
            return writes.size() >= before + 3 && Context.Link.Pending_Request == 0 && !Context.Transmit_Now->Running()
                && !button->text().contains(QStringLiteral("(not transmitted)"));
        },
        20000))
        << button->text().toStdString();
    const std::vector<std::vector<int>> lambda(writes.begin() + long(before), writes.begin() + long(before) + 3);
    EXPECT_EQ(lambda, (std::vector<std::vector<int>> { { 0xA0, 0x5F }, { 0xA1, 0x5F }, { 0xA2, 0x5F } }));
    // Emulation on gas with the dialog's 500 ms at 50 %: high and low time 250 ms each.
    const Controller_State& s = Controller->State();
    EXPECT_EQ(s.Param_Word(0xA0), 0x5000);
    EXPECT_EQ(s.Param_Word(0xA1), 250);
    EXPECT_EQ(s.Param_Word(0xA2), 250);
    EXPECT_EQ(button->text().simplified(), QStringLiteral("Corrector. Mode : Emulation"));
}
