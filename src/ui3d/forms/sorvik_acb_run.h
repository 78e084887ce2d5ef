#pragma once
#include "ui3d/forms/sorvik_run_host.h"

class ACB_Panel_3D;

// The automatic calibration of the main window's panel: the shared calibration run with the chosen script, hosted
// by Sorvik. Its prompts and progress go to the panel; the map it corrects is the diagram's and goes to the
// controller as it changes.
class Sorvik_ACB_Run : public Sorvik_Run_Host
{
public:
    Sorvik_ACB_Run(Sorvik_Program& program, ACB_Panel_3D& panel);

    // Starts a run of the settings' script for the car's cylinders; false when it cannot start.
    bool Start();
    // "Stop": the closing program gives the controller its values back; without a link the run only ends here.
    void Stop();
    // After every current-data reply: the samples.
    void Current_Data();
    // The engine stopped: a run with its button down ends as "Stop" ends it.
    void Engine_Stopped();

private:
    void Show_Prompt(const QString& text, ACB_Prompt_Kind kind) override;
    void Show_Process(int progress, int maximum) override;
    void Map_Transmit() override;
    void Config_Transmit() override;
    void Script_Error(const QString& text) override;
    void Run_Ended() override;
    void Steps_Ended() override;
    void Start_Button_Released() override;
    void Set_Idling_Checked(bool checked) override;
    void Map_Changed() override;

    ACB_Panel_3D& Panel;
};
