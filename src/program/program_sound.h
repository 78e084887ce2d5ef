#pragma once
#include "calibration/sound_events.h"
#include "program/program_context.h"
#include <memory>

// The program's sound events: the window-free core on the program's live values, configuration, settings and link,
// with real timers. The player is the caller's (the real one plays wave files; tests record the calls).
class Program_Sound : public Sound_Events
{
public:
    Program_Sound(Program_Context& context, Sound_Player& player, Link_Timer_Factory* timers = nullptr);

    Sound_Events_Core& Core() { return *Core_; }

    bool Sound_ON() const override { return Core_->Sound_ON(); }
    void Play_Event(int event) override;
    void Play_Welcome() override;
    void Rearm_Event(int event) override { Core_->Clear_Latch(event); }
    void Current_Data() override { Core_->Sound_Current_Data(); }
    void Link_Changed(bool connected) override;
    void Set_Defaults() override { Core_->Sound_Set_Defaults(); }
    void Load_Keys(Key_File& file) override { Core_->Sound_Load_Settings(file); }
    void Save_Keys(Key_File& file) override;
    void Configuration_Created() override { Core_->Sound_Fill_Gas_Thresholds(); }

private:
    Program_Context& Context;
    Qt_Link_Timer_Factory Qt_Timers;
    std::unique_ptr<Sound_Events_Core> Core_;
};
