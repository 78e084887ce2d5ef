#pragma once
#include "link/firmware_loader.h"
#include <QColor>
#include <QDialog>
#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

// Dialog window "Form_Loader" ("Loader"); created once at start-up by the
// program block and kept until exit.  It shows the firmware loader's state and
// hands the fitter's actions to it; the loader (link core) does the work.
class TForm_Loader : public QDialog, public Loader_Window
{
    Q_OBJECT
public:
    explicit TForm_Loader(QWidget* parent = nullptr);
    ~TForm_Loader() override;

    // The loader this window shows; none until the link is attached.
    void Set_Loader(Firmware_Loader* loader);
    // Colour of a colour item (background; the text colour is the next item).
    void Set_Colour_Items(std::function<QColor(int item)> colours) { Colour_Item = std::move(colours); }
    // Applies the window's texts (language keys of its controls).
    void Apply_Texts(const std::function<QString(const QString& key)>& text);

    QLabel* Label_Connect_Loader;
    QLabel* Panel_Connect_Loader;
    QLabel* Label_Connect_Loader_PerCent;
    QGroupBox* GroupBox_Loader;
    QLabel* Label_Loader_File_Name;
    QLabel* Label_Loader_File_Data;
    QLabel* Label_Loader_File_Ver;
    QLineEdit* Edit_Loader_File_Name;
    QLineEdit* Edit_Loader_File_Data;
    QLineEdit* Edit_Loader_File_Ver;
    QLabel* Label_Loader_File_List;
    QListWidget* ListBox_Loader_File_List;
    QLabel* Panel_Loader_Prompt;
    QProgressBar* Gauge_Loader;
    QGroupBox* GroupBox_Loader_Filter;
    QLabel* Label_Loader_Filter_Device;
    QComboBox* ComboBox_Loader_Filter_Device;
    QLabel* Label_Loader_Filter_Cylinder;
    QComboBox* ComboBox_Loader_Filter_Cylinder;
    QPushButton* Button_Loader_Load;
    QPushButton* Button_Loader_Exit;

    // Loader_Window
    void Loader_Changed() override;
    void Show_Loader_Window() override;
    void Close_Loader_Window() override;

    // The link quality while the loader owns the link.
    void Show_Loader_Link_Quality(int percent, int colour_item);
    // The quality no longer runs: the percentage takes the connection's colours, and "0%" while not connected.
    void Stop_Loader_Link_Quality();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Refresh();
    void Set_Colours(QWidget* widget, QColor background, QColor text);

    Firmware_Loader* Loader = nullptr;
    std::function<QColor(int item)> Colour_Item;
    bool Refreshing = false;
    // The quality's colour item while replies keep it running; -1 while the percentage follows the connection.
    int Quality_Item = -1;
    bool Closing_By_Loader = false;
};
