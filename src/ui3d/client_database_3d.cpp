/*
 * Holds the client table as read and shows it through a list of record numbers, so sorting
 * rearranges the numbers and never the records. Cells, comments and details turn a shown row into
 * a record through that list. Scanning and sorting both rebuild it and drop the selected row,
 * because a row number means another car afterwards.
 */
#include "ui3d/client_database_3d.h"
#include <algorithm>
#include <numeric>

namespace
{
// The comments are the tenth value of a row; the nine before are columns 2 to 10.
constexpr size_t Comments_Value = 9;
} // namespace

void Client_Database_3D::Scan(const QString& folder, const Settings_Class& settings)
{
    Table = Read_Client_Table(folder, settings, true);
    Fill();
}

void Client_Database_3D::Fill()
{
    Order.resize(Table.Rows.size());
    std::iota(Order.begin(), Order.end(), 0);
    Row = -1;
}

void Client_Database_3D::Sort_By_Column(int column)
{
    const int c = std::clamp(column, 1, Columns);
    Fill();
    const auto text = [this, c](int record) -> const QString& {
        const Client_Row& row = Table.Rows[size_t(record)];
        return c == 1 ? row.Number : row.Values[size_t(c - 2)];
    };
    // The list was just put back in file order, and a stable sort keeps that order among equal
    // cells. Dates are compared as text too.
    std::stable_sort(Order.begin(), Order.end(),
        [&](int a, int b) { return QString::compare(text(a), text(b), Qt::CaseInsensitive) < 0; });
}

QString Client_Database_3D::Cell(int row, int column) const
{
    if (row < 0 || row >= Row_Count() || column < 1 || column > Columns)
        return {};
    const Client_Row& r = Table.Rows[size_t(Order[size_t(row)])];
    return column == 1 ? r.Number : r.Values[size_t(column - 2)];
}

QString Client_Database_3D::Comments(int row) const
{
    if (row < 0 || row >= Row_Count())
        return {};
    return Table.Rows[size_t(Order[size_t(row)])].Values[Comments_Value];
}

void Client_Database_3D::Select_Item(int item_index)
{
    if (item_index < 0 || item_index >= Row_Count() * Columns)
        return;
    // Item 23 is row 2, column 4: 23 / 10 = 2 and 23 % 10 + 1 = 4.
    Row = item_index / Columns;
    Column = item_index % Columns + 1;
}

void Client_Database_3D::Move_Row(int step)
{
    if (Row_Count() == 0)
        return;
    // With no selection Row is -1, so a step either way lands on row 0.
    Row = std::clamp(Row + step, 0, Row_Count() - 1);
}

QString Client_Database_3D::Details(const std::array<QString, Columns>& captions) const
{
    if (Row < 0)
        return {};
    return captions[size_t(Column - 1)] + QStringLiteral(" : ") + Cell(Row, Column);
}
