/*
 * Stores one gas-time factor per cylinder and moves it between car file, controller replies and
 * the bytes sent. File and reply values pass through Set_Factor, which drops a bad cylinder or
 * value and keeps the old factor.
 */
#include "calibration/injector_factors.h"

Injector_Factors_Class::Injector_Factors_Class()
{
    Clear();
}

void Injector_Factors_Class::Clear()
{
    ADJ_Inject_Factors.fill(Injector_Factor_One);
}

int Injector_Factors_Class::Factor(int cylinder) const
{
    if (cylinder < 1 || cylinder > Injector_Cylinders_Max)
        return Injector_Factor_One;
    return ADJ_Inject_Factors[std::size_t(cylinder - 1)];
}

bool Injector_Factors_Class::Set_Factor(int cylinder, int value)
{
    if (cylinder < 1 || cylinder > Injector_Cylinders_Max || value < 0 || value > 255)
        return false;
    ADJ_Inject_Factors[std::size_t(cylinder - 1)] = value;
    return true;
}

void Injector_Factors_Class::ADJ_Load_Inject_Factors(Key_File& file)
{
    // Reads all eight keys whatever the engine has, while saving writes only the cylinders in use.
    // A file saved for 4 cylinders therefore leaves 5 .. 8 as they were unless Clear ran first.
    for (int n = 1; n <= Injector_Cylinders_Max; ++n)
        if (file.Key_File_Read_Int("ACB_Inject_Factor" + QByteArray::number(n)))
            Set_Factor(n, file.Key_File_Int);
}

void Injector_Factors_Class::ADJ_Save_Inject_Factors(Key_File& file, int cylinders, const Language_Text& text) const
{
    const int count = std::clamp(cylinders, 0, Injector_Cylinders_Max);
    for (int n = 1; n <= count; ++n) {
        const QByteArray key = "ACB_Inject_Factor" + QByteArray::number(n);
        file.Key_File_Write(
            key, QByteArray::number(Factor(n)), text(QString::fromLatin1(key) + QStringLiteral("_Rem")));
    }
}

void Injector_Factors_Class::Store_Factor_Reply(const Injector_Factor_Values& values)
{
    // A reply may carry only some cylinders; those not marked present keep their factor.
    for (int i = 0; i < Injector_Cylinders_Max; ++i)
        if (values.Present[std::size_t(i)])
            Set_Factor(i + 1, values.Factor[std::size_t(i)]);
}

uint8_t Injector_Factors_Class::Wire_Byte(int cylinder) const
{
    // The array is public and can be filled past Set_Factor's check, hence the mask: 256 would go
    // out as 0.
    return uint8_t(Factor(cylinder) & 0xFF);
}

std::pair<int, int> Injector_Factor_Code_Cylinders(uint8_t code)
{
    switch (code) {
    case 's':
        return { 1, 2 };
    case 't':
        return { 3, 4 };
    case 'u':
        return { 5, 6 };
    case 0x7F:
        return { 7, 8 };
    default:
        return { 0, 0 };
    }
}
