/*
 * Holds the fixed table of windows and controls that a language change gives a new font, in the
 * order they receive it. The controls are named by strings, so the compiler does not notice a name
 * that no longer matches.
 */
#include "zendar/zendar_fonts.h"

const std::vector<Zendar_Font_Window>& Zendar_Font_Windows()
{
    // Built on the first call and kept until the program ends, so callers may hold the returned
    // reference. The second value says whether the window itself takes the font: Form_ICO has
    // false, so just its two listed panels change.
    static const std::vector<Zendar_Font_Window> windows = {
        { "Form_Injection_Set", true, { "Panel_RPM_set" } },
        { "Form_RPM_set", true, { "Panel_RPM_set" } },
        { "Form_Zendar", true,
            { "Panel_Zendar", "Panel_PortStatus", "Panel_ConnectStatus", "Panel_ConnectStatus_PerCent",
                "Panel_ProgramDate", "Panel_ProgramVersion", "Panel_ErrorStatus", "Panel_WorkGasStatus",
                "Panel_WorkPetrolStatus", "Panel_ModeStatus", "Panel_Display", "Label_RPM", "Label_RPM_Dig",
                "Label_PressVap", "Label_PressVap_Dig", "Label_PressColl", "Label_PressColl_Dig", "Label_PressDiff",
                "Label_PressDiff_Dig", "Label_TempVap", "Label_TempVap_Dig", "Label_TempGas", "Label_TempGas_Dig",
                "Label_Power", "Label_Power_Dig", "Label_Lambda", "Label_lambda_Dig", "Panel_Gas", "Label_Gas",
                "Button_Gas_Inject_All", "Panel_Petrol", "Label_Petrol", "Panel_Diagram", "Label_Diagram",
                "Label_D_Offset", "Panel_D_Offset", "Label_D_Angl", "Panel_D_Angl", "Label_Btn_CLB_Default",
                "Panel_Config", "Label_Config", "Panel_Button", "Label_Pult_Vireto", "Label_Btn_Pult_Gas",
                "Label_Btn_Pult_Petrol", "Panel_Start", "Label_Btn_Start", "Label_Btn_Ignore", "Panel_Msg_Data",
                "Panel_Msg_Data1", "Panel_Msg_Data2" } },
        { "Form_ICO", false, { "Panel_ICO_Dig", "Panel_ICO_Dim" } },
    };
    return windows;
}
