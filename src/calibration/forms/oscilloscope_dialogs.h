#pragma once
#include "calibration/forms/oscilloscope_page.h"
#include <functional>
#include <optional>

// The oscilloscope's file dialogs over a window: the recording to write (the question before an existing one is
// the oscilloscope's own), the recording to play back, and that question with Yes, No and Cancel. `answer`, when it
// gives a value, stands in for a file dialog (tests answer through it).
using OSC_Dialog_Answer = std::function<std::optional<QString>(bool save, const QString& folder, const QString& name)>;
void OSC_Set_File_Dialogs(Oscilloscope_Seams& seams, QWidget* window, OSC_Dialog_Answer answer = {});
