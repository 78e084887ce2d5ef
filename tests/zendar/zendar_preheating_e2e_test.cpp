// The configuration window's preheating caption and temperature over a controller: the reduced model's vaporizer
// caption survives the window's caption pass, and on firmware without preheating by temperature the preheating
// temperature follows the switch-over temperature at every change and every read.
#include "config/configuration.h"
#include "config/forms/configuration_page.h"
#include "controller_emulator/controller_emulator.h"
#include "platform/forms/cfg_up_down.h"
#include "question_answerer.h"
#include "settled_zendar.h"
#include "test_support.h"
#include "zendar/forms/form_cfg.h"
#include "zendar/forms/form_zendar.h"
#include "zendar/forms/zendar_quick_setup_panel.h"
#include <QLabel>
#include <gtest/gtest.h>

using emulator::Protocol_Class;

namespace
{

struct Preheating_Case {
    const char* Name;
    QString Model;
    int Version;
    Protocol_Class Protocol;
    const char* Caption_Key; // the caption's text before " <"
    bool Follows_PG_Temper;
};

void PrintTo(const Preheating_Case& c, std::ostream* os)
{
    *os << c.Name;
}

class Zendar_Preheating_E2E : public ::testing::TestWithParam<Preheating_Case>, protected Settled_Zendar
{
protected:
    void TearDown() override { Program.reset(); }
    bool Polls(int more)
    {
        const int polls = Controller->Count_Received('#');
        return test_support::Wait_Until([&] { return Controller->Count_Received('#') >= polls + more; }, 15000);
    }
    // Opening the window reads the configuration; it is open once that read is over.
    void Open_And_Read()
    {
        for (int i = 0; i < 4 && !CFG->isVisible(); ++i) {
            Window->Panel_Config->Label_ConfigDblClick();
            ASSERT_TRUE(Polls(3));
        }
        ASSERT_TRUE(CFG->isVisible());
        ASSERT_TRUE(Polling_Again());
    }
    QString Caption() const
    {
        auto* label = CFG->Page->Control_As<QLabel>(QStringLiteral("Label_CFG_PG_Preheating_Temp"));
        return label ? label->text() : QStringLiteral("<none>");
    }
    int Shown_Preheating_Temp() const
    {
        return CFG->Page->Control_As<CFG_Up_Down>(QStringLiteral("UpDown_CFG_PG_Preheating_Temp"))->Position();
    }
};

} // namespace

TEST_P(Zendar_Preheating_E2E, CaptionAndTemperatureFollowTheModel)
{
    const Preheating_Case& c = GetParam();
    Plug(c.Model, c.Version, c.Protocol);
    Start_Settled();
    ASSERT_EQ(Context.Link.KR_Model, c.Version < 200);
    Open_And_Read();
    const QString caption = Context.Lang_Text(QLatin1String(c.Caption_Key)) + QStringLiteral(" <");
    EXPECT_EQ(Caption(), caption);
    Configuration_Class& cfg = *Context.Configuration;
    if (c.Follows_PG_Temper) {
        EXPECT_EQ(cfg.PG_Preheating_Temp, cfg.PG_Temper);
    }

    // A step of the switch-over temperature.
    const int own = cfg.PG_Temper + 20;
    cfg.PG_Preheating_Temp = own;
    CFG->Page->Control_As<CFG_Up_Down>(QStringLiteral("UpDown_CFG_PG_Temper"))->Step(true);
    const int temper = cfg.PG_Temper;
    EXPECT_EQ(cfg.PG_Preheating_Temp, c.Follows_PG_Temper ? temper : own);
    if (c.Follows_PG_Temper) {
        EXPECT_EQ(Shown_Preheating_Temp(), temper);
    }
    ASSERT_TRUE(Polling_Again());

    // Activating the window again sets its captions again; the preheating caption keeps its form.
    CFG->activateWindow();
    Window->activateWindow();
    CFG->activateWindow();
    ASSERT_TRUE(test_support::Wait_Until([&] { return CFG->isActiveWindow(); }, 4000));
    EXPECT_EQ(Caption(), caption);

    // A read of the configuration: the read values are shown and the preheating temperature follows again. The
    // step waits for the window's Transmit, so closing the window asks; Discard lets the next opening read.
    {
        Question_Answerer discard(QMessageBox::Discard);
        CFG->close();
        EXPECT_EQ(discard.Asked.size(), 1);
    }
    {
        // The configuration on screen is still not the controller's: the read asks again, and Discard takes it.
        Question_Answerer discard(QMessageBox::Discard);
        Open_And_Read();
    }
    EXPECT_EQ(Caption(), caption);
    if (c.Follows_PG_Temper) {
        EXPECT_EQ(cfg.PG_Preheating_Temp, cfg.PG_Temper);
        EXPECT_EQ(Shown_Preheating_Temp(), cfg.PG_Temper);
    }
}

INSTANTIATE_TEST_SUITE_P(Models, Zendar_Preheating_E2E,
    ::testing::Values(Preheating_Case { "KR_156", QStringLiteral("DunmarKR"), 156, Protocol_Class::Scripted,
                          "Label_CFG_PG_Preheating_TempVap", true },
        Preheating_Case { "KR_170", QStringLiteral("DunmarKR"), 170, Protocol_Class::Scripted,
            "Label_CFG_PG_Preheating_TempVap", false },
        Preheating_Case { "Dunmar_448", QStringLiteral("Dunmar"), 448, Protocol_Class::Chained,
            "Label_CFG_PG_Preheating_TempGas", false }),
    [](const ::testing::TestParamInfo<Preheating_Case>& info) { return std::string(info.param.Name); });
