// Zendar's rows of the table of automatic reads over unsent changes (see edits_over_read_table.h).
#include "config/forms/configuration_page.h"
#include "edits_over_read_table.h"
#include "platform/forms/cfg_up_down.h"
#include "started_zendar.h"
#include "zendar/forms/form_cfg.h"
#include "zendar/forms/form_zendar.h"
#include "zendar/forms/zendar_program.h"
#include "zendar/forms/zendar_quick_setup_panel.h"
#include <QTest>

namespace
{

class Zendar_Edits_Over_Read_E2E : public ::testing::TestWithParam<edits_over_read::Case>,
                                   protected edits_over_read::Table<Started_Zendar>
{
protected:
    void TearDown() override { TearDown_Program(); }
    void Start(const QByteArray& port) override
    {
        using edits_over_read::Line;
        ASSERT_TRUE(Write(QStringLiteral("Zendar.ini"),
            Line("Port_Name", port) + Line("Full_Screen", "False") + Line("Transmit_Now", "False")));
        Start_Program();
    }
    // In the configuration window, opened as the fitter opens it (a double press on its label), once its read is in.
    void Step_RPM() override
    {
        TForm_Zendar& window = *Program->Windows.Form_Zendar;
        TForm_CFG& cfg = *Program->Windows.Form_CFG;
        ASSERT_TRUE(test_support::Wait_Until([&] { return window.Variable.Controls_Settled_Zendar; }, 8000));
        const int reads = Controller->Count_Received('$');
        QTest::mouseDClick(window.Panel_Config->Label_Config, Qt::LeftButton);
        ASSERT_TRUE(cfg.isVisible());
        ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->Count_Received('$') > reads; }, 8000));
        ASSERT_TRUE(test_support::Wait_Until([&] { return Context.Link.Pending_Request == 0; }, 8000));
        cfg.Page->Control_As<CFG_Up_Down>(QStringLiteral("UpDown_CFG_PG_RPM"))->Step(true);
    }
    bool Changes_Wait_For_Transmit() const override { return true; }
};

} // namespace

// Nothing can be changed in Zendar before a controller answered: its configuration window opens only then.
TEST_P(Zendar_Edits_Over_Read_E2E, AnAutomaticReadAsksFirstAndEachAnswerDoesWhatItSays)
{
    Run_Case(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Roads, Zendar_Edits_Over_Read_E2E, ::testing::ValuesIn(edits_over_read::Cases(false)),
    edits_over_read::Case_Name);
