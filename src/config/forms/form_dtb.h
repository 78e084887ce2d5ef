#pragma once
#include "config/client_search.h"
#include <QDialog>
#include <array>
#include <functional>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// What the client database reaches in the rest of the program.
struct DTB_Links {
    // The language text of a key.
    std::function<QString(const QString& key)> Text;
    // The configuration folder and its car files' client data.
    std::function<QString()> Folder;
    std::function<Client_Table(const QString& folder)> Read_Table;
    // A car file was chosen: take it as the current car file and load it (after the next reply while a
    // controller is connected).
    std::function<void(const QString& folder, const QString& file_name)> Load_File;
    // The window the database is placed against (its left edge, below its page tabs).
    std::function<QWidget*()> Main_Window;
};

// "Clients database": the car and owner data of every car file in a table that sorts by any column, the
// selected row's comments, and Load for the chosen file. The table is read afresh at every activation.
class TForm_DTB : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_DTB(QWidget* parent = nullptr);

    void Set_Links(DTB_Links links) { Links = std::move(links); }

    QTreeWidget* ListView_DTB;
    QLabel* Label_DTB_Comments;
    QLabel* Label_DTB_Comment;
    QPushButton* Button_DTB_Load;

    void FormActivate();
    void ListView_DTBColumnClick(int column);
    void ListView_DTBSelectItem();
    void Button_DTB_LoadClick();

    int Sort_Column() const { return Sort_Column_; }
    bool Files_Listed() const { return Listed; }
    // Notes on car files that could not be listed at the last activation.
    const QStringList& Skipped_Files() const { return Skipped; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString Text(const char* key, const char* english) const;
    void Fill_Table();
    void Fit_Columns_And_Place();

    DTB_Links Links;
    std::vector<Client_Row> Rows;
    QStringList Skipped;
    std::array<int, 10> Caption_Widths {};
    int Sort_Column_ = 0;
    bool Listed = false;
};
