#pragma once
#include "controller_emulator/controller_emulator.h"
#include "started_zendar.h"
#include "test_support.h"
#include "zendar/forms/form_cfg.h"
#include "zendar/forms/form_zendar.h"
#include <gtest/gtest.h>
#include <memory>

// Zendar on an emulated controller whose device the settings name as the port: plugged, started, connected and
// settled, the configuration and map read, the link polling.
class Settled_Zendar : protected Started_Zendar
{
protected:
    void Plug(const QString& model, int version, emulator::Protocol_Class protocol)
    {
        ASSERT_TRUE(Started_Zendar::Plug(model, version, protocol)) << Plug_Error.toStdString();
    }
    void Start_Settled()
    {
        ASSERT_TRUE(Name_Port("Full_Screen    False {}\n"));
        Start_Program();
        Window = Program->Windows.Form_Zendar;
        CFG = Program->Windows.Form_CFG;
        ASSERT_TRUE(test_support::Wait_Until([&] { return Context.Link.Link_Connected; }, 10000));
        ASSERT_TRUE(test_support::Wait_Until([&] { return Window->Variable.Controls_Settled_Zendar; }, 8000));
        // Identification, configuration and map read; the link polls.
        ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->Count_Received('#') >= 3; }, 15000));
    }
    // The link is back to polling with nothing pending.
    bool Polling_Again()
    {
        const int polls = Controller->Count_Received('#');
        return test_support::Wait_Until(
            [&] { return Controller->Count_Received('#') >= polls + 3 && Context.Link.Pending_Request == 0; }, 30000);
    }

    TForm_Zendar* Window = nullptr;
    TForm_CFG* CFG = nullptr;
};
