/*
 * Pins down the key handling as a table: each row asks Find_Key_Command for one key in one
 * situation and compares the whole Key_Action, command and argument together. The situation is the
 * current page, whether the key came from the keypad, and the new-car flag. Neighbouring rows
 * often differ in a single one of these, so a failing row points at the condition that went wrong.
 * No window or running program is needed.
 */
#include "ui2d/key_commands.h"
#include <Qt>
#include <gtest/gtest.h>

namespace
{
using K = Key_Command;
// Packs the situation in the order page, keypad, new_car. The two flags default to false, so a
// bare call means a main-keyboard key without the new-car flag.
Key_Action Key(int key, int page, bool keypad = false, bool new_car = false)
{
    return Find_Key_Command(key, Key_Situation { page, keypad, new_car });
}
} // namespace

// An expected value of {} means that no command belongs to the key in that situation. For example,
// Key_L on Calibration gives Page_Load, but with New_Car set it gives nothing, while Key_T on
// General gives a command only with New_Car set.
TEST(Key_Commands, TableOfKeysPagesAndCommands)
{
    using namespace Main_Page;
    const struct {
        int Key;
        int Page;
        bool Keypad;
        bool New_Car;
        // The second value is the command's argument: the key code itself for arrows, the digit
        // for points, and a zero-based page for function keys, so F1 gives 0 and F8 gives 7. Rows
        // without it expect the default argument.
        Key_Action Expected;
    } cases[] = {
        { Qt::Key_Escape, Calibration, false, false, { K::CLB_Release_Point } },
        { Qt::Key_Escape, General, false, false, {} },
        { Qt::Key_Left, Calibration, false, false, { K::CLB_Move_Point, Qt::Key_Left } },
        { Qt::Key_Left, Configuration, false, false, {} },
        { Qt::Key_Up, Configuration, false, false, { K::CFG_Options_Previous } },
        { Qt::Key_Down, Configuration, false, false, { K::CFG_Options_Next } },
        { Qt::Key_Down, Calibration, false, false, { K::CLB_Move_Point, Qt::Key_Down } },
        { Qt::Key_Up, Settings, false, false, {} },
        { Qt::Key_0, Calibration, false, false, { K::CLB_Select_Point, 0 } },
        { Qt::Key_8, Calibration, false, false, { K::CLB_Select_Point, 8 } },
        { Qt::Key_5, Calibration, true, false, { K::CLB_Select_Point_Keypad, 5 } },
        { Qt::Key_9, Calibration, false, false, {} },
        { Qt::Key_3, General, false, false, {} },
        { Qt::Key_A, Errors, false, false, { K::Press_Injector_All } },
        { Qt::Key_Asterisk, About, true, false, { K::Press_Injector_All } },
        { Qt::Key_Asterisk, About, false, false, {} },
        { Qt::Key_Z, General, false, false, { K::Press_Injector, 1 } },
        { Qt::Key_N, Oscilloscope, false, false, { K::Press_Injector, 6 } },
        { Qt::Key_C, General, false, true, { K::Press_Injector, 3 } },
        { Qt::Key_D, Configuration, false, false, { K::Page_Default } },
        { Qt::Key_D, Settings, false, false, { K::Page_Default } },
        { Qt::Key_D, Oscilloscope, false, false, {} },
        { Qt::Key_F, Errors, false, false, { K::Toggle_Maximised } },
        { Qt::Key_H, AutoCalibration, false, false, { K::Open_Help } },
        { Qt::Key_I, General, false, false, { K::Wiring_Diagram } },
        { Qt::Key_L, Calibration, false, false, { K::Page_Load } },
        { Qt::Key_L, Calibration, false, true, {} },
        { Qt::Key_L, General, false, false, {} },
        { Qt::Key_M, About, false, false, { K::Work_Mode } },
        { Qt::Key_O, Calibration, false, false, { K::CLB_Digit_Left_Click } },
        { Qt::Key_P, Calibration, false, false, { K::CLB_Hold_P } },
        { Qt::Key_P, General, false, false, {} },
        { Qt::Key_R, Configuration, false, false, { K::Page_Receive } },
        { Qt::Key_R, Settings, false, false, {} },
        { Qt::Key_S, Settings, false, false, { K::Page_Save } },
        { Qt::Key_S, Oscilloscope, false, false, { K::Page_Toggle_Start } },
        { Qt::Key_S, AutoCalibration, false, false, { K::Page_Toggle_Start } },
        { Qt::Key_S, General, false, false, {} },
        { Qt::Key_T, Calibration, false, false, { K::Page_Transmit } },
        { Qt::Key_T, General, false, false, {} },
        { Qt::Key_T, General, false, true, { K::New_Car_Continue } },
        { Qt::Key_F1, About, false, false, { K::Show_Page, 0 } },
        { Qt::Key_F8, General, false, false, { K::Show_Page, 7 } },
        { Qt::Key_F9, General, false, false, {} },
        { Qt::Key_F10, Settings, false, false, { K::Shut_Down_Steps } },
        { Qt::Key_Q, General, false, false, {} },
    };
    // A mismatch doesn't stop the loop, so one run reports every wrong row. The key is printed in
    // hex, as Qt lists its key codes, and the stream goes back to decimal for the page.
    for (const auto& c : cases)
        EXPECT_EQ(Key(c.Key, c.Page, c.Keypad, c.New_Car), c.Expected)
            << "key " << std::hex << c.Key << " page " << std::dec << c.Page;
}
