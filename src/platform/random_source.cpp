/*
 * Draws integers from an engine whose seed, when given, makes the sequence repeatable.
 */
#include "platform/random_source.h"
#include <utility>

Mt_Random_Source::Mt_Random_Source()
    : Engine(std::random_device {}())
{
}

Mt_Random_Source::Mt_Random_Source(unsigned seed)
    : Engine(seed)
{
}

int Mt_Random_Source::Next(int low, int high)
{
    // The distribution requires low <= high; (6, 1) draws from 1 to 6.
    if (high < low)
        std::swap(low, high);
    return std::uniform_int_distribution<int>(low, high)(Engine);
}
