#include "config/configuration.h"
#include "controller_emulator/controller_emulator.h"
#include "emulator_frames.h"
#include "platform/forms/vector_button.h"
#include "platform/forms/vector_controls.h"
#include "started_sorvik.h"
#include "test_support.h"
#include "ui3d/config_window/form_3d_cfg.h"
#include "ui3d/forms/injector_panels_3d.h"
#include "ui3d/forms/sorvik_injectors_3d.h"
#include "ui3d/forms/sorvik_program.h"
#include <QFile>
#include <gtest/gtest.h>

using emulator::Controller_Emulator;
using emulator::Controller_State;
using emulator::Protocol_Class;

namespace
{

struct Element_Case {
    int Menu_Item; // the page of the configuration window
    uint8_t Id;
};

struct Firmware_Case {
    const char* Name;
    int Firmware;
    // Elements of parameters this firmware does not hold.
    std::vector<Element_Case> Lacking;
    // Elements it holds, on the same pages.
    std::vector<Element_Case> Holding;
};

class Config_Availability_E2E : public ::testing::TestWithParam<Firmware_Case>, protected Started_Sorvik
{
protected:
    void TearDown() override { Program.reset(); }
    void Connect(int firmware)
    {
        ASSERT_TRUE(Plug(Controller_State::Defaults(QStringLiteral("Dunmar"), firmware, Protocol_Class::Scripted)))
            << Plug_Error.toStdString();
        ASSERT_TRUE(Write(QStringLiteral("Sorvik.dat"), emulator::Temperature_Table()));
        ASSERT_TRUE(Name_Port());
        Start_Program();
        ASSERT_TRUE(test_support::Wait_Until(
            [&] { return Context.Link.Link_Connected && Controller->Count_Received('#') >= 3; }, 20000));
        ASSERT_TRUE(test_support::Wait_Until([&] { return Context.Configuration->GP_Pressure > 0; }, 20000));
    }
    // The element's first control that a fitter can act on (check box, radio button, value label).
    Vector_Item* Control_Of(uint8_t id) const
    {
        TForm_3D_CFG& window = *Program->Form_3D_CFG;
        const Element_Table_3D& table = window.Model().Table;
        for (Object_Kind kind :
            { Object_Kind::Check, Object_Kind::Radio, Object_Kind::Value_Label, Object_Kind::Combo })
            if (const uint8_t index = table.Find_Object(id, kind))
                if (Vector_Item* item = window.Item_Of(Pool_Of(kind), index))
                    return item;
        return nullptr;
    }
    // Every way a fitter changes an element: select it, step it both ways, tick it.
    void Try_To_Change(uint8_t id)
    {
        TForm_3D_CFG& window = *Program->Form_3D_CFG;
        const int position = window.Model().Table.Find_Element(id);
        ASSERT_GT(position, 0) << int(id);
        window.Select_3D_CFG_Element(position, 0);
        window.Key_Down(Qt::Key_Right);
        window.Key_Down(Qt::Key_Left);
        window.Key_Down(Qt::Key_Right);
    }
};

} // namespace

// A firmware without a parameter: its elements show disabled, no key changes them, nothing of them goes out and the
// controller keeps every byte. The elements of the parameters it holds stay usable on the same pages.
TEST_P(Config_Availability_E2E, ElementsOfParametersTheFirmwareLacksAreDisabledAndNeverWritten)
{
    const Firmware_Case& c = GetParam();
    Connect(c.Firmware);
    if (HasFatalFailure())
        return;
    TForm_3D_CFG& window = *Program->Form_3D_CFG;
    window.Open_3D_CFG_Window(true, false, 1);
    const Configuration_Class before_cfg = *Context.Configuration;
    const auto params_before = Controller->State().Params;
    const size_t start = Controller->Received_Frames().size();

    for (const Element_Case& e : c.Lacking) {
        window.Select_Menu_Item(e.Menu_Item);
        EXPECT_FALSE(window.Model().Table.Available(e.Id)) << int(e.Id);
        Vector_Item* control = Control_Of(e.Id);
        ASSERT_NE(control, nullptr) << int(e.Id);
        EXPECT_FALSE(control->isEnabled()) << int(e.Id);
        Try_To_Change(e.Id);
        EXPECT_EQ(window.Model().Table.Record(window.Model().Table.Find_Element(e.Id)).Enabled, 0) << int(e.Id);
        EXPECT_TRUE(window.Model().Changed_List.empty()) << int(e.Id);
    }
    // A picture of the blow-off page for a look by eye, when asked for.
    if (const QByteArray folder = qgetenv("SORVIK_SHOTS"); !folder.isEmpty()) {
        window.Select_Menu_Item(4);
        window.grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/availability_%1.png").arg(c.Firmware));
    }
    for (const Element_Case& e : c.Holding) {
        window.Select_Menu_Item(e.Menu_Item);
        EXPECT_TRUE(window.Model().Table.Available(e.Id)) << int(e.Id);
    }
    // The one-second commit timer would have run by now, and the link polled on.
    const int polls = Controller->Count_Received('#');
    ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->Count_Received('#') >= polls + 8; }, 20000));
    EXPECT_TRUE(Frames_Of_Command(*Controller, '1', start).empty());
    EXPECT_TRUE(Frames_Of_Command(*Controller, '2', start).empty());
    for (int code = 0; code < 256; ++code)
        EXPECT_EQ(Controller->State().Params[size_t(code)], params_before[size_t(code)]) << "code " << code;
    EXPECT_EQ(Context.Configuration->Blow_Off_Mode_ON, before_cfg.Blow_Off_Mode_ON);
    EXPECT_EQ(Context.Configuration->LANOS_ON_Inject, before_cfg.LANOS_ON_Inject);
    EXPECT_EQ(Context.Configuration->MAZDA_ON_Inject, before_cfg.MAZDA_ON_Inject);
    EXPECT_EQ(Context.Configuration->PG_GAS_Accident, before_cfg.PG_GAS_Accident);
}

INSTANTIATE_TEST_SUITE_P(Firmwares, Config_Availability_E2E,
    ::testing::Values(
        // No blow-off (from 4.56), no LANOS injection (from 4.57).
        Firmware_Case { "Firmware_448", 448,
            { { 3, 151 }, { 4, 152 }, { 4, 153 }, { 4, 154 }, { 4, 155 }, { 4, 156 }, { 4, 157 }, { 4, 158 },
                { 6, 159 } },
            { { 6, 58 }, { 2, 17 }, { 5, 45 } } },
        // Neither the gas accident (from 4.47) nor MAZDA injection (from 4.48) nor the high-pressure switch-back.
        Firmware_Case {
            "Firmware_446", 446, { { 2, 17 }, { 2, 18 }, { 6, 58 }, { 3, 23 }, { 4, 152 } }, { { 5, 45 } } },
        // Everything of these pages.
        Firmware_Case { "Firmware_457", 457, {}, { { 3, 151 }, { 4, 152 }, { 6, 159 }, { 6, 58 }, { 2, 17 } } }),
    [](const ::testing::TestParamInfo<Firmware_Case>& info) { return std::string(info.param.Name); });

// With mono injection only the all-injectors button of the Control window forces: the cylinder buttons are
// disabled and their keys press nothing, so no frame forces a single injector.
TEST(Config_Mono_Injection_E2E, MonoInjectionLeavesOnlyTheAllInjectorsButton)
{
    struct Fixture : Started_Sorvik {
        void Run()
        {
            ASSERT_TRUE(Plug(QStringLiteral("Dunmar"), 448, Protocol_Class::Scripted)) << Plug_Error.toStdString();
            Controller_Emulator& controller = *Controller;
            ASSERT_TRUE(Name_Port());
            Start_Program();
            ASSERT_TRUE(test_support::Wait_Until(
                [&] { return Context.Link.Link_Connected && controller.Count_Received('#') >= 3; }, 20000));
            Injector_Panels_3D& panels = *Program->Injectors->Rows;
            ASSERT_GT(panels.Rows_Built(), 0);
            ASSERT_TRUE(panels.Row_At(0).Cylinder->isEnabled());

            // The fitter chooses mono injection in the configuration window.
            TForm_3D_CFG& window = *Program->Form_3D_CFG;
            window.Open_3D_CFG_Window(true, false, 1);
            window.Select_Menu_Item(6);
            auto* mono = dynamic_cast<Vector_Radio_Button*>(
                window.Item_Of(Pool_Kind::Radios, window.Model().Table.Find_Object(53, Object_Kind::Radio)));
            ASSERT_NE(mono, nullptr);
            mono->Set_Checked_In_Group();
            ASSERT_TRUE(Context.Configuration->MonoInject);
            for (int i = 0; i < panels.Rows_Built(); ++i)
                EXPECT_FALSE(panels.Row_At(i).Cylinder->isEnabled()) << i;
            EXPECT_TRUE(panels.All_Button()->isEnabled());

            const size_t start = controller.Received_Frames().size();
            panels.Toggle_Injector(1);
            const int polls = controller.Count_Received('#');
            ASSERT_TRUE(test_support::Wait_Until([&] { return controller.Count_Received('#') >= polls + 5; }, 20000));
            // The key of cylinder 1 pressed nothing: no mode request forces any injector.
            for (const QByteArray& frame : Frames_Of_Command(controller, 0x22, start))
                ADD_FAILURE() << "forcing frame " << frame.toHex(' ').toStdString();
            EXPECT_FALSE(panels.Row_At(0).Cylinder->Is_Pressed());
            Program.reset();
        }
    } fixture;
    fixture.Run();
}
