#pragma once
#include "calibration/calibration_map_editor.h"
#include <optional>

// The diagram's offset and angle arrows. A hold of an arrow moves point 0 up or down by 50 us (the offset), or the
// last point along the map's border until the angle shown changes (the angle); the release ends the hold and names
// the code that sends the change.
class Zendar_Map_Arrows
{
public:
    enum class Arrow { Offset, Angle };
    static constexpr int Offset_Code = 129;
    static constexpr int Angle_Code = 130;

    explicit Zendar_Map_Arrows(Calibration_Map_Class& map);

    // One arrow event (`right`: the right arrow, which raises the offset and steepens the angle). The first event
    // of a hold selects the point and keeps the map's gas values. The angle stops early at 10.05 ms petrol (right)
    // or 5 ms above the offset (left).
    void Step(Arrow arrow, bool right, int firmware_version);
    // The hold ends: no point stays selected. The code to send, 0 when no arrow was held.
    int Release();
    bool Holding() const { return Held.has_value(); }

private:
    Calibration_Map_Class& Map;
    Calibration_Map_Editor Editor;
    std::optional<Arrow> Held;
};
