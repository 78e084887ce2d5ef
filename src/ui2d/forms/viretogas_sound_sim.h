#pragma once

class Program_Context;
class Sound_Events_Core;
struct ViretoGAS_Windows;

// The sound dialog on its button, the simulator on its check box, and the test drive with its texts.
void Wire_Sound_Sim_Drive(Program_Context& context, ViretoGAS_Windows& windows, Sound_Events_Core* sound);
