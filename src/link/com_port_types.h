#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>

// Settings of the serial-port component and their text forms.  The enumerations
// keep the order of the values the programs store and show.

enum TBaudRate : uint8_t {
    brCustom,
    br110,
    br300,
    br600,
    br1200,
    br2400,
    br4800,
    br9600,
    br14400,
    br19200,
    br38400,
    br56000,
    br57600,
    br115200,
    br128000,
    br256000
};
enum TStopBits : uint8_t { sbOneStopBit, sbOne5StopBits, sbTwoStopBits };
enum TDataBits : uint8_t { dbFive, dbSix, dbSeven, dbEight };
enum TParityBits : uint8_t { prNone, prOdd, prEven, prMark, prSpace };
enum TFlowControl : uint8_t { fcHardware, fcSoftware, fcNone, fcCustom };
enum TDTRFlowControl : uint8_t { dtrDisable, dtrEnable, dtrHandshake };
enum TRTSFlowControl : uint8_t { rtsDisable, rtsEnable, rtsHandshake, rtsToggle };
enum TComEvent : uint8_t { evRxChar, evTxEmpty, evRxFlag, evRing, evBreak, evCTS, evDSR, evError, evRLSD, evRx80Full };

// A set of TComEvent, one bit per member.
using TComEvents = uint16_t;
constexpr TComEvents Com_Event_Bit(TComEvent Event)
{
    return TComEvents(1u << Event);
}
constexpr TComEvents All_Com_Events = 0x3FF;

// Bits of LineStates().
enum TComLineState : uint8_t { lsCTS = 1, lsDSR = 2, lsRing = 4, lsRLSD = 8 };

// The line speed of a TBaudRate in bits per second; brCustom gives 0.
uint32_t Baud_Rate_Value(TBaudRate Rate);
// Bits per character of a TDataBits: 5 to 8.
int Data_Bits_Value(TDataBits Bits);

struct TComParity {
    TParityBits Bits = prNone;
    bool Check = false;
    bool Replace = false;
    char ReplaceChar = 0;
    bool operator==(const TComParity&) const = default;
};

struct TComFlowControl {
    bool OutCTSFlow = false;
    bool OutDSRFlow = false;
    TDTRFlowControl ControlDTR = dtrDisable;
    TRTSFlowControl ControlRTS = rtsDisable;
    bool XonXoffOut = false;
    bool XonXoffIn = false;
    bool DSRSensitivity = false;
    bool TxContinueOnXoff = false;
    char XonChar = 17;
    char XoffChar = 19;
    bool operator==(const TComFlowControl&) const = default;

    // The handshake the flags amount to (not stored).
    TFlowControl FlowControl() const;
    // Sets the flags of a handshake; fcCustom changes nothing.
    void SetFlowControl(TFlowControl Value);
};

// Time-outs in milliseconds.  A ReadInterval of -1 with both read totals 0 makes
// a read return at once with what has arrived; 0 means "no time-out".
struct TComTimeouts {
    int32_t ReadInterval = -1;
    int32_t ReadTotalMultiplier = 0;
    int32_t ReadTotalConstant = 0;
    int32_t WriteTotalMultiplier = 100;
    int32_t WriteTotalConstant = 1000;
    bool operator==(const TComTimeouts&) const = default;
};

struct TComBuffer {
    int32_t InputSize = 1024;
    int32_t OutputSize = 1024;
    bool operator==(const TComBuffer&) const = default;
};

// Text forms used by the port setup dialog; the lists are indexed by value.
// Text to value ignores case; an unknown text gives the default named.
QStringList Baud_Rate_Texts();
QStringList Stop_Bits_Texts();
QStringList Data_Bits_Texts();
QStringList Parity_Texts();
QStringList Flow_Control_Texts();
QStringList DTR_Texts();
QStringList RTS_Texts();

QString BaudRateToStr(TBaudRate Value);
QString StopBitsToStr(TStopBits Value);
QString DataBitsToStr(TDataBits Value);
QString ParityToStr(TParityBits Value);
QString FlowControlToStr(TFlowControl Value);
QString DTRToStr(TDTRFlowControl Value);
QString RTSToStr(TRTSFlowControl Value);

TBaudRate StrToBaudRate(const QString& Text); // br9600
TStopBits StrToStopBits(const QString& Text); // sbOneStopBit
TDataBits StrToDataBits(const QString& Text); // dbEight
TParityBits StrToParity(const QString& Text); // prNone
TFlowControl StrToFlowControl(const QString& Text); // fcCustom
TDTRFlowControl StrToDTR(const QString& Text); // dtrDisable
TRTSFlowControl StrToRTS(const QString& Text); // rtsDisable
