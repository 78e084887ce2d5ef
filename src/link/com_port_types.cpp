/*
 * Translates serial settings between enumeration values, numbers and texts. Each text list follows
 * the order of its enumeration, so a value is the index of its text: formatting takes the text at
 * that index, parsing searches the same list for the index. An enumerator that is added or moved
 * therefore needs its list changed too, and a baud rate also its entry in the number table.
 */
#include "link/com_port_types.h"

uint32_t Baud_Rate_Value(TBaudRate Rate)
{
    static constexpr uint32_t values[]
        = { 0, 110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 56000, 57600, 115200, 128000, 256000 };
    // The check keeps a value beyond the enumeration from indexing past the table. br14400 is 8
    // and gives values[8], 14400.
    return Rate <= br256000 ? values[Rate] : 9600;
}

int Data_Bits_Value(TDataBits Bits)
{
    // dbFive is 0, so dbSeven, 2, gives 7 bits; a value out of range counts as 8.
    return Bits <= dbEight ? 5 + int(Bits) : 8;
}

TFlowControl TComFlowControl::FlowControl() const
{
    // Only RTS, CTS and the two XON/XOFF flags decide. DTR and DSR settings are not looked at, so
    // a DSR handshake alone still comes out as fcNone.
    if (ControlRTS == rtsHandshake && OutCTSFlow && !XonXoffIn && !XonXoffOut)
        return fcHardware;
    if (ControlRTS == rtsDisable && !OutCTSFlow && XonXoffIn && XonXoffOut)
        return fcSoftware;
    // A partial mix ends here, such as CTS flow without the RTS handshake.
    if (ControlRTS != rtsDisable || OutCTSFlow || XonXoffIn || XonXoffOut)
        return fcCustom;
    return fcNone;
}

void TComFlowControl::SetFlowControl(TFlowControl Value)
{
    if (Value == fcCustom)
        return;
    // All four flags are cleared first so that nothing of the former handshake remains when the
    // kind changes.
    ControlRTS = rtsDisable;
    OutCTSFlow = false;
    XonXoffIn = false;
    XonXoffOut = false;
    if (Value == fcHardware) {
        ControlRTS = rtsHandshake;
        OutCTSFlow = true;
    } else if (Value == fcSoftware) {
        XonXoffIn = true;
        XonXoffOut = true;
    }
}

namespace
{

QStringList Texts(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* text : texts)
        list << QString::fromLatin1(text);
    return list;
}

QString Text_At(const QStringList& texts, int index)
{
    // A value outside the list gives an empty string.
    return index >= 0 && index < texts.size() ? texts[index] : QString();
}

template <typename Enum> Enum Value_Of(const QStringList& texts, const QString& text, Enum fallback)
{
    // The whole text must match apart from case; blanks are not trimmed, so " 9600" gives the
    // fallback.
    for (int i = 0; i < texts.size(); ++i)
        if (texts[i].compare(text, Qt::CaseInsensitive) == 0)
            return Enum(i);
    return fallback;
}

} // namespace

QStringList Baud_Rate_Texts()
{
    return Texts({ "Custom", "110", "300", "600", "1200", "2400", "4800", "9600", "14400", "19200", "38400", "56000",
        "57600", "115200", "128000", "256000" });
}
QStringList Stop_Bits_Texts()
{
    return Texts({ "1", "1.5", "2" });
}
QStringList Data_Bits_Texts()
{
    return Texts({ "5", "6", "7", "8" });
}
QStringList Parity_Texts()
{
    return Texts({ "None", "Odd", "Even", "Mark", "Space" });
}
QStringList Flow_Control_Texts()
{
    return Texts({ "Hardware", "Software", "None", "Custom" });
}
QStringList DTR_Texts()
{
    return Texts({ "Disable", "Enable", "Handshake" });
}
QStringList RTS_Texts()
{
    return Texts({ "Disable", "Enable", "Handshake", "Toggle" });
}

QString BaudRateToStr(TBaudRate Value)
{
    return Text_At(Baud_Rate_Texts(), Value);
}
QString StopBitsToStr(TStopBits Value)
{
    return Text_At(Stop_Bits_Texts(), Value);
}
QString DataBitsToStr(TDataBits Value)
{
    return Text_At(Data_Bits_Texts(), Value);
}
QString ParityToStr(TParityBits Value)
{
    return Text_At(Parity_Texts(), Value);
}
QString FlowControlToStr(TFlowControl Value)
{
    return Text_At(Flow_Control_Texts(), Value);
}
QString DTRToStr(TDTRFlowControl Value)
{
    return Text_At(DTR_Texts(), Value);
}
QString RTSToStr(TRTSFlowControl Value)
{
    return Text_At(RTS_Texts(), Value);
}

TBaudRate StrToBaudRate(const QString& Text)
{
    return Value_Of(Baud_Rate_Texts(), Text, br9600);
}
TStopBits StrToStopBits(const QString& Text)
{
    return Value_Of(Stop_Bits_Texts(), Text, sbOneStopBit);
}
TDataBits StrToDataBits(const QString& Text)
{
    return Value_Of(Data_Bits_Texts(), Text, dbEight);
}
TParityBits StrToParity(const QString& Text)
{
    return Value_Of(Parity_Texts(), Text, prNone);
}
TFlowControl StrToFlowControl(const QString& Text)
{
    return Value_Of(Flow_Control_Texts(), Text, fcCustom);
}
TDTRFlowControl StrToDTR(const QString& Text)
{
    return Value_Of(DTR_Texts(), Text, dtrDisable);
}
TRTSFlowControl StrToRTS(const QString& Text)
{
    return Value_Of(RTS_Texts(), Text, rtsDisable);
}
