#pragma once
// The car files every program must give back as it read them: loaded, shown on every page, saved under another
// name. What a program may write differently is listed per program with its reason; everything else of the input
// must come back with the same value.
#include "config/key_file.h"
#include "test_support.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>

namespace car_file_round_trip
{

struct Car_File_Case {
    const char* Name;
    QByteArray Text;
};

// A key that a program writes otherwise than the input holds, and why.
struct Derived_Key {
    const char* Key; // upper case; a key ending in "_" stands for every key that begins with it
    const char* Reason;
};

inline QByteArray Golden()
{
    return test_support::Read_File(test_support::Fixture_Path(QStringLiteral("car_file_golden.cfg")));
}

// The golden file with some lines replaced (key without regard to case) or added at the end.
inline QByteArray Changed(QByteArray text, const QList<std::pair<QByteArray, QByteArray>>& lines)
{
    QList<QByteArray> out = text.split('\n');
    for (const auto& [key, value] : lines) {
        const QByteArray line = key + QByteArray(std::max<qsizetype>(1, 29 - key.size()), ' ') + value + " {}\r";
        bool replaced = false;
        for (QByteArray& existing : out) {
            if (existing.toUpper().startsWith(key.toUpper() + ' ')) {
                existing = line;
                replaced = true;
            }
        }
        if (!replaced)
            out.insert(out.size() - (out.last().isEmpty() ? 1 : 0), line);
    }
    return out.join('\n');
}

inline QByteArray Without(QByteArray text, const QList<QByteArray>& keys)
{
    QList<QByteArray> out;
    for (const QByteArray& line : text.split('\n')) {
        bool drop = false;
        for (const QByteArray& key : keys)
            drop = drop || line.toUpper().startsWith(key.toUpper() + ' ');
        if (!drop)
            out << line;
    }
    return out.join('\n');
}

// The table of files: as workshops keep them.
inline QList<Car_File_Case> Car_Files()
{
    const QByteArray golden = Golden();
    // A 4.50 controller with the power input: the power pair, and zeros that its firmware keeps where the editors
    // of other firmware start higher.
    const QByteArray power_450 = Changed(Without(golden, { "Supp_Lambda", "Infl_Lambda" }),
        { { "Program_Version", "4.50" }, { "Supp_Power", "1400" }, { "Infl_Power", "45" }, { "Petrol_Filter", "0" },
            { "PG_Preheating_ms", "0" }, { "Petrol_Filter_Factor", "0" }, { "PG_Preheating_Temp", "0" },
            { "GP_TempVap", "0" }, { "Inject_AutoTempGas", "0" }, { "GP_Pressure_High", "0" },
            { "Supp_TempGas", "0" } });
    // Values outside their editors' ranges, kept by a controller or another program.
    const QByteArray out_of_range = Changed(golden,
        { { "PG_RPM", "9000" }, { "PG_Temper", "5" }, { "RPM_Sensitiv", "1" }, { "GP_RPM_Gas", "1000" },
            { "Infl_CollPress_S0", "-400" }, { "SaveMap_TempVap", "0" } });
    // Owner texts in the Windows Cyrillic code page.
    const QByteArray cp1251 = Changed(golden,
        { { "User_Name", "\xC8\xE2\xE0\xED\xEE\xE2 \xC8\xE2\xE0\xED" },
            { "Car_Model", "\xCB\xE0\xE4\xE0 \xCD\xE8\xE2\xE0" }, { "User_Address", "\xCC\xEE\xF1\xEA\xE2\xE0" } });
    // A file of a few keys only.
    const QByteArray missing = "PG_Temper                    44 {}\r\nInject_Num                   4 {}\r\n"
                               "Car_Model                    Golf {}\r\nUser_Name                    Weber {}\r\n";
    // Six map points in a file without a version (the layout of nine points is shown).
    QByteArray partial = golden;
    for (int n = 0; n < 6; ++n)
        partial = Changed(partial,
            { { "Gas_Point_" + QByteArray::number(n), QByteArray::number(2300 + 2100 * n) },
                { "Petrol_Point_" + QByteArray::number(n), QByteArray::number(2000 + 2000 * n) } });
    return {
        { "golden", golden },
        { "4.50 power input", power_450 },
        { "3.50", Changed(golden, { { "Program_Version", "3.50" } }) },
        { "class 0x35 (4.48)", Changed(golden, { { "Program_Name", "Halvex 4" }, { "Program_Version", "4.48" } }) },
        { "out of range", out_of_range },
        { "cp1251 names", cp1251 },
        { "missing keys", missing },
        { "partial diagram", partial },
    };
}

// The files of the roads that read a car file (start-up, Load, the client search and database, the wizard).
inline QList<Car_File_Case> Read_Road_Files()
{
    const QByteArray golden = Golden();
    // A complete 4.50 file whose diagram does not fit the map (one gas point, no petrol points): the default map is
    // shown, and the file keeps its own diagram.
    const QByteArray complete_450 = Changed(golden, { { "Program_Version", "4.50" } });
    // A 4.50 file as the program writes it offline: no identity but the version, a whole nine-point diagram.
    QByteArray offline_450
        = Changed(golden, { { "Program_Name", "" }, { "Program_Date", "" }, { "Program_Version", "4.50" } });
    for (int n = 0; n < 9; ++n)
        offline_450 = Changed(offline_450,
            { { "Gas_Point_" + QByteArray::number(n), QByteArray::number(2300 + 2100 * n) },
                { "Petrol_Point_" + QByteArray::number(n), QByteArray::number(2000 + 2000 * n) } });
    return {
        { "complete 4.50, diagram that does not fit", complete_450 },
        { "offline 4.50", offline_450 },
        { "3.50", Changed(golden, { { "Program_Version", "3.50" } }) },
        { "class 0x35 (4.48)", Changed(golden, { { "Program_Name", "Halvex 4" }, { "Program_Version", "4.48" } }) },
    };
}

// What every road that reads a car file may write otherwise than the file holds, for a file of the table above: the
// timing of an injector type of the table is the table's (the golden file's type keeps 0/300/0 of the free type), and
// firmware of 4 cylinders takes a larger count as 4 (and says so).
inline QList<Derived_Key> Read_Road_Derived(const char* file_name)
{
    QList<Derived_Key> derived = {
        { "INJECT_START", "an injector type of the table sets its own timing" },
        { "INJECT_DUTY", "an injector type of the table sets its own timing" },
        { "INJECT_PERIOD", "an injector type of the table sets its own timing" },
    };
    if (QByteArray(file_name) == "3.50")
        derived.append(Derived_Key { "INJECT_NUM", "firmware 3.50 drives 4 cylinders at most" });
    return derived;
}

// What a program writes after a connected round trip (Load, Transmit, Receive, Save) that the input does not decide,
// against the emulator's 4.48 controller of the scripted class: the controller's identity, operating times and
// what its firmware holds, and the stamp a transmission gives.
inline QList<Derived_Key> Connected_Derived()
{
    return {
        { "PROGRAM_NAME", "the connected controller's identity" },
        { "PROGRAM_VERSION", "the connected controller's identity" },
        { "PROGRAM_DATE", "the connected controller's identity" },
        { "WORK_GAS", "the connected controller's operating time" },
        { "WORK_PETROL", "the connected controller's operating time" },
        { "CAR_ID", "a transmission stamps a new identity" },
        { "DATE_SAVE", "a transmission stamps the day" },
        { "INJECT_START", "an injector type of the table sets its own timing" },
        { "INJECT_DUTY", "an injector type of the table sets its own timing" },
        { "INJECT_PERIOD", "an injector type of the table sets its own timing" },
        { "GAS_POINT_",
            "the table's diagrams do not fit the controller's map: the load says the default map is "
            "shown, and Transmit writes that one" },
        { "PETROL_POINT_", "as the gas points" },
        { "LAMBDA_CORR_", "the controller has no lambda corrector: its words go with a controller that has one" },
        { "SUPP_LAMBDA", "the controller's lambda input is a power input: the support pair is the power pair" },
        { "INFL_LAMBDA", "as the lambda support" },
        { "PG_PREHEATING_TEMP", "the configuration reply of this model sets it (5)" },
    };
}

// What Sorvik writes otherwise after its connected round trip (Load, Yes to writing the loaded file, the controller
// read again as Sorvik reads it, at the next connection, and Save), beside the keys above.
inline QList<Derived_Key> Sorvik_Connected_Derived()
{
    return {
        { "INJECT_ACCELERATOR",
            "a percent of the PWM period the controller holds: with the period 0 of the table's injector type the "
            "controller holds 0" },
        { "PG_PETROL_VALVE",
            "not a key of Sorvik's files (its yellow-wire mode says it): a configuration read from the controller is "
            "written in Sorvik's own keys" },
        { "BLOW_OFF_MODE_ON", "firmware 4.48 has no blow-off: the set-up of the connection unticks it" },
        { "SERVICE_TIME_SPEED", "firmware 4.48 keeps no service mileage: the set-up of the connection clears it" },
    };
}

// Of the file of values outside their editors' ranges, what the controller cannot hold and Sorvik shows nowhere (a
// manifold-pressure factor that does not fit is named in the question after the Load).
inline QList<Derived_Key> Sorvik_Connected_Derived_Out_Of_Range()
{
    return {
        { "RPM_SENSITIV",
            "the controller's step is 2500/1023 hundredths of a volt: 0.01 V within Sorvik's limits is held as 0.02" },
    };
}

// The keys shown as outside their editor's range, and the influence factors that ride on a support shown so.
inline QList<Derived_Key> Shown_Outside(const QList<QByteArray>& keys)
{
    QList<Derived_Key> derived;
    for (const QByteArray& key : keys) {
        derived.append(Derived_Key { key.constData(), "shown as outside its editor's range" });
        if (key == "SUPP_TEMPGAS")
            derived.append(Derived_Key { "INFL_TEMPGAS_", "its support was shown outside its range" });
        if (key == "SUPP_DIFFPRESS")
            derived.append(Derived_Key { "INFL_DIFFPRESS_", "its support was shown outside its range" });
    }
    return derived;
}

inline QMap<QByteArray, QByteArray> Keys_Of(const QByteArray& text, Key_File_Variant variant)
{
    Key_File file(variant);
    file.Key_File_Parse(text);
    QMap<QByteArray, QByteArray> keys;
    for (qsizetype i = 0; i < file.Key_File_Keys.size(); ++i)
        keys.insert(file.Key_File_Keys[i].toUpper(), file.Key_File_Values[i].trimmed());
    return keys;
}

inline bool Is_Derived(const QByteArray& key, const QList<Derived_Key>& derived)
{
    for (const Derived_Key& d : derived) {
        const QByteArray k(d.Key);
        if (k.endsWith('_') ? key.startsWith(k) : key == k)
            return true;
    }
    return false;
}

// Every key of the input that the output drops or changes, but for the derived ones.
inline QStringList Lost_Keys(const QByteArray& input, const QByteArray& output, const QList<Derived_Key>& derived,
    Key_File_Variant variant = Key_File_Variant::Standard)
{
    const auto in = Keys_Of(input, variant);
    const auto out = Keys_Of(output, variant);
    QStringList lost;
    for (auto k = in.cbegin(); k != in.cend(); ++k) {
        if (Is_Derived(k.key(), derived))
            continue;
        if (!out.contains(k.key()))
            lost << QStringLiteral("%1 dropped").arg(QString::fromLatin1(k.key()));
        else if (out.value(k.key()) != k.value())
            lost << QStringLiteral("%1: %2 -> %3")
                        .arg(QString::fromLatin1(k.key()), QString::fromLatin1(k.value()),
                            QString::fromLatin1(out.value(k.key())));
    }
    return lost;
}

} // namespace car_file_round_trip
