#pragma once
#include <QString>
#include <functional>

class Program_Context;
struct ViretoGAS_Windows;

// The automatic calibration run the wizard's last step starts, filled by the program block; by default the
// AutoCalibration page's start button is pressed as the fitter would.
struct ViretoGAS_Wizard_Links {
    std::function<void()> Run_Autocalibration;
    // The configuration file "Load" opens (an empty path: cancelled); by default the file dialog asks.
    std::function<QString()> Choose_CFG_File;
};

// The mini configuration window on the Configuration and Settings pages, opened by the General page's right
// presses, the indicator windows and the bar.
void Wire_Mini_Configuration(Program_Context& context, ViretoGAS_Windows& windows);
// The new-car wizard on the Configuration page, the link and "Step by step" / "New car".
void Wire_New_Car_Wizard(Program_Context& context, ViretoGAS_Windows& windows, ViretoGAS_Wizard_Links& links);
// "Step by step" and the start panel's "New car".
void Button_InputClick(Program_Context& context, ViretoGAS_Windows& windows);
