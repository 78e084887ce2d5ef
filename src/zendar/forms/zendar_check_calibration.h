#pragma once
#include "calibration/autocal_engine.h"
#include <QString>
#include <functional>
#include <memory>

class TForm_Zendar;
class Program_Context;
class Check_Script_Host;

// The automatic calibration of the installation check: the shared calibration run, hosted by Zendar's main window.
// Its prompts go to the check's message area, its samples to the check's two value boxes and its progress to the
// window's gauge; its end tells the check whether it succeeded.
class Zendar_Check_Calibration : private Autocal_Host
{
public:
    // success, and the error text (empty on success).
    using Finished_Call = std::function<void(bool, const QString&)>;
    Zendar_Check_Calibration(
        TForm_Zendar& window, Program_Context& context, Check_Script_Host& check, Finished_Call finished);
    ~Zendar_Check_Calibration() override;

    // Starts a run of the chosen script for the configuration's cylinder count; false (and the end reported)
    // when there is no run for it.
    bool Start();
    bool Running() const { return Run && Run->Running(); }
    // The check stops the run: its stop program gives the controller its map and influence values back; the end
    // then reports `text` as the error.
    void Stop(const QString& text);
    // The controller can be reached no more: the run ends here with the map and the influences taken back.
    void Abandon(const QString& text);
    // After every current-data reply: the samples and the step.
    void Step();
    void Transmission_Completed();
    Autocal_Engine* Engine() { return Run.get(); }

    // The configuration's write, with the car name where it is to be written (shared with the factory settings).
    static void Transmit_Configuration(TForm_Zendar& window, Program_Context& context);

private:
    QString Text(const QByteArray& key) override;
    void Show_Prompt(const QString& text, ACB_Prompt_Kind kind) override;
    void Show_Process(int progress, int maximum) override;
    void Pending_Request(Request_Code code, Request_Cause cause) override;
    void Set_Injector_Buttons(const std::array<bool, Live_Cylinders>& down) override;
    void Map_Transmit() override;
    void Config_Transmit() override;
    void Factors_Transmit() override;
    bool Transmission_In_Progress() const override;
    ACB_Influence_Values Influences() const override;
    void Set_Influences(const ACB_Influence_Values& values) override;
    void Store_Support_Values(const ACB_Support_Values& values) override;
    void Script_Error(const QString& text) override;
    void Animate() override { }
    void Run_Ended() override;
    void Steps_Ended() override { }
    void Start_Button_Released() override { }
    void Set_Idling_Checked(bool) override { }
    void Map_Changed() override;
    void Show_Samples(int petrol_average, int gas_average) override;
    Default_Map_Conditions Default_Map() const override;
    bool Idle_Pair_Capability() const override;
    std::pair<int, int> Recommended_Idle_Gas() const override;

    bool Connected() const;
    void Show_Configuration();
    void Run_State(bool running);

    TForm_Zendar& Window;
    Program_Context& Context;
    Check_Script_Host& Check;
    Finished_Call Finished;
    std::unique_ptr<Autocal_Engine> Run;
    // The step's message, kept above the run's prompts.
    QString Step_Message;
    // Set by a stop from the check: the end reports this text instead of the run's own.
    QString Stop_Text;
    bool Stopped = false;
};
