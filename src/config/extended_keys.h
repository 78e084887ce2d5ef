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

// Reads the extended keys in file order. A member changes only when its key is
// present and converts; a number outside its editor's range is brought into it.
void CFG_Read_Extended_Keys(Key_File& file, Configuration_Class& cfg, Program_Variant variant, bool power_input);

// Writes the extended keys in file order with their comments.
void CFG_Write_Extended_Keys(Key_File& file, const Configuration_Class& cfg, Program_Variant variant, bool power_input,
    const Language_Text& text);

// Removes the error entries of earlier saves and writes the current ones.
void CFG_Write_Error_Keys(
    Key_File& file, int error_byte_1, int error_byte_2, const Error_Capabilities& caps, const Language_Text& text);
