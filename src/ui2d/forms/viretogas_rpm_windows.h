#pragma once
#include "calibration/forms/form_inject_detect.h"

#include <functional>

class Program_Context;
class QWidget;
struct ViretoGAS_Windows;

// The RPM scaler and the injection-type detection between the Configuration page, their windows and the link.
void Wire_RPM_Scaler_And_Detection(Program_Context& context, ViretoGAS_Windows& windows);
// Button_CFG_Lambda opens the corrector dialog, which edits the corrector words of the configuration.
void Wire_Lambda_Window(Program_Context& context, ViretoGAS_Windows& windows);
// Button_CFG_Lambda is enabled while the firmware has the corrector and the lambda type suits it; an open dialog
// closes when the firmware has none, and keeps to translation while the type does not suit.
void Apply_Lambda_Corrector_Button(Program_Context& context, ViretoGAS_Windows& windows);
// Button_CFG_Lambda names the mode of the corrector words.
void Show_Lambda_Mode_Caption(Program_Context& context, ViretoGAS_Windows& windows);
// The step-by-step wizard's "Auto detect": the detection window opens centred on the wizard; the detected type
// goes to copy_type (the wizard's three injection buttons follow the page's), and closing the window, however it
// closes, calls closed (the wizard releases its button and restarts its save wait with 100 ms).
void Open_Inject_Detect_From_Wizard(Program_Context& context, ViretoGAS_Windows& windows, QWidget* wizard,
    std::function<void(TForm_Inject_Detect::Injection)> copy_type, std::function<void()> closed);
// The program's font setting on a control of a dialog: the parts are Control_Font_Part bits.
std::function<void(QWidget*, unsigned)> Program_Font_Applier(Program_Context& context);
// After every valid reply: the scaler's search and the detection's animation move on.
void Tick_RPM_Scaler_And_Detection(Program_Context& context, ViretoGAS_Windows& windows);
// Action 150 of the detection's request program: the configuration was read back, the detected type shows.
void Inject_Detection_Result(ViretoGAS_Windows& windows);
// The controller did not finish the detection in time: the window says so and stays open.
void Inject_Detection_Timed_Out(ViretoGAS_Windows& windows);
// After a detection window closed, the next activation of the main window reads the configuration back.
void Main_Window_Activated(Program_Context& context, ViretoGAS_Windows& windows);
// Closing the program while the sensitivity scan or the scaler's search runs would leave a trial setting in the
// controller: the fitter is asked first. True when the program may close.
bool Close_Allowed_During_RPM_Adjustment(Program_Context& context, ViretoGAS_Windows& windows);
// The watchdog declared the link lost.
void Link_Lost_During_Detection(Program_Context& context, ViretoGAS_Windows& windows);
