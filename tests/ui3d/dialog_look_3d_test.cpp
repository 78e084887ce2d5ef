// Every dialog and question box Sorvik opens draws with the program's dialog look whatever window opened it: the
// see-through look of the vector windows stays inside them. Each is opened from the windows that open it, with the
// opener at both screen sizes the program is made for, and grabbed: an opaque face, every text and caption drawn.
// The message window is a see-through vector window itself: every text on its face, readable over a dark and a
// light desktop, and held whole however long it is.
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
#include "ui3d/forms/form_3d_map.h"
#include "ui3d/forms/form_3d_msg.h"
#include "ui3d/forms/form_3d_tools.h"
#include "ui3d/forms/form_clb_3d.h"
#include "ui3d/forms/form_ldr.h"
#include "ui3d/forms/sorvik_program.h"
#include <QDir>
#include <QMessageBox>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace
{

class Sorvik_Dialog_Look : public ::testing::Test, protected Started_Sorvik
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Write(QStringLiteral("Sorvik.ini"), "Port_Name  /dev/ttyNOSUCH9 {}\nSearch_Port False {}\n"));
        Start_Program();
    }
    void TearDown() override { Program.reset(); }

    // The message window with a kind and its text, as a module of the program asks for it; null when it does
    // not show.
    QWidget* Message(int kind, const QString& text)
    {
        TForm_3D_MSG& window = *Program->Form_3D_MSG;
        Program->Show_Message(kind, text, 0);
        if (!test_support::Wait_Until(
                [&] { return window.isVisible() && window.MSG_3D_Kind() == kind && window.Message_Label(); }, 3000))
            return nullptr;
        return &window;
    }
};

} // namespace

TEST_F(Sorvik_Dialog_Look, EveryDialogIsOpaqueWithItsTextsAndCaptionsFromEveryWindowAtBothScreenSizes)
{
    const Dialog_Look_Opener main = { "main window", [this]() -> QWidget* { return Program->Form_CLB_3D; } };
    const Dialog_Look_Opener control = { "Control window", [this]() -> QWidget* { return Program->Form_3D_Tools; } };
    const Dialog_Look_Opener indication
        = { "indication window", [this]() -> QWidget* { return Program->Form_3D_Indic; } };
    const Dialog_Look_Opener configuration
        = { "configuration window", [this]() -> QWidget* { return Program->Form_3D_CFG; } };
    const Dialog_Look_Opener loader = { "loader window", [this]() -> QWidget* { return Program->Form_LDR; } };
    const Dialog_Look_Opener map = { "map window", [this]() -> QWidget* { return Program->Form_3D_MapRPM; } };
    {
        SCOPED_TRACE("the dialogs every window may open");
        Run_Dialog_Look_Table({ main, configuration, control, indication },
            {
                { "port set-up",
                    [this](QWidget* over) -> QWidget* {
                        QString chosen;
                        Choose_Port_Setup(Context.Link_Owner->Com_Port(), chosen, over);
                        return nullptr;
                    } },
                { "unsent changes",
                    [this](QWidget* over) -> QWidget* {
                        Context.Car_File->Mark_Unsent_Edit();
                        Program->Close_Keeping_Unsent_Edits(over, QStringLiteral("the configuration window"));
                        return nullptr;
                    } },
                { "yes/no question (Default)",
                    [](QWidget* over) -> QWidget* {
                        Dialog_3D_Ask_Yes_No(over, QStringLiteral("Default"), QStringLiteral("Restore the defaults?"));
                        return nullptr;
                    } },
                { "Load",
                    [](QWidget* over) -> QWidget* {
                        Dialog_3D_Open_File(over, QDir::currentPath(), {});
                        return nullptr;
                    } },
                { "question box of the window",
                    [](QWidget* over) -> QWidget* {
                        QMessageBox box(QMessageBox::Question, QStringLiteral("Sorvik"), QStringLiteral("Go on?"),
                            QMessageBox::Yes | QMessageBox::No, over);
                        box.exec();
                        return nullptr;
                    } },
            });
    }
    {
        SCOPED_TRACE("F10");
        Run_Dialog_Look_Table({ main, control, indication }, { { "F10", [](QWidget* over) -> QWidget* {
                                                                    QTest::keyClick(over, Qt::Key_F10);
                                                                    return nullptr;
                                                                } } });
    }
    {
        SCOPED_TRACE("the loader's questions");
        Run_Dialog_Look_Table({ main, loader },
            { { "the loader's question", [this](QWidget*) -> QWidget* {
                   Program->Ask_Yes_No(QStringLiteral("Switch the controller into its loader? The engine must "
                                                      "not run."));
                   return nullptr;
               } } });
        Program->Form_LDR->hide();
    }
    {
        SCOPED_TRACE("Clear");
        Run_Dialog_Look_Table({ map }, { { "Clear", [this](QWidget*) -> QWidget* {
                                              Program->Form_3D_MapRPM->HudButton_3D_MapRPM_ClearClick();
                                              return nullptr;
                                          } } });
        Program->Form_3D_MapRPM->hide();
    }
    {
        SCOPED_TRACE("the message window");
        // Each kind of the message window, and the long failures (a password-store or History-copy failure with
        // its path), which the window grows to hold. It is centred on the main window whichever window asked, so
        // the main window opens them all.
        QList<Dialog_Look_Case> messages;
        for (int kind = 1; kind <= 22; ++kind)
            if (kind != 21) // ends the program once answered
                messages.append(
                    { "kind", [this, kind](QWidget*) { return Message(kind, QStringLiteral("Error_Transmission")); } });
        messages.append({ "the History-copy failure", [this](QWidget*) {
                             return Message(13,
                                 QStringLiteral("The History copy of the car file could not be written: "
                                                "/home/fitter/Sorvik/Config/History/AB123_2026-12-17_19-20-00.cfg (No "
                                                "space left on device). The car file itself is unchanged. Free some "
                                                "space on the disk or choose another car folder in the settings, "
                                                "then save again. Until then the configuration in the program is "
                                                "kept only in memory."));
                         } });
        messages.append({ "the password-store failure", [this](QWidget*) {
                             return Message(13,
                                 QStringLiteral("The remembered controller passwords in "
                                                "/home/fitter/.local/share/Sorvik/controller-passwords.txt could not "
                                                "be read (the file is damaged) nor moved aside; no password is "
                                                "remembered until the file is mended or removed."));
                         } });
        Run_Dialog_Look_Table({ main }, messages);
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
