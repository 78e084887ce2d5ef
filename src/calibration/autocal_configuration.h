#pragma once
#include "calibration/autocal_engine.h"

class Configuration_Class;

// The configuration fields a calibration run clears, measures and gives back, for every program that hosts the
// run.
ACB_Influence_Values ACB_Influences_Of(const Configuration_Class& config);
void ACB_Set_Influences(Configuration_Class& config, const ACB_Influence_Values& values);
// A measurement outside what the editors allow is taken at the nearest allowed value.
void ACB_Store_Support_Values(Configuration_Class& config, const ACB_Support_Values& values);
