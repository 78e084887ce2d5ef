/*
 * Decides which firmware files suit a controller, using fixed tables of version numbers. The list
 * check rejects damaged, known-bad and wrong-letter files first, then compares either with the
 * connected controller (version family and model name) or with the manual filters (model and, for
 * letter 'T', cylinder count). The update decision draws on the same family and known-bad tables
 * to pick the highest acceptable version. Apart from its constant tables the code keeps no state,
 * so each result depends on the arguments and the model table.
 */
#include "link/firmware_rules.h"
#include "config/text_utilities.h"
#include "link/controller_texts.h"

namespace
{

// Both bounds are inclusive, so the tables below list the last accepted version, not the one after
// it.
bool In(int v, int low, int high)
{
    return v >= low && v <= high;
}

QString Unquoted(QString text)
{
    text.remove(QLatin1Char('"'));
    return text;
}

} // namespace

bool Is_Known_Bad_Version(int version)
{
    return version == 452 || version == 552 || version == 652 || version == 852;
}

bool Is_Update_Candidate(int version)
{
    static const int ranges[][2] = { { 155, 157 }, { 301, 309 }, { 350, 357 }, { 400, 406 }, { 410, 443 }, { 500, 506 },
        { 510, 543 }, { 600, 606 }, { 610, 643 }, { 800, 806 }, { 810, 843 } };
    for (const auto& r : ranges)
        if (In(version, r[0], r[1]))
            return true;
    return false;
}

// The families do not overlap, so at most one row matches: 405 gives 400-409, which keeps out a
// 410 file. A version in no row, such as 0 for no controller, gets the default range, which
// contains nothing.
Version_Range Family_Range(int v)
{
    static const int families[][2] = { { 155, 199 }, { 230, 299 }, { 310, 349 }, { 350, 399 }, { 400, 409 },
        { 410, 499 }, { 500, 509 }, { 510, 599 }, { 600, 609 }, { 610, 699 }, { 800, 809 }, { 810, 899 } };
    for (const auto& f : families)
        if (In(v, f[0], f[1]))
            return { f[0], f[1] };
    return {};
}

// The sets are nested: a version accepted for 8 cylinders also passes for 4, 5 and 6, while a 5xx
// version passes for 4 only.
bool Cylinder_Rule(int cylinders, int v)
{
    switch (cylinders) {
    case 4:
        return In(v, 155, 199) || In(v, 230, 299) || In(v, 310, 399) || In(v, 400, 699) || In(v, 800, 899);
    case 5:
    case 6:
        return In(v, 400, 499) || In(v, 600, 699) || In(v, 800, 899);
    case 8:
        return In(v, 800, 899);
    default:
        return false;
    }
}

bool Is_No_Comparator_Version(int v)
{
    return In(v, 400, 409) || In(v, 500, 509) || In(v, 600, 609) || In(v, 800, 809);
}

QString HEX_Model_Display_Name(const QString& model_name, const std::array<QString, 8>& display_names)
{
    QString key = model_name;
    key.remove(QLatin1Char(' '));
    key = key.toUpper();
    QString result = Unknown_Model_Name;
    const auto& table = Model_Table();
    // The index is shared with display_names, so the model table must not have more than its 8
    // entries. The search runs on after a match, so a later equal identifier would win.
    for (size_t i = 0; i < table.size(); ++i)
        if (key == QString::fromLatin1(table[i].Identifier).toUpper())
            result = display_names[i].isEmpty() ? QString::fromLatin1(table[i].Display_Name) : display_names[i];
    return result;
}

int Cylinders_Of_Device_Filter(const QString& device)
{
    if (device.isEmpty())
        return 0;
    const QChar last = device.back();
    if (last == QLatin1Char('4') || last == QLatin1Char('5') || last == QLatin1Char('6') || last == QLatin1Char('8'))
        return last.unicode() - '0';
    return 0;
}

bool Is_HEX_File_Compatible(const HEX_File_Check& file, const HEX_Compat_Context& context)
{
    if (!file.Intact())
        return false;
    const HEX_File_Info& info = file.Info;
    if (Is_Known_Bad_Version(info.Version))
        return false;
    if (info.Device_Letter != context.Loader_Letter)
        return false;
    const QString display = HEX_Model_Display_Name(info.Model_Name, context.Display_Names);
    if (!context.Filter.Filter_Mode) {
        // With an unknown firmware version the family is empty, and no file passes in this mode.
        return Family_Range(context.Firmware_Version).Contains(info.Version)
            && display == Unquoted(context.Controller_Name);
    }
    const HEX_Filter_State& filter = context.Filter;
    if (!filter.Device.isEmpty()) {
        if (display != filter.Device)
            return false;
        if (info.Device_Letter != 'T')
            return true;
        // A digit at the end of the model name overrides the cylinder filter; 0 means the name
        // sets none, and the filter's own count applies.
        const int from_name = Cylinders_Of_Device_Filter(filter.Device);
        return Cylinder_Rule(from_name ? from_name : filter.Cylinders, info.Version);
    }
    if (info.Device_Letter == 'T')
        return Cylinder_Rule(filter.Cylinders, info.Version);
    return true;
}

QString HEX_List_Line(
    const QString& file_name, const QString& display_name, const HEX_File_Info& info, const HEX_List_Captions& captions)
{
    constexpr int Right = 2; // blanks on the right
    return Pad_Text(file_name, 25, Right) + QStringLiteral("    ") + captions.Name + QStringLiteral(" : ")
        + Pad_Text(display_name, 16, Right) + QStringLiteral("   ") + captions.Date + QStringLiteral(" : ")
        + Pad_Text(info.Date, 10, Right) + QStringLiteral("   ") + captions.Version + QStringLiteral(" : ")
        + Pad_Text(info.Version_Text, 4, Right);
}

bool HEX_Update_Search_Needed(int firmware_version)
{
    return Is_Update_Candidate(firmware_version) || Is_Known_Bad_Version(firmware_version);
}

HEX_Update_Decision Decide_HEX_Update(int firmware, const std::vector<int>& file_versions)
{
    HEX_Update_Decision decision;
    decision.Bad_Version = Is_Known_Bad_Version(firmware);
    if (!HEX_Update_Search_Needed(firmware))
        return decision;
    // A bad firmware starts from 0 so that an older file can replace it: 452 with files 440 and
    // 452 is offered 440. A good firmware starts from itself, so only a newer file counts: 430
    // with files 443, 452 and 505 is offered 443, as 452 is bad and 505 is outside the family.
    int best = decision.Bad_Version ? 0 : firmware;
    const Version_Range family = Family_Range(firmware);
    for (int v : file_versions)
        if (family.Contains(v) && v > best && !Is_Known_Bad_Version(v))
            best = v;
    if (decision.Bad_Version) {
        if (best != firmware && best != 0) {
            decision.Offered_Version = best;
            decision.Notice = HEX_Update_Notice::Urgent_Update;
        } else {
            decision.Notice = HEX_Update_Notice::Fatal_No_File;
        }
    } else if (best > firmware) {
        decision.Offered_Version = best;
        decision.Notice = HEX_Update_Notice::New_Version;
    }
    return decision;
}
