#pragma once
#include "config/program_variant.h"
#include <QString>
#include <functional>

class QWidget;
class Configuration_Class;

// The reduced controller model (KR) is served without pressure and gas-temperature readings, and its
// preheating follows the vaporizer temperature. The switch adapts the windows after identification. In
// ViretoGAS the four windows are all the main window (its pages carry the controls); Zendar has a main window
// with gauges and separate configuration, calibration-map and oscilloscope windows.
struct KR_Windows {
    QWidget* Main = nullptr;
    QWidget* Configuration = nullptr;
    QWidget* Calibration = nullptr;
    QWidget* Oscilloscope = nullptr;
};

struct KR_Switch {
    KR_Switch(KR_Windows windows, Program_Variant variant, std::function<QString(const QString&)> text = {})
        : Windows(windows)
        , Variant(variant)
        , Text(std::move(text))
    {
    }
    KR_Windows Windows;
    Program_Variant Variant;
    // The language text of a key (the caller loads the language for the switch's run).
    std::function<QString(const QString&)> Text;
};

// Preheating can be switched on and off by the fitter only on firmware 156..199.
bool Zendar_KR_Is_Model(int firmware_version);

// Applies the KR-model flag to the windows: pressure and gas-temperature functions hidden or disabled (and
// their options unticked) with the flag set, shown and enabled again with it clear; then the preheating rule.
void Zendar_KR_Apply_Model(const KR_Switch& kr, bool kr_model, int firmware_version, const Configuration_Class& cfg);
// The four preheating controls enabled exactly within 156..199.
void Zendar_KR_Enable_Preheating(const KR_Switch& kr, int firmware_version);
// The reduced-model preheating texts and value; nothing unless the KR-model flag is set. Without preheating by
// temperature the preheating temperature follows the switch-over temperature.
void Zendar_KR_Show_Preheating(const KR_Switch& kr, bool kr_model, int firmware_version, Configuration_Class& cfg);
// The preheating texts after the configuration window's captions were set (which give the caption without its
// marker) or its values shown: the reduced model's as above, the other models' caption by the gas temperature.
void Zendar_Show_Preheating_Texts(const KR_Switch& kr, bool kr_model, int firmware_version, Configuration_Class& cfg);
