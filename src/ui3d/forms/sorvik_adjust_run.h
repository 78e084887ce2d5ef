#pragma once
#include "calibration/autocal_engine.h"
#include <QString>
#include <memory>

class Sorvik_Program;

// The automatic injector adjustment of the Control window: the shared calibration run with its adjustment program,
// hosted by Sorvik. It tests the cylinders of the injector rows one after the other, shows the reference and test
// petrol times on the rows, sets each factor and sends them; the window stays locked while it runs.
class Sorvik_Adjust_Run : private Autocal_Host
{
public:
    explicit Sorvik_Adjust_Run(Sorvik_Program& program);
    ~Sorvik_Adjust_Run() override;

    // The run button: pressed starts a run, released stops it (the closing program puts every cylinder back on
    // petrol; without a link the run only ends here). False when a start was refused.
    bool ADJ_3D_Run_Toggle(bool start);
    bool Running() const { return Run && Run->Running(); }
    // After every current-data reply: the samples, the row's times and the factor measured so far.
    void Current_Data();
    // After every reply while the run flag is set.
    void Tick();
    void Transmission_Completed();
    // The engine stopped: a run with its button down ends as "Stop" ends it.
    void Engine_Stopped();
    // The controller can be reached no more: the run ends here.
    void Link_Lost();
    // The last prompt of the run and its kind.
    const QString& Prompt() const { return Prompt_Text; }
    ACB_Prompt_Kind Prompt_Kind() const { return Prompt_Kind_; }
    Autocal_Engine* Engine() { return Run.get(); }

    // The window's controls during a run (off) and after it (on).
    void ADJ_3D_Enable_Controls(bool on);
    // The current row's reference or test time and, in the test phase, its factor by the measured percentage.
    void ADJ_3D_Show_Cylinder_Result();

private:
    QString Text(const QByteArray& key) override;
    void Show_Prompt(const QString& text, ACB_Prompt_Kind kind) override;
    void Show_Process(int progress, int maximum) override;
    void Pending_Request(int code) override;
    void Set_Injector_Buttons(const std::array<bool, Live_Cylinders>& down) override;
    // The adjustment programs send no map and no configuration.
    void Map_Transmit() override { }
    void Config_Transmit() override { }
    void Factors_Transmit() override;
    bool Transmission_In_Progress() const override;
    ACB_Influence_Values Influences() const override;
    void Set_Influences(const ACB_Influence_Values& values) override;
    void Store_Support_Values(const ACB_Support_Values& values) override;
    void Script_Error(const QString& text) override;
    void Animate() override { }
    void Run_Ended() override;
    void Steps_Ended() override;
    void Start_Button_Released() override;
    void Set_Idling_Checked(bool) override { }
    void Adjustment_Changed() override;
    Default_Map_Conditions Default_Map() const override;
    bool Idle_Pair_Capability() const override;

    bool Connected() const;
    int Rows() const;
    void Set_Run_State(bool running);

    Sorvik_Program& Program;
    std::unique_ptr<Autocal_Engine> Run;
    QString Prompt_Text;
    ACB_Prompt_Kind Prompt_Kind_ = ACB_Prompt_Kind::Information;
};
