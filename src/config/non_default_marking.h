#pragma once
#include "config/config_members.h"

// What a configuration editor is marked against when its value differs from the factory value. The reference is
// the default that the program's Default button sets (the member table), with two differences that hold in every
// program: the influence factors of collector pressure and gas temperature follow the gas type (the values the
// LPG and CNG choice sets), and the injector timing is the free type's timing in the connected firmware's units.
// ViretoGAS's Configuration page and Sorvik's configuration window both mark by it.
int Marking_Reference(const Member_Descriptor& d, const Default_Conditions& conditions, const Configuration_Class& cfg);

// Whether the member's stored value differs from its reference (flags as 0 or 1).
bool Differs_From_Factory(
    const Member_Descriptor& d, const Default_Conditions& conditions, const Configuration_Class& cfg);
