#pragma once
#include "controller_emulator/controller_emulator.h"
#include <QByteArray>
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
