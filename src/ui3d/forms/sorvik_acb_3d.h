#pragma once
#include <memory>

class ACB_Panel_3D;
class Sorvik_ACB_Run;
class Sorvik_Program;

// The main window's auto-calibration panel with its run: the panel takes its answers from the program (link,
// configuration, look) and locks the other windows while it is open; the run starts and stops from it and samples
// the replies.
class Sorvik_ACB_3D
{
public:
    // Nothing when the main window has no place or button for the panel.
    static std::unique_ptr<Sorvik_ACB_3D> Create(Sorvik_Program& program);
    ~Sorvik_ACB_3D();
    Sorvik_ACB_3D(const Sorvik_ACB_3D&) = delete;
    Sorvik_ACB_3D& operator=(const Sorvik_ACB_3D&) = delete;

    ACB_Panel_3D& Panel() { return *Panel_; }
    Sorvik_ACB_Run& Run() { return *Run_; }
    bool Is_Open() const;

private:
    Sorvik_ACB_3D() = default;

    std::unique_ptr<ACB_Panel_3D> Panel_;
    std::unique_ptr<Sorvik_ACB_Run> Run_;
};
