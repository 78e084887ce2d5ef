#pragma once
#include "config/client_search.h"
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

class Settings_Class;

// The client database window's table without its window: every car file of the folder as a row of ten columns
// (the car number, model, engine, jets, save and mounting dates, owner's name, phone, address and e-mail) and its
// comments, the order of the rows shown, and the selected cell with its details line.
class Client_Database_3D
{
public:
    static constexpr int Columns = 10;

    // Reads the folder again; a file that cannot be read keeps its row, with empty cells.
    void Scan(const QString& folder, const Settings_Class& settings);
    // Rows shown in the order of the files again.
    void Fill();
    // Rows ordered by a column (1..10) as text without regard to letter case; equal cells keep the order of the
    // files, so that the same header pressed twice gives the same order.
    void Sort_By_Column(int column);

    int Row_Count() const { return int(Order.size()); }
    // The cell of a column (1..10) in a row shown (0..), whole: a value containing "|" shows all of it.
    QString Cell(int row, int column) const;
    QString Comments(int row) const;
    // The files that could not be read, with the reason.
    const QStringList& Unreadable() const { return Table.Skipped; }

    // A click on a cell (item index = row x 10 + column - 1): its row is selected and the details name the cell.
    void Select_Item(int item_index);
    // Up and Down change the row and keep the column.
    void Move_Row(int step);
    int Selected_Row() const { return Row; }
    int Current_Column() const { return Column; }
    // "caption : cell" of the selected cell; the captions are the header texts in the current language.
    QString Details(const std::array<QString, Columns>& captions) const;

private:
    Client_Table Table;
    std::vector<int> Order;
    int Row = -1;
    int Column = 1;
};
