#pragma once
#include "calibration/autocal_engine.h"
#include <QString>
#include <memory>

class Sorvik_Program;

// What Sorvik's two automatic runs (the injector adjustment and the calibration of the panel) share as hosts of the
// calibration run: the link, the configuration's influence values and the run's state on the link.
class Sorvik_Run_Host : protected Autocal_Host
{
public:
    explicit Sorvik_Run_Host(Sorvik_Program& program);
    ~Sorvik_Run_Host() override;

    bool Running() const { return Run && Run->Running(); }
    // After every reply while the run flag is set.
    void Tick();
    void Transmission_Completed();
    // The controller can be reached no more: the run ends here.
    void Link_Lost();
    Autocal_Engine* Engine() { return Run.get(); }
    // The last prompt of the run and its kind.
    const QString& Prompt() const { return Prompt_Text; }
    ACB_Prompt_Kind Prompt_Kind() const { return Prompt_Kind_; }

protected:
    QString Text(const QByteArray& key) override;
    void Pending_Request(Request_Code code, Request_Cause cause) override;
    void Set_Injector_Buttons(const std::array<bool, Live_Cylinders>& down) override;
    void Factors_Transmit() override;
    bool Transmission_In_Progress() const override;
    ACB_Influence_Values Influences() const override;
    void Set_Influences(const ACB_Influence_Values& values) override;
    void Store_Support_Values(const ACB_Support_Values& values) override;
    void Animate() override { }
    Default_Map_Conditions Default_Map() const override;
    bool Idle_Pair_Capability() const override;

    bool Connected() const;
    int Rows() const;
    // The engine, made at the first start.
    Autocal_Engine& Engine_For_Start();
    // The link holds the petrol times longer and flags its petrol requests while a run is on; the forcing ends.
    void Set_Run_State(bool running);
    QColor Error_Colour() const;
    QColor Font_Colour() const;

    Sorvik_Program& Program;
    std::unique_ptr<Autocal_Engine> Run;
    QString Prompt_Text;
    ACB_Prompt_Kind Prompt_Kind_ = ACB_Prompt_Kind::Information;
};
