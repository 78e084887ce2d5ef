#pragma once
#include "calibration/forms/form_ico.h"
#include <QColor>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <array>
#include <functional>

class Key_File;

// What the indicator windows ask of the program.
struct ICO_Seams {
    // A language text.
    std::function<QString(const QString& key)> Text;
    // The colour in use of a colour item.
    std::function<QColor(int item)> Colour_Item;
    // The indicator offset (setting ICO_Disp_OffSet).
    std::function<int()> Offset;
    // The value text of a kind, and whether it comes from a recording that plays.
    struct Value {
        QString Text;
        bool From_Recording = false;
        // The name of the recording the value comes from.
        QString Recording = QString();
    };
    std::function<Value(int kind)> Value_Of;
    // The mini configuration: the group it shows (or showed last), and a group to show.
    std::function<int()> MiniCFG_Group;
    std::function<void(int group)> Show_MiniCFG;
    // The settings file, which a closed window's keys leave at once.
    std::function<QString()> Settings_Path;
    // A window's frame as restored, moved onto a visible screen.
    std::function<QRect(const QRect& frame)> Place_On_Screen;
    // A failure, said to the fitter.
    std::function<void(const QString& text)> Report;
};

// Where a new indicator window goes when `open` windows are already open: the next place in columns down the right
// edge of the screen area, top to bottom, then right to left.
QPoint ICO_New_Window_Place(int open, QSize size, int offset, const QRect& area);

// The floating indicator windows of the program, one per open value kind, created on demand and forgotten when
// closed. The colour, font and skin code walk ICO_Windows.
class ICO_Windows_Manager : public QObject
{
    Q_OBJECT
public:
    explicit ICO_Windows_Manager(QWidget* main_window, ICO_Seams seams);
    ~ICO_Windows_Manager() override;

    // Kind n's window, null while it is not open (index n - 1).
    std::array<QPointer<TForm_ICO>, 11> ICO_Windows;
    // The kind opened last in this run; 0 until one has been opened.
    int ICO_Last_Kind = 0;

    TForm_ICO* Window(int n) const;
    bool ICO_Any_Open() const;
    int Open_Count() const;

    // Opens kind n's window unless it is open already.
    void ICO_Show(int n);
    // After every current-data reply: the value label of every open window.
    void ICO_Update_Values();
    // After a font or offset change.
    void ICO_Layout_All();
    // The keys of every open window into the settings file being written.
    void ICO_Save_Settings(Key_File& file);
    // Reopens the windows the settings file flags as open, where they were.
    void ICO_Load_Settings(Key_File& file);
    // The same from the settings file itself, read through a key file of its own; false when it cannot be read.
    bool ICO_Load_Settings_File();

private:
    TForm_ICO* ICO_Open(int n);
    void ICO_Layout(int n);
    void Window_Closed(int n);
    // "recording <name>" in the program's language.
    QString Recording_Title(const QString& name) const;

    QWidget* Main_Window;
    ICO_Seams Seams;
    bool Ready = true;
};
