#pragma once

class Program_Context;
struct ViretoGAS_Windows;

// The Settings and About pages on the program: the timing of prepared runs, the look, the dialogs, the loader's
// filter, the chooser of files and the opener of documents.
void Wire_Settings_And_About(Program_Context& context, ViretoGAS_Windows& windows);
