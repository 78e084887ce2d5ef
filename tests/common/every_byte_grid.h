#pragma once
#include <QByteArray>
#include <initializer_list>

// The data of a 13 x 20 grid image after its counts, as a controller of the given byte order holds it: the
// thirteen column periods given, row times of j x `row_step`, and every one of the 256 cell bytes (the 260 cells
// count up from 0 and wrap).
inline QByteArray Every_Byte_Grid_Data(std::initializer_list<int> words, bool low_first, int row_step)
{
    QByteArray data;
    for (const int word : words) {
        data.append(char(low_first ? word & 0xFF : word >> 8));
        data.append(char(low_first ? word >> 8 : word & 0xFF));
    }
    for (int j = 0; j < 20; ++j)
        data.append(char(j * row_step));
    for (int k = 0; k < 13 * 20; ++k)
        data.append(char(k % 256));
    return data;
}
