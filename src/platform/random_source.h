#pragma once
#include <random>

// Pseudo-random numbers behind a seam, so that tests can fix what is drawn.
class Random_Source
{
public:
    virtual ~Random_Source() = default;
    // A number from low to high, both included, each equally likely.
    virtual int Next(int low, int high) = 0;
};

// std::mt19937 seeded once from the system's random device.
class Mt_Random_Source : public Random_Source
{
public:
    Mt_Random_Source();
    explicit Mt_Random_Source(unsigned seed);
    int Next(int low, int high) override;

private:
    std::mt19937 Engine;
};
