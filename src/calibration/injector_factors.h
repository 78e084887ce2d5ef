#pragma once
#include "config/extended_keys.h"
#include "config/key_file.h"
#include "link/block_decoders.h"

#include <array>
#include <cstdint>
#include <utility>

// The injector factors: one per cylinder, 128 = 1.00. The controller
// multiplies each cylinder's gas time by its factor.

inline constexpr int Injector_Factor_One = 128;
inline constexpr int Injector_Cylinders_Max = 8;

class Injector_Factors_Class
{
public:
    Injector_Factors_Class();

    // Every factor 128 (start-up, Button_ACB_Test_Clear).
    void Clear();
    // Factor of cylinder 1..8; 128 for any other number.
    int Factor(int cylinder) const;
    // Sets a factor when the cylinder and the value are valid (0..255, what the wire byte holds).
    bool Set_Factor(int cylinder, int value);

    // Car-file keys "ACB_Inject_Factor" + cylinder: each present whole number
    // that fits the wire byte replaces its factor; others leave it.
    void ADJ_Load_Inject_Factors(Key_File& file);
    // Writes cylinders 1..cylinders with the comment of "ACB_Inject_Factor" n "_Rem".
    void ADJ_Save_Inject_Factors(Key_File& file, int cylinders, const Language_Text& text) const;

    // The reply '+' with the factors read from the controller.
    void Store_Factor_Reply(const Injector_Factor_Values& values);

    // The byte sent for a cylinder (the low byte of the stored value).
    uint8_t Wire_Byte(int cylinder) const;

    std::array<int, Injector_Cylinders_Max> ADJ_Inject_Factors {};
};

// The cylinders whose factors a request carries: 's' 1 and 2, 't' 3 and 4,
// 'u' 5 and 6, 0x7F 7 and 8; {0, 0} for any other code.
std::pair<int, int> Injector_Factor_Code_Cylinders(uint8_t code);
