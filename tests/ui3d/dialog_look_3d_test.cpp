// Every dialog and question box Sorvik opens draws with the program's dialog look whatever window opened it: the
// see-through look of the vector windows stays inside them. Each is opened from the windows that open it, with the
// opener at both screen sizes the program is made for, and grabbed: an opaque face, every text and caption drawn.
#include "config/car_file.h"
#include "config/settings.h"
#include "dialog_look.h"
#include "link/forms/com_setup_form.h"
#include "program/program_link.h"
#include "started_sorvik.h"
#include "test_support.h"
#include "ui3d/config_window/element_ids.h"
#include "ui3d/config_window/form_3d_cfg.h"
#include "ui3d/config_window/sorvik_config_services.h"
#include "ui3d/forms/dialogs_3d.h"
#include "ui3d/forms/form_3d_indic.h"
#include "ui3d/forms/form_3d_tools.h"
#include "ui3d/forms/form_clb_3d.h"
#include <QMessageBox>
#include <functional>
#include <gtest/gtest.h>

namespace
{

struct Opener {
    const char* Name;
    std::function<QWidget*(Sorvik_Program&)> Window;
};

struct Dialog_Case {
    const char* Name;
    std::function<void(Sorvik_Program&, QWidget*)> Open;
};

class Sorvik_Dialog_Look : public ::testing::Test, protected Started_Sorvik
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Write(QStringLiteral("Sorvik.ini"), "Port_Name  /dev/ttyNOSUCH9 {}\nSearch_Port False {}\n"));
        Start_Program();
    }
    void TearDown() override { Program.reset(); }
};

} // namespace

TEST_F(Sorvik_Dialog_Look, EveryDialogIsOpaqueWithItsTextsAndCaptionsFromEveryWindowAtBothScreenSizes)
{
    const QList<Opener> openers = {
        { "main window", [](Sorvik_Program& p) -> QWidget* { return p.Form_CLB_3D; } },
        { "configuration window", [](Sorvik_Program& p) -> QWidget* { return p.Form_3D_CFG; } },
        { "tools window", [](Sorvik_Program& p) -> QWidget* { return p.Form_3D_Tools; } },
        { "indication window", [](Sorvik_Program& p) -> QWidget* { return p.Form_3D_Indic; } },
    };
    const QList<Dialog_Case> dialogs = {
        { "port set-up",
            [this](Sorvik_Program&, QWidget* over) {
                QString chosen;
                Choose_Port_Setup(Context.Link_Owner->Com_Port(), chosen, over);
            } },
        { "unsent changes",
            [this](Sorvik_Program& p, QWidget* over) {
                Context.Car_File->Mark_Unsent_Edit();
                p.Close_Keeping_Unsent_Edits(over, QStringLiteral("the configuration window"));
            } },
        { "yes/no question (Default, F10, loader)",
            [](Sorvik_Program&, QWidget* over) {
                Dialog_3D_Ask_Yes_No(over, QStringLiteral("Default"), QStringLiteral("Restore the defaults?"));
            } },
        { "Load", [](Sorvik_Program&, QWidget* over) { Dialog_3D_Open_File(over, QDir::currentPath(), {}); } },
        { "question box of the window",
            [](Sorvik_Program&, QWidget* over) {
                QMessageBox box(QMessageBox::Question, QStringLiteral("Sorvik"), QStringLiteral("Go on?"),
                    QMessageBox::Yes | QMessageBox::No, over);
                box.exec();
            } },
    };
    for (const Opener& opener : openers) {
        QWidget* window = opener.Window(*Program);
        ASSERT_NE(window, nullptr) << opener.Name;
        for (const QSize size : { QSize(1366, 768), QSize(1920, 1080) }) {
            window->resize(size);
            window->show();
            for (const Dialog_Case& c : dialogs) {
                SCOPED_TRACE(QStringLiteral("%1 from the %2 at %3x%4")
                                 .arg(QLatin1String(c.Name), QLatin1String(opener.Name))
                                 .arg(size.width())
                                 .arg(size.height())
                                 .toStdString());
                Dialog_Look_Watch watch;
                c.Open(*Program, window);
                EXPECT_EQ(watch.Seen, 1);
                EXPECT_EQ(watch.Findings.join(u'\n').toStdString(), "");
            }
        }
    }
}

// The program's own roads to the two dialogs a newcomer needs first: the Tools page's port set-up and the
// configuration window's close with unsent changes.
TEST_F(Sorvik_Dialog_Look, ThePortSetUpAndTheUnsentChangesQuestionOfTheConfigurationWindowAreReadable)
{
    Program->Form_3D_CFG->show();
    {
        Dialog_Look_Watch watch;
        static_cast<Sorvik_Config_Services&>(*Program->Config_Services_3D()).Tools_Action(Tool_Setup_Port, 1);
        EXPECT_EQ(watch.Seen, 1);
        EXPECT_EQ(watch.Findings.join(u'\n').toStdString(), "");
    }
    Context.Car_File->Mark_Unsent_Edit();
    {
        Dialog_Look_Watch watch;
        // The close button of the window asks through this.
        EXPECT_FALSE(static_cast<Sorvik_Config_Services&>(*Program->Config_Services_3D()).Fitter_May_Close());
        EXPECT_EQ(watch.Seen, 1);
        EXPECT_EQ(watch.Findings.join(u'\n').toStdString(), "");
    }
}
