/*
 * Checks how a port's handshake name is read out of separate RTS, CTS and XON/XOFF flags and
 * written back into them, and how settings convert to and from text. The first test goes from
 * flags to name, the second from name to flags, and the third covers the texts, including the
 * default that an unknown text falls back to.
 */
#include "link/com_port_types.h"

#include <gtest/gtest.h>

namespace
{

TEST(Com_Port_Types, FlowControlIsDerivedFromTheFlags)
{
    struct Case {
        TRTSFlowControl Rts;
        bool Cts, Xon_In, Xon_Out;
        TFlowControl Expected;
    };
    // A named handshake needs its whole flag combination; a partial match reads as fcCustom. With
    // RTS disabled, XON/XOFF in one direction only is neither fcSoftware nor fcNone.
    const Case cases[] = {
        { rtsHandshake, true, false, false, fcHardware },
        { rtsDisable, false, true, true, fcSoftware },
        { rtsDisable, false, false, false, fcNone },
        { rtsEnable, false, false, false, fcCustom },
        { rtsDisable, true, false, false, fcCustom },
        { rtsDisable, false, true, false, fcCustom },
        { rtsHandshake, true, true, true, fcCustom },
    };
    for (const Case& c : cases) {
        TComFlowControl flow;
        flow.ControlRTS = c.Rts;
        flow.OutCTSFlow = c.Cts;
        flow.XonXoffIn = c.Xon_In;
        flow.XonXoffOut = c.Xon_Out;
        EXPECT_EQ(flow.FlowControl(), c.Expected) << int(c.Rts) << c.Cts << c.Xon_In << c.Xon_Out;
    }
}

TEST(Com_Port_Types, SettingAHandshakeSetsItsFlagsAndClearsTheOthers)
{
    for (const TFlowControl value : { fcHardware, fcSoftware, fcNone }) {
        TComFlowControl flow;
        // These start values clash with each of the three handshakes, so a flag the setter failed
        // to change would show up when the name is read back.
        flow.ControlRTS = rtsEnable;
        flow.OutCTSFlow = true;
        flow.XonXoffIn = true;
        flow.SetFlowControl(value);
        EXPECT_EQ(flow.FlowControl(), value);
    }
    TComFlowControl flow;
    // fcCustom names no particular flag combination, so setting it has to leave the flags alone.
    flow.ControlRTS = rtsToggle;
    flow.SetFlowControl(fcCustom);
    EXPECT_EQ(flow.ControlRTS, rtsToggle);
}

TEST(Com_Port_Types, TextsRoundTripAndUnknownTextsGiveTheDefaults)
{
    for (int i = 0; i <= br256000; ++i)
        EXPECT_EQ(StrToBaudRate(BaudRateToStr(TBaudRate(i))), TBaudRate(i));
    for (int i = 0; i <= prSpace; ++i)
        EXPECT_EQ(StrToParity(ParityToStr(TParityBits(i))), TParityBits(i));
    EXPECT_EQ(StrToParity("eVeN"), prEven);
    EXPECT_EQ(StrToFlowControl("none"), fcNone);
    EXPECT_EQ(StrToStopBits("1.5"), sbOne5StopBits);

    EXPECT_EQ(StrToBaudRate("12345"), br9600);
    EXPECT_EQ(StrToStopBits("3"), sbOneStopBit);
    EXPECT_EQ(StrToDataBits(""), dbEight);
    EXPECT_EQ(StrToParity("?"), prNone);
    EXPECT_EQ(StrToFlowControl("xon"), fcCustom);
    EXPECT_EQ(StrToDTR("on"), dtrDisable);
    EXPECT_EQ(StrToRTS("on"), rtsDisable);
    EXPECT_EQ(Baud_Rate_Value(br128000), 128000u);
    EXPECT_EQ(Data_Bits_Value(dbFive), 5);
}

} // namespace
