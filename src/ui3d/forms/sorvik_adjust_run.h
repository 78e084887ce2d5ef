#pragma once
#include "ui3d/forms/sorvik_run_host.h"

class Injector_Adjust_View_3D;

// The automatic injector adjustment of the Control window: the shared calibration run with its adjustment program,
// hosted by Sorvik. It tests the cylinders of the injector rows one after the other, shows the reference and test
// petrol times on the rows, sets each factor and sends them; the window stays locked while it runs.
class Sorvik_Adjust_Run : public Sorvik_Run_Host
{
public:
    // `view` is the adjustment mode of the rows the run tests.
    Sorvik_Adjust_Run(Sorvik_Program& program, Injector_Adjust_View_3D& view);

    // The run button: pressed starts a run, released stops it (the closing program puts every cylinder back on
    // petrol; without a link the run only ends here). False when a start was refused.
    bool ADJ_3D_Run_Toggle(bool start);
    // After every current-data reply: the samples, the row's times and the factor measured so far.
    void Current_Data();
    // The engine stopped: a run with its button down ends as "Stop" ends it.
    void Engine_Stopped();

    // The window's controls during a run (off) and after it (on).
    void ADJ_3D_Enable_Controls(bool on);
    // The current row's reference or test time and, in the test phase, its factor by the measured percentage.
    void ADJ_3D_Show_Cylinder_Result();

private:
    void Show_Prompt(const QString& text, ACB_Prompt_Kind kind) override;
    void Show_Process(int progress, int maximum) override;
    // The adjustment programs send no map and no configuration.
    void Map_Transmit() override { }
    void Config_Transmit() override { }
    void Script_Error(const QString& text) override;
    void Run_Ended() override;
    void Steps_Ended() override;
    void Start_Button_Released() override;
    void Set_Idling_Checked(bool) override { }
    void Adjustment_Changed() override;

    Injector_Adjust_View_3D& View;
};
