/*
 * Turns option texts into 1-based numbers and back, and holds the tables those numbers point into.
 * Lookups scan in order and return 0 when nothing matches, so the result doubles as a yes/no test;
 * the way back answers a bad number with "Error". The tables are static locals, built on first use
 * and shared by all callers. Their row order is the numbering, so moving a row changes what a
 * number means.
 */
#include "config/option_lists.h"
#include "config/program_profile.h"

QStringList RPM_Source_List(Program_Variant variant)
{
    const int count = Program_Profile::Of(variant).RPM_Ratio_Count;
    QStringList list;
    for (int i = 1; i <= count; ++i)
        list << QStringLiteral("1:%1").arg(i);
    return list;
}

const QStringList& Lambda_Type_List()
{
    static const QStringList list { QStringLiteral("0 - 1 V"), QStringLiteral("0 - 5 V +"),
        QStringLiteral("0,8 - 1,6 V") };
    return list;
}

const QStringList& Injector_Type_List()
{
    static const QStringList list {
        QStringLiteral("VALTEK 3 Om"),
        QStringLiteral("MATRIX"),
        QStringLiteral("REG"),
        QStringLiteral("MEMBRANE"),
        QStringLiteral("ZAVOLI"),
        QStringLiteral("VALTEK 1 Om"),
        QStringLiteral("PLANIjet"),
        QStringLiteral("RAIL IG1 3 Om"),
        QStringLiteral("KEIHIN"),
        QStringLiteral("RAIL IG3 2.8 Om"),
        QStringLiteral("Tartarini EVO 07"),
        QStringLiteral("VALTEK 34"),
        QStringLiteral("CGS"),
        QStringLiteral("A.E.B."),
        QStringLiteral("RAIL IG5 3 Om"),
        QStringLiteral("DYMCO"),
        QStringLiteral("OMVL 3 Om"),
        QStringLiteral("HANA 3 Om"),
        QStringLiteral("HANA 1.9 Om"),
        QStringLiteral("RAIL IG7"),
        QStringLiteral("LOVATO J"),
        QStringLiteral("LOVATO K"),
        QStringLiteral("BARRACUDA"),
        QStringLiteral("ANOTHER"),
    };
    return list;
}

int Option_Index(const QString& text, const QStringList& list)
{
    for (int i = 0; i < list.size(); ++i)
        if (list[i] == text)
            return i + 1;
    return 0;
}

QString Option_Name(int n, const QStringList& list)
{
    // Checked before the n - 1 below: the 0 that Option_Index gives for an unknown text ends here
    // as "Error" instead of reading in front of the list.
    if (n < 1 || n > list.size())
        return Option_Error_Text;
    return list[n - 1];
}

QString Option_Or_Default(const QString& text, const QStringList& list, const QString& fallback)
{
    return Option_Index(text, list) ? text : fallback;
}

int Lambda_Scale_Of(const QString& lambda_type)
{
    // Runs parallel to Lambda_Type_List, so a type added or moved there needs the same change
    // here: "0,8 - 1,6 V" is entry 3 and reads scales[2], which is 3.
    static constexpr int scales[] = { 5, 1, 3 };
    const int index = Option_Index(lambda_type, Lambda_Type_List());
    return index ? scales[index - 1] : 0;
}

const std::array<Level_Sensor_Box_Class, Level_Sensor_Count>& Level_Sensor_Table()
{
    // Level_Sensor_Count fixes the number of rows; with one too few the code still builds and the
    // last entry has an empty name. "SOFTWARE" must stay fifth, where Software_Level_Sensor_Index
    // expects it.
    static const std::array<Level_Sensor_Box_Class, Level_Sensor_Count> table { {
        { QStringLiteral("RESERVE"), false, false, { 100, 100, 100, 100, 100 } },
        { QStringLiteral("AEB 1050"), true, false, { 806, 512, 306, 213, 47 } },
        { QStringLiteral("HANA"), true, true, { 295, 238, 183, 148, 42 } },
        { QStringLiteral("90 - 0 Om"), false, true, { 248, 184, 147, 104, 55 } },
        { QStringLiteral("SOFTWARE"), true, false, { 850, 680, 510, 340, 170 } },
        { QStringLiteral("AEB 806"), true, false, { 930, 773, 634, 429, 235 } },
        { QStringLiteral("0 - 90 Om"), false, true, { 55, 104, 147, 184, 248 } },
        { QStringLiteral("AEB 806 TZ KR"), true, false, { 1000, 986, 976, 920, 900 } },
    } };
    return table;
}

QStringList Level_Type_List(bool software_sensor_enabled)
{
    QStringList list;
    // Leaving out "SOFTWARE" shifts the rows after it: "AEB 806" is then the fifth text offered
    // but still type 6. Take the number from Level_Type_Index, not from the position in this list.
    for (int i = 0; i < Level_Sensor_Count; ++i)
        if (software_sensor_enabled || i + 1 != Software_Level_Sensor_Index)
            list << Level_Sensor_Table()[i].Name;
    return list;
}

int Level_Type_Index(const QString& name)
{
    for (int i = 0; i < Level_Sensor_Count; ++i)
        if (Level_Sensor_Table()[i].Name == name)
            return i + 1;
    return 0;
}

QString Level_Type_Name(int n)
{
    if (n < 1 || n > Level_Sensor_Count)
        return Option_Error_Text;
    return Level_Sensor_Table()[n - 1].Name;
}

QString Level_Type_Or_Current(const QString& name, const QString& current)
{
    return Level_Type_Index(name) ? name : current;
}

const std::array<MAP_Sensor_Box_Class, 3>& MAP_Sensor_Table()
{
    static const std::array<MAP_Sensor_Box_Class, 3> table { {
        { QStringLiteral("MAP 4 Bar"), 1315 },
        { QStringLiteral("DO NOT USE"), 1735 },
        { QStringLiteral("ANOTHER"), 2000 },
    } };
    return table;
}

QString Yellow_Wire_Key(int mode)
{
    switch (mode) {
    case 1:
        return QStringLiteral("YW_Petrol_Valve_OFF");
    case 2:
        return QStringLiteral("YW_Dublication_Gas_Valve");
    case 4:
        return QStringLiteral("YW_Clear_Petrol_Sensor");
    default:
        return {};
    }
}

QString Yellow_Wire_Hint_Key(int mode)
{
    const QString key = Yellow_Wire_Key(mode);
    // An unknown mode stays empty, so no caller gets a bare "_Hint" as a key; mode 2 gives
    // "YW_Dublication_Gas_Valve_Hint".
    return key.isEmpty() ? key : key + QStringLiteral("_Hint");
}
