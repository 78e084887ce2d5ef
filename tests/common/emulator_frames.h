#pragma once
#include "controller_emulator/controller_emulator.h"
#include <QByteArray>
#include <utility>
#include <vector>

// The frames of one command the emulator received from a given frame on.
inline std::vector<QByteArray> Frames_Of_Command(
    const emulator::Controller_Emulator& controller, uint8_t command, size_t from)
{
    std::vector<QByteArray> frames;
    const std::vector<QByteArray> all = controller.Received_Frames();
    for (size_t i = from; i < all.size(); ++i)
        if (all[i].size() >= 4 && uint8_t(all[i][1]) == command)
            frames.push_back(all[i]);
    return frames;
}

// The mode requests ('"', class 0x22) the emulator received, as p1 and p2 of each frame: 22 00 44 is cylinder 3
// forced on gas.
inline std::vector<std::pair<int, int>> Mode_Requests(const emulator::Controller_Emulator& controller)
{
    std::vector<std::pair<int, int>> modes;
    for (const QByteArray& frame : Frames_Of_Command(controller, '"', 0))
        if (frame.size() >= 5)
            modes.push_back({ uint8_t(frame.at(2)), uint8_t(frame.at(3)) });
    return modes;
}
