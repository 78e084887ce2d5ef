#pragma once

class Configuration_Class;

// The sensitivity arrows of the RPM dialog move in steps that grow with the value: the step for a value at the
// dialog's opening (current kept for values between the bands), and the step after an arrow reached a value.
int RPM_Sensitiv_Increment(int value, int current);
int RPM_Sensitiv_Increment_After(int position, bool up, int current);

// The injection dialog's choice reaches the configuration before it is sent.
void Apply_Injection_Choice(Configuration_Class& cfg, bool sequential);
