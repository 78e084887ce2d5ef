#pragma once
#include "ui3d/config_window/form_3d_def.h"

class Sorvik_Program;

// Restores the chosen parts in memory (configuration, diagram, injector factors, correction map), keeps the
// choice for the link's restore program and asks for that transfer.
void Sorvik_Restore_Defaults(Sorvik_Program& program, const Restore_Choice& choice);

// Wires the restore-defaults dialog to the link and the Control window's Default button (the program keeps it
// as `Form_3D_Def`).
void Connect_Restore_Defaults_3D(Sorvik_Program& program);

// Shows the wired dialog with its texts.
void Show_Restore_Defaults_3D(Sorvik_Program& program, TForm_3D_Def& dialog);
