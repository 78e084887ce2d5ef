#pragma once
#include "link/firmware_file.h"
#include <QString>
#include <array>
#include <vector>

// Which firmware suits which controller: the versions known to be bad, the
// versions for which newer files may exist, the family of file versions a
// controller accepts, the cylinder rule of letter 'T' and the compatibility of
// a file with the connected controller or the loader window's filters.

// 452, 552, 652 and 852.
bool Is_Known_Bad_Version(int version);
// Versions worth looking for a newer file for.
bool Is_Update_Candidate(int version);

struct Version_Range {
    int Low = 0;
    int High = -1; // empty when below Low
    bool Contains(int version) const { return version >= Low && version <= High; }
    bool Empty() const { return High < Low; }
};
// The file versions a controller of this firmware accepts; empty when none.
Version_Range Family_Range(int controller_version);

// Letter-'T' files by cylinder count: which versions drive that many cylinders.
bool Cylinder_Rule(int cylinders, int version);
// Versions 400-409, 500-509, 600-609 and 800-809 are only for controllers
// without the comparator.
bool Is_No_Comparator_Version(int version);

// Display name of a file's model name: blanks removed, upper case, compared
// with the model identifiers; the name of the settings' model table (or the
// built-in one where that is empty); "Unknow" when none matches.
QString HEX_Model_Display_Name(const QString& model_name, const std::array<QString, 8>& display_names = {});

struct HEX_Filter_State {
    // Manual filters: no controller identified, auto filter off, or the user
    // changed a filter.
    bool Filter_Mode = false;
    QString Device; // a model display name; empty = all models
    int Cylinders = 4; // 4, 5, 6 or 8
};

struct HEX_Compat_Context {
    int Firmware_Version = 0; // of the connected controller, 0 = none
    QString Controller_Name; // its model display name (double quotes allowed)
    char Loader_Letter = 0; // the device letter the loader reported
    HEX_Filter_State Filter;
    std::array<QString, 8> Display_Names {};
};

// A file is listed only when it is intact; then by the family, model and
// letter of the connected controller, or by the filters in filter mode; never
// a known-bad version.
bool Is_HEX_File_Compatible(const HEX_File_Check& file, const HEX_Compat_Context& context);

// The cylinder filter a device filter sets for letter 'T' (its last character
// '4', '5', '6' or '8'); 0 when it sets none.
int Cylinders_Of_Device_Filter(const QString& device);

// The list line of a file: name, model, date and version in columns.
struct HEX_List_Captions {
    QString Name = QStringLiteral("Name");
    QString Date = QStringLiteral("Data");
    QString Version = QStringLiteral("Version");
};
QString HEX_List_Line(const QString& file_name, const QString& display_name, const HEX_File_Info& info,
    const HEX_List_Captions& captions);

// What the firmware check at connection decides from the versions found in
// the intact firmware files.
enum class HEX_Update_Notice {
    None,
    Urgent_Update, // a bad firmware with a better file: message, then the loader opens
    Fatal_No_File, // a bad firmware and nothing to replace it with
    New_Version, // a newer file for a good firmware
};
struct HEX_Update_Decision {
    bool Bad_Version = false;
    int Offered_Version = 0; // 0 = none
    HEX_Update_Notice Notice = HEX_Update_Notice::None;
};
// Whether the folder needs to be read at all for this firmware.
bool HEX_Update_Search_Needed(int firmware_version);
HEX_Update_Decision Decide_HEX_Update(int firmware_version, const std::vector<int>& file_versions);
