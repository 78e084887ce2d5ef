#pragma once
#include "config/configuration.h"
#include <QString>
#include <functional>
#include <vector>

// Rules of the Configuration page's editors that need no widget. The page answers two questions about its
// controls (by objectName); the rules decide what the editors show.
struct CFG_Control_States {
    std::function<bool(const QString&)> Enabled; // the control's own enabled state (false when there is none)
    std::function<bool(const QString&)> Checked; // a box or button ticked
};

struct CFG_Control_Mark {
    QString Control;
    bool Marked = false;
};

// Which editors show that their value is away from the factory value (Marking_Reference): every control the page
// colours, in the page's order, with its mark. A value counts only while its editor is available (its own control,
// or the one named for it, enabled) and, for a value that an option box switches on, while that box is ticked.
std::vector<CFG_Control_Mark> CFG_Non_Default_Marks(
    const Configuration_Class& cfg, const Default_Conditions& conditions, const CFG_Control_States& states);

// Before a fill while a controller is connected: the options its firmware cannot hold (their editors disabled) are
// switched off, so that what the page shows and sends is what the controller has. The gas type falls back to LPG.
void CFG_Drop_Unavailable_Options(Configuration_Class& cfg, const CFG_Control_States& states);
