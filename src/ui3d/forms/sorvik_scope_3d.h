#pragma once
#include <memory>

class Floating_Indicators_3D;
class Key_File;
class OSC_3D_View;
class Sorvik_Program;
class TForm_3D_OSC;
class Vector_Window;

// Sorvik's oscilloscope window and the floating single-value indicators opened from the Indication window's values:
// their settings, colours, texts, file dialogs, window styles and live replies.
class Sorvik_Scope_3D
{
public:
    Sorvik_Scope_3D(Sorvik_Program& program, TForm_3D_OSC& window);
    ~Sorvik_Scope_3D();
    Sorvik_Scope_3D(const Sorvik_Scope_3D&) = delete;
    Sorvik_Scope_3D& operator=(const Sorvik_Scope_3D&) = delete;

    // The oscilloscope window's controls; it samples every current-data reply while its Start is down.
    OSC_3D_View& OSC() { return *OSC_View; }
    Floating_Indicators_3D& Indicators() { return *Indicator_Windows; }

    // The window's and the indicators' keys in the settings file; a window open at the last exit opens again
    // after the main window.
    void Load_Windows(Key_File& file);
    void Save_Windows(Key_File& file) const;
    // The program ends after the windows were saved: what closes now stays saved as open.
    void Program_Ending();
    // Opens the indicator of a kind unless it is open (the other windows step back first).
    void Open_Indicator(int kind);
    // The main, configuration, map and oscilloscope windows no longer stay on top.
    void Drop_Stay_On_Top();
    // The Control window's buttons: the window stays on top again before it is opened.
    void Raise_Stay_On_Top(Vector_Window* window);
    // True only while a window's style is switched: the show that the switch causes is no new opening.
    bool Style_Switching() const { return Style_Switch; }
    // The 3D font's family and style on the open indicators (their colour and digit size are their own).
    void Apply_Font();
    // Every current-data reply: the oscilloscope samples it, the indicators show the Indication window's texts.
    void Live_Reply();
    // The live values were cleared: the indicators show blank.
    void Live_Data_Lost();

private:
    class OSC_Services;
    class Indicator_Services;
    void Connect_OSC(TForm_3D_OSC& window);
    void Connect_Indicators();

    Sorvik_Program& Program;
    std::unique_ptr<OSC_Services> OSC_Answers;
    std::unique_ptr<OSC_3D_View> OSC_View;
    std::unique_ptr<Indicator_Services> Indicator_Answers;
    std::unique_ptr<Floating_Indicators_3D> Indicator_Windows;
    bool Style_Switch = false;
};
