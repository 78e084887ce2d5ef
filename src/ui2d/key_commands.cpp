/*
 * Translates a key press into a command and a number, using nothing but the key, the page, the
 * keypad flag and the new-car panel flag. It keeps no state and touches no window, so the same
 * input always gives the same action. A key without meaning in its situation gives the default
 * action, Key_Command::None with number 0. Ranges of keys are settled first, single keys in the
 * switch.
 */
#include "ui2d/key_commands.h"
#include <Qt>

namespace
{
bool One_Of(int page, std::initializer_list<int> pages)
{
    for (int p : pages)
        if (p == page)
            return true;
    return false;
}
} // namespace

Key_Action Find_Key_Command(int key, const Key_Situation& s)
{
    using K = Key_Command;
    const int page = s.Page;
    const bool clb = page == Main_Page::Calibration;
    // The number is the page index in the order of Main_Page: F1 gives 0, General, and F3 gives 2,
    // Calibration. Changing that enum's order changes what these keys open.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F8)
        return { K::Show_Page, key - Qt::Key_F1 };
    // Stops at 8; the 9 falls through to the default of the switch and does nothing.
    if (key >= Qt::Key_0 && key <= Qt::Key_8) {
        if (!clb)
            return {};
        return { s.Keypad ? K::CLB_Select_Point_Keypad : K::CLB_Select_Point, key - Qt::Key_0 };
    }
    switch (key) {
    case Qt::Key_F10:
        return { K::Shut_Down_Steps };
    case Qt::Key_Escape:
        return clb ? Key_Action { K::CLB_Release_Point } : Key_Action {};
    case Qt::Key_Left:
    case Qt::Key_Right:
        return clb ? Key_Action { K::CLB_Move_Point, key } : Key_Action {};
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (clb)
            return { K::CLB_Move_Point, key };
        if (page == Main_Page::Configuration)
            return { key == Qt::Key_Up ? K::CFG_Options_Previous : K::CFG_Options_Next };
        return {};
    // Only the keypad's asterisk counts, while A gives the same command from any key.
    case Qt::Key_Asterisk:
        return s.Keypad ? Key_Action { K::Press_Injector_All } : Key_Action {};
    case Qt::Key_A:
        return { K::Press_Injector_All };
    case Qt::Key_Z:
        return { K::Press_Injector, 1 };
    case Qt::Key_X:
        return { K::Press_Injector, 2 };
    case Qt::Key_C:
        return { K::Press_Injector, 3 };
    case Qt::Key_V:
        return { K::Press_Injector, 4 };
    case Qt::Key_B:
        return { K::Press_Injector, 5 };
    case Qt::Key_N:
        return { K::Press_Injector, 6 };
    case Qt::Key_D:
        return One_Of(page, { Main_Page::Configuration, Main_Page::Calibration, Main_Page::Settings })
            ? Key_Action { K::Page_Default }
            : Key_Action {};
    case Qt::Key_F:
        return { K::Toggle_Maximised };
    case Qt::Key_H:
        return { K::Open_Help };
    case Qt::Key_I:
        return { K::Wiring_Diagram };
    case Qt::Key_L:
        // Loading is held back while the new-car panel is shown; saving with S is not.
        return !s.New_Car_Panel_Shown
                && One_Of(page, { Main_Page::Configuration, Main_Page::Calibration, Main_Page::Settings })
            ? Key_Action { K::Page_Load }
            : Key_Action {};
    case Qt::Key_M:
        return { K::Work_Mode };
    case Qt::Key_O:
        return clb ? Key_Action { K::CLB_Digit_Left_Click } : Key_Action {};
    case Qt::Key_P:
        return clb ? Key_Action { K::CLB_Hold_P } : Key_Action {};
    case Qt::Key_R:
        return One_Of(page, { Main_Page::Configuration, Main_Page::Calibration }) ? Key_Action { K::Page_Receive }
                                                                                  : Key_Action {};
    case Qt::Key_S:
        // The two pages with a start button are tested first, so S never means save there.
        if (One_Of(page, { Main_Page::Oscilloscope, Main_Page::AutoCalibration }))
            return { K::Page_Toggle_Start };
        return One_Of(page, { Main_Page::Configuration, Main_Page::Calibration, Main_Page::Settings })
            ? Key_Action { K::Page_Save }
            : Key_Action {};
    case Qt::Key_T:
        // The panel takes T on every page, ahead of transmitting.
        if (s.New_Car_Panel_Shown)
            return { K::New_Car_Continue };
        return One_Of(page, { Main_Page::Configuration, Main_Page::Calibration }) ? Key_Action { K::Page_Transmit }
                                                                                  : Key_Action {};
    default:
        return {};
    }
}
