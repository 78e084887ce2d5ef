#pragma once

class Configuration_Class;
class Configuration_Page;
struct Live_State;

// The live values the Configuration page shows of a current-data reply: the gas level, both pressures and the engine
// speed beside the RPM source and the switch-over speed.
void Show_CFG_Live_Values(Configuration_Page& page, const Live_State& live, const Configuration_Class& config);
