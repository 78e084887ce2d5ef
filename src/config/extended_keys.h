#pragma once
#include "config/configuration.h"
#include "config/extended_parameters.h"
#include "config/key_file.h"
#include <QByteArray>
#include <functional>

// Reading and writing the extended parameter set and the error entries in the
// car file that the car-file reader or writer holds open.

// The current language's text of a language key, already in the file's 8-bit form.
using Language_Text = std::function<QByteArray(const QString& key)>;

struct Member_Descriptor;

// A number read from a car file as the configuration keeps it: as read while it fits the controller's 16-bit word
// (signed or not), so that a value outside its editor's range is shown marked and saved again as it was; an absurd
// number (no controller held it) is brought into the editor's range.
int CFG_File_Number(const Member_Descriptor& d, int value);

// Reads the extended keys in file order. A member changes only when its key is present and converts.
void CFG_Read_Extended_Keys(Key_File& file, Configuration_Class& cfg, Program_Variant variant, bool power_input);

// Writes the extended keys in file order with their comments.
void CFG_Write_Extended_Keys(Key_File& file, const Configuration_Class& cfg, Program_Variant variant, bool power_input,
    const Language_Text& text);

// Removes the error entries of earlier saves and writes the current ones.
void CFG_Write_Error_Keys(
    Key_File& file, int error_byte_1, int error_byte_2, const Error_Capabilities& caps, const Language_Text& text);
