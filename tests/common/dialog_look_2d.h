#pragma once
#include "config/car_file.h"
#include "dialog_look.h"
#include "link/forms/com_setup_form.h"
#include "program/forms/message_window.h"
#include "program/forms/unsent_edits_question.h"
#include "program/program_context.h"
#include "program/program_link.h"
#include "test_support.h"
#include <QDir>
#include <QList>
#include <QSize>
#include <functional>
#include <gtest/gtest.h>

// The dialogs, question boxes and message kinds a 2D program of the family opens, each from the windows that open
// it, with the opener at both screen sizes the programs are made for: an opaque face, every text and caption drawn.
struct Dialog_Look_Opener {
    const char* Name;
    std::function<QWidget*()> Window;
};

struct Dialog_Look_Case {
    const char* Name;
    // Opens the dialog over the window; a modal one is looked at by the watch, a window that stays returns itself.
    std::function<QWidget*(QWidget* over)> Open;
};

// The common dialogs of the 2D programs: the port set-up, the unsent-changes question (Transmit / Save / Discard /
// Cancel), a Yes/No question (Default, Clear, F10 and the loader's questions ask through it) and every kind of
// the message window.
inline QList<Dialog_Look_Case> Dialog_Look_2D_Cases(
    Program_Context& context, TForm_MSG& message, const QList<uint8_t>& kinds)
{
    QList<Dialog_Look_Case> cases = {
        { "port set-up",
            [&context](QWidget* over) -> QWidget* {
                QString chosen;
                Choose_Port_Setup(context.Link_Owner->Com_Port(), chosen, over);
                return nullptr;
            } },
        { "unsent changes",
            [&context](QWidget* over) -> QWidget* {
                context.Car_File->Mark_Unsent_Edit();
                Unsent_Edits_Close close;
                close.What = QStringLiteral("the program");
                close.Transmit = [] {};
                close.Save = [] {};
                close.Discarded = [] {};
                Close_With_Unsent_Edits(over, *context.Car_File, close);
                return nullptr;
            } },
        { "yes/no question (Default, Clear, F10, the loader's questions)",
            [](QWidget* over) -> QWidget* {
                Ask_Yes_No_Box(over, QStringLiteral("Clear the gas MAP points held in the controller?"));
                return nullptr;
            } },
    };
    for (const uint8_t kind : kinds) {
        cases.append({ "message window", [&message, kind](QWidget*) -> QWidget* {
                          message.Show_MSG_Window(kind, QStringLiteral("Error_Transmission"), 255);
                          if (!test_support::Wait_Until([&message] { return message.isVisible(); }, 3000))
                              return nullptr;
                          return &message;
                      } });
    }
    return cases;
}

inline void Run_Dialog_Look_Table(const QList<Dialog_Look_Opener>& openers, const QList<Dialog_Look_Case>& cases)
{
    for (const Dialog_Look_Opener& opener : openers) {
        QWidget* window = opener.Window();
        ASSERT_NE(window, nullptr) << opener.Name;
        for (const QSize size : { QSize(1366, 768), QSize(1920, 1080) }) {
            window->resize(size);
            window->show();
            window->activateWindow();
            int index = 0;
            for (const Dialog_Look_Case& c : cases) {
                SCOPED_TRACE(QStringLiteral("%1 (%2) from the %3 at %4x%5")
                                 .arg(QLatin1String(c.Name))
                                 .arg(index++)
                                 .arg(QLatin1String(opener.Name))
                                 .arg(size.width())
                                 .arg(size.height())
                                 .toStdString());
                Dialog_Look_Watch watch;
                QWidget* stays = c.Open(window);
                if (stays) {
                    EXPECT_EQ(
                        (Dialog_Look_Findings(*stays) + Dialog_Placement_Findings(*stays)).join(u'\n').toStdString(),
                        "");
                    stays->close();
                    test_support::Wait_Until([stays] { return !stays->isVisible(); }, 3000);
                } else {
                    EXPECT_EQ(watch.Seen, 1);
                }
                EXPECT_EQ(watch.Findings.join(u'\n').toStdString(), "");
            }
        }
    }
}
