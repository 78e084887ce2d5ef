/*
 * Checks the per-cylinder injector factors along their three ways in and out: the car file, a
 * controller reply and the bytes sent on the wire. Cylinders are numbered from 1 in the calls,
 * while the array behind them starts at 0. A factor that was not set reads as 128.
 */
#include "calibration/injector_factors.h"

#include <gtest/gtest.h>

TEST(Injector_Factors, CarFileKeys)
{
    Injector_Factors_Class factors;
    factors.Set_Factor(1, 102);
    factors.Set_Factor(5, 154);
    Key_File file;
    file.Key_File_Parse("");
    factors.ADJ_Save_Inject_Factors(file, 5, [](const QString& key) { return key.toLatin1(); });
    EXPECT_EQ(file.Key_File_Text(),
        "ACB_Inject_Factor1           102 {ACB_Inject_Factor1_Rem}\r\n"
        "ACB_Inject_Factor2           128 {ACB_Inject_Factor2_Rem}\r\n"
        "ACB_Inject_Factor3           128 {ACB_Inject_Factor3_Rem}\r\n"
        "ACB_Inject_Factor4           128 {ACB_Inject_Factor4_Rem}\r\n"
        "ACB_Inject_Factor5           154 {ACB_Inject_Factor5_Rem}\r\n");

    // Factor 3 starts at 111 so that a rejected entry can be told from a reset: "1.5" leaves 111
    // in place rather than 128. "256" and "-1" are refused too, factor 8 is loaded although only
    // five were saved, and key 9 has no slot.
    Injector_Factors_Class read;
    read.Set_Factor(3, 111);
    file.Key_File_Write("ACB_Inject_Factor3", "1.5", "");
    file.Key_File_Write("ACB_Inject_Factor4", "256", "");
    file.Key_File_Write("ACB_Inject_Factor6", "-1", "");
    file.Key_File_Write("ACB_Inject_Factor8", "99", "");
    file.Key_File_Write("ACB_Inject_Factor9", "99", "");
    read.ADJ_Load_Inject_Factors(file);
    EXPECT_EQ(read.ADJ_Inject_Factors, (std::array<int, 8> { 102, 128, 111, 128, 154, 128, 128, 99 }));
}

TEST(Injector_Factors, ReplyAndWireBytes)
{
    Injector_Factors_Class factors;
    Injector_Factor_Values values;
    // The zeros are marked as not present, so they must not overwrite the stored 128 of cylinders
    // 6 to 8.
    values.Factor = { 130, 131, 132, 133, 134, 0, 0, 0 };
    values.Present = { true, true, true, true, true, false, false, false };
    factors.Store_Factor_Reply(values);
    EXPECT_EQ(factors.Factor(5), 134);
    EXPECT_EQ(factors.Factor(6), 128);
    EXPECT_EQ(factors.Wire_Byte(1), 130);
    EXPECT_EQ(factors.Factor(0), 128);
    EXPECT_EQ(factors.Factor(9), 128);
    EXPECT_EQ(Injector_Factor_Code_Cylinders('s'), (std::pair<int, int> { 1, 2 }));
    EXPECT_EQ(Injector_Factor_Code_Cylinders('u'), (std::pair<int, int> { 5, 6 }));
    EXPECT_EQ(Injector_Factor_Code_Cylinders('a'), (std::pair<int, int> { 0, 0 }));
    factors.Clear();
    EXPECT_EQ(factors.Factor(1), 128);
}
