#pragma once
#include "config/forms/configuration_page.h"
#include "controller_emulator/controller_emulator.h"
#include "screenshots.h"
#include "settled_zendar.h"
#include "test_support.h"
#include "zendar/forms/form_cfg.h"
#include "zendar/forms/form_zendar.h"
#include "zendar/forms/zendar_program.h"
#include "zendar/forms/zendar_quick_setup_panel.h"
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

// Zendar on an idling car in the emulator (class 0x17, which has the detection's exchange), its configuration
// window open.
class Zendar_Tool_Windows : public ::testing::Test, protected Settled_Zendar
{
protected:
    void SetUp() override
    {
        Plug(QStringLiteral("Dunmar"), 448, emulator::Protocol_Class::Scripted);
        Controller->State().Scenario.Hold_Idle = true;
        Start_Settled();
        // Opened once the connection's reading is over (its end closes the window again).
        for (int i = 0; i < 4 && !CFG->isVisible(); ++i) {
            Window->Panel_Config->Label_ConfigDblClick();
            ASSERT_TRUE(Polls(3));
        }
        ASSERT_TRUE(CFG->isVisible());
    }
    void TearDown() override { Program.reset(); }
    bool Polls(int more)
    {
        const int polls = Controller->Count_Received('#');
        return test_support::Wait_Until([&] { return Controller->Count_Received('#') >= polls + more; }, 10000);
    }
    QPushButton* Page_Button(const char* name) const { return CFG->Page->Control_As<QPushButton>(QLatin1String(name)); }
    QString Page_Text(const char* name) const
    {
        auto* edit = CFG->Page->Control_As<QLineEdit>(QLatin1String(name));
        return edit ? edit->text() : QStringLiteral("<none>");
    }
    // A picture for a look by eye, when asked for.
    static void Shoot(QWidget* window, const QString& name)
    {
        if (test_support::Screenshots_Wanted())
            test_support::Keep_Picture(*window, name);
    }
};
