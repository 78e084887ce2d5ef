#pragma once
#include <QString>
#include <QStringList>
#include <vector>

// What the mini configuration window shows for each group 1..28: a whole group box of the Configuration page
// (or the Settings page's port group), or a view of rows gathered from several boxes into frames.

inline constexpr int MiniCFG_Group_Ports = 25;
inline constexpr int MiniCFG_Group_RPM_Table = 28;

struct MiniCFG_Row {
    QStringList Controls;
    QString Enabled_By; // the row is left out while this control is disabled on its page (empty: always shown)
};

struct MiniCFG_Frame {
    QString Caption_Key;
    QString Enabled_By; // the whole frame is left out while this control is disabled
    std::vector<MiniCFG_Row> Rows;
};

struct MiniCFG_View {
    int Group = 0;
    QString Caption_Key; // the window's caption
    QStringList Boxes; // borrowed whole, stacked from the top
    std::vector<MiniCFG_Frame> Frames; // combined rows, below the whole boxes
    QStringList Side_Controls; // group 28: stacked at the right of the borrowed box
};

struct MiniCFG_Conditions {
    bool Extended_List = false; // the extended options list (firmware with the extended parameter set)
    bool RPM_Grid_In_Use = false;
    bool Locked = false; // the controller is locked by its password
};

// The group really opened for a request, 0 when nothing opens: 24 needs the extended list; 26 is the basic
// list's own view, group 14 with the extended list and nothing with the RPM grid; a locked controller opens only
// the port settings.
int MiniCFG_Resolve_Group(int group, const MiniCFG_Conditions& conditions);

// The description of a resolved group (nullptr outside 1..28); the influence rows follow the list form.
const MiniCFG_View* MiniCFG_Group_Of(int group, bool extended_list);
