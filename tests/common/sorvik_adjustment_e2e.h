#pragma once
#include "controller_emulator/controller_emulator.h"
#include "platform/forms/vector_button.h"
#include "platform/forms/vector_controls.h"
#include "platform/forms/vector_label.h"
#include "platform/forms/vector_window.h"
#include "started_sorvik.h"
#include "test_support.h"
#include "ui3d/forms/form_3d_indic.h"
#include "ui3d/forms/form_3d_tools.h"
#include "ui3d/forms/injector_adjust_view_3d.h"
#include "ui3d/forms/injector_panels_3d.h"
#include "ui3d/forms/sorvik_injectors_3d.h"
#include <QByteArray>
#include <array>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

// Sorvik over the emulator: the adjustment rows and the windows' reaction to the controller model.
class Sorvik_Adjustment_E2E : public ::testing::Test, protected Started_Sorvik
{
protected:
    void TearDown() override { Program.reset(); }
    // Sorvik connected over the emulator to a controller of `model` and `firmware`; `adjust` changes its state
    // before it starts.
    void Connect(
        const QString& model, int firmware, const std::function<void(emulator::Controller_State&)>& adjust = {})
    {
        emulator::Controller_State state
            = emulator::Controller_State::Defaults(model, firmware, emulator::Protocol_Class::Scripted);
        if (adjust)
            adjust(state);
        ASSERT_TRUE(Plug(state)) << Plug_Error.toStdString();
        ASSERT_TRUE(Name_Port());
        Start_Program();
        ASSERT_TRUE(test_support::Wait_Until([&] { return Context.Link.Link_Connected; }, 20000));
    }
    // A four-cylinder controller whose factor of cylinder 3 is 140 (1.09).
    void Connect_Four_Cylinders()
    {
        Connect(QStringLiteral("Dunmar"), 448, [](emulator::Controller_State& s) { s.Injector_Factors[2] = 140; });
        ASSERT_TRUE(test_support::Wait_Until([&] { return Program->Injectors->Rows->Rows_Built() == 4; }, 10000));
    }
    bool Indic_Visible(const char* name) const
    {
        return Program->Form_3D_Indic->Find_As<Vector_Item>(QString::fromLatin1(name))->isVisible();
    }
    // Into the adjustment mode, which reads the controller's factors ('+'): back when that read's reply is taken (the
    // next request has gone out), so that no edit made before it is read over.
    void Enter_Mode()
    {
        const int reads = Controller->Count_Received('+');
        ASSERT_NO_FATAL_FAILURE(Toggle_Mode());
        ASSERT_TRUE(Program->In_Adjustment_Mode());
        ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->Count_Received('+') > reads; }, 10000));
        const int frames = int(Controller->Received_Frames().size());
        ASSERT_TRUE(
            test_support::Wait_Until([&] { return int(Controller->Received_Frames().size()) > frames; }, 10000));
    }
    void Toggle_Mode()
    {
        auto* button = Program->Form_3D_Tools->Find_As<Vector_Button>(QStringLiteral("Button_3D_Tools_ADJ"));
        ASSERT_TRUE(button);
        button->Set_Pressed(!button->Is_Pressed());
        emit button->Clicked();
    }
    // An item of the oscilloscope window.
    Vector_Item* OSC_Item(const char* name) const
    {
        for (QWidget* widget : Program->Windows_3D)
            if (auto* window = dynamic_cast<Vector_Window*>(widget))
                if (auto* item = window->Find_As<Vector_Item>(QString::fromLatin1(name)))
                    return item;
        return nullptr;
    }
    Vector_Check_Box* OSC_Box(const char* name) const { return qobject_cast<Vector_Check_Box*>(OSC_Item(name)); }
    QString Gas_Text(int row) const { return Program->Injectors->Rows->Row_At(row).Gas_Label->Text(); }
    // The factor writes as they reached the controller: code and the two factor bytes of each triple of the
    // chained write frames ('4').
    std::vector<std::array<int, 3>> Factor_Writes() const
    {
        std::vector<std::array<int, 3>> writes;
        for (const QByteArray& frame : Controller->Received_Frames()) {
            if (frame.size() < 5 || frame.at(1) != '4')
                continue;
            for (int i = 2; i + 2 < frame.size(); i += 3) {
                const int code = uint8_t(frame.at(i));
                if (code != 's' && code != 't' && code != 'u' && code != 0x7F)
                    break;
                writes.push_back({ code, uint8_t(frame.at(i + 1)), uint8_t(frame.at(i + 2)) });
            }
        }
        return writes;
    }
    // An idle engine on four cylinders whose control unit wants more gas than the map gives: a cylinder alone on gas
    // makes it inject a little more petrol. The factors stand at 140, one-second adjustment steps.
    void Connect_Idle_Engine()
    {
        Connect(QStringLiteral("Dunmar"), 448, [](emulator::Controller_State& s) {
            s.Engine.On = true;
            s.Engine.Idle_Petrol_Us = 3500;
            s.Engine.Gas_Offset_Us = 0;
            s.Engine.Gas_Per_Petrol = 1.25;
            s.Injector_Factors.fill(140);
        });
        ASSERT_TRUE(test_support::Wait_Until([&] { return Program->Injectors->Rows->Rows_Built() == 4; }, 10000));
        Context.Settings->ADJ_Pause = 1000;
        Context.Settings->ADJ_Stabil_Time = 1000;
        ASSERT_NO_FATAL_FAILURE(Enter_Mode());
        ASSERT_TRUE(test_support::Wait_Until([&] { return Gas_Text(0) == "1.09"; }, 10000));
    }
    Vector_Button* Tools_Button(const char* name) const
    {
        return Program->Form_3D_Tools->Find_As<Vector_Button>(QString::fromLatin1(name));
    }
    void Press_Run()
    {
        Vector_Button* run = Program->Injectors->Adjust->Run_Button();
        ASSERT_TRUE(run);
        ASSERT_TRUE(run->isEnabled());
        run->Set_Pressed(!run->Is_Pressed());
        emit run->Clicked();
    }
    // The work-mode requests on the wire ('"' with code 0), each change once: p2 0x41 is petrol with the run's
    // flag, 0x04 with the cylinder bits 4..7 forces those cylinders to gas.
    std::vector<int> Mode_Requests() const
    {
        std::vector<int> modes;
        for (const QByteArray& frame : Controller->Received_Frames())
            if (frame.size() >= 5 && frame.at(1) == '"' && frame.at(2) == 0)
                if (const int p2 = uint8_t(frame.at(3)); modes.empty() || modes.back() != p2)
                    modes.push_back(p2);
        return modes;
    }
};
