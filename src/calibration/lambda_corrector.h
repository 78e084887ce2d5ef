#pragma once
#include "config/configuration.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// The lambda corrector's setting lives in three 16-bit words of the
// configuration (Lambda_Corr_U, _H, _L), exchanged with the controller by the
// requests 0xA0..0xA2 and kept in car files. This module packs the corrector
// dialog's setting into the words and back, and gives the defaults per mode.

// Bits 15-14 of Lambda_Corr_U.
enum class Lambda_Corrector_Mode {
    Translation = 0, // 00: the signal passes unchanged
    Emulation = 1, // 01: a square wave, high time in H, low time in L (ms)
    One_Factor = 2, // 10: correction with one value for all zones
    Three_Zones = 3, // 11: correction with three zones
};

inline constexpr int Lambda_Zone_Value_Max = 16000;

// Button_CFG_Lambda is enabled: the firmware has the corrector and the lambda sensor is of the type "0 - 1 V" (the
// corrector works on that signal only). The corrector words are defaulted, read from and written to car files
// only then.
bool Lambda_Corrector_Available(int firmware_version, const Configuration_Class& config);

// What the dialog shows.
struct Lambda_Corrector_Setting {
    // The mode buttons: translation, emulation or correction; "Same factors"
    // turns a correction into the one-factor mode.
    enum class Button { Translation, Emulation, Correction };
    Button Mode = Button::Translation;
    bool Gas = true;
    bool Petrol = false;
    int Period = 500; // ms, 10..4000
    int Duty = 50; // %, 5..95
    int Limit_1 = 40; // zone-1 upper limit, 0.1 ms of petrol time, 10..63
    int Limit_2 = 8; // zone-2 upper limit, ms, 2..24
    std::array<int, 3> Zone_Values {}; // -16000..16000, multiples of 32
    bool Same_Factors = false;

    bool operator==(const Lambda_Corrector_Setting&) const = default;
};

struct Lambda_Words {
    int U = 0;
    int H = 0;
    int L = 0;
    bool operator==(const Lambda_Words&) const = default;
};

Lambda_Corrector_Mode Lambda_Mode_Of(int word_u);

// The three words of a dialog setting (values outside their editors' ranges are brought into them).
Lambda_Words Lambda_Pack_Words(const Lambda_Corrector_Setting& setting);
// The dialog setting the words stand for; what the words do not hold (the
// emulation values in a correction mode ...) is taken from `current`.
Lambda_Corrector_Setting Lambda_Unpack_Words(const Lambda_Words& words, const Lambda_Corrector_Setting& current = {});
// The defaults of the mode the current Lambda_Corr_U holds.
Lambda_Words Lambda_Mode_Defaults(int word_u);

// The dialog's setting and whether the fitter edited it since the words were
// last filled in (from the controller, a car file or the defaults). Only an
// edited setting is packed into the configuration: a save never replaces the
// words read from the controller or a file by a setting nobody filled from them.
class Lambda_Corrector_Class
{
public:
    Lambda_Corrector_Setting Setting;
    bool Edited = false;

    // The fitter changed the dialog.
    void Edit(const Lambda_Corrector_Setting& setting);
    // The words were filled in: the dialog follows them and counts as not edited.
    void Config_To_Controls(const Configuration_Class& config);
    // Before the words are written to a file or sent: the edited setting goes into them.
    void Lambda_Controls_To_Config(Configuration_Class& config) const;
    // Lambda_Set_Mode_Defaults: the defaults of the current mode, and the dialog follows them.
    void Lambda_Set_Mode_Defaults(Configuration_Class& config);

    // The configuration was read from the controller: its words are the controller's.
    void Controller_Read(const Configuration_Class& config);
    // A write the controller took held these codes: the words of 0xA0..0xA2 among them are the controller's now.
    void Controller_Took(const std::vector<uint8_t>& codes, const Configuration_Class& config);
    // The configuration's words differ from those last read from the controller: a Transmit has yet to write
    // them. Before any read there is nothing to compare with.
    bool Waiting(const Configuration_Class& config) const;

private:
    std::optional<Lambda_Words> Controller_Words;
};
