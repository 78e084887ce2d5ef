#pragma once
#include <vector>

// The controls of the Configuration page's groups, row by row. A row is a blank-separated list of control
// names; a row that names a "GroupBox_" or "Panel_" alone opens a frame inside the group that takes the rows up
// to the row "end"; a row that begins with "*" places its controls one per column from the first. The kind of each
// control follows its name's prefix.
struct CFG_Group_Layout {
    const char* Group = "";
    std::vector<const char*> Rows;
};

const std::vector<CFG_Group_Layout>& CFG_Group_Layouts();

// Controls of the page outside the groups: shown with the influence entries (13, 14, 15) and with the car and
// owner entries (16, 17, 18).
const std::vector<const char*>& CFG_Influence_Buttons();
const std::vector<const char*>& CFG_Client_Buttons();
