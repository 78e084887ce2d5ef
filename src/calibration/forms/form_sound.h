#pragma once
#include "platform/forms/scoped_connection.h"
#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class Sound_Events_Core;

// What the sound dialog needs of the program.
struct Sound_Window_Links {
    std::function<QString(const QString&)> Text;
    // The file chooser (OpenDialog_Sound): a wave file from the folder given; empty when cancelled.
    std::function<QString(QWidget* parent, const QString& folder, const QString& filter)> Choose_File;
};

// Dialog window "Form_Sound" ("Sound setting"); created once at start-up by the program block and kept until exit.
// Assigns wave files to the sound events, plays and stops them, sets the thresholds and lambda times, and switches
// sound on and off.
class TForm_Sound : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_Sound(QWidget* parent = nullptr);

    void Attach(Sound_Events_Core* core, Sound_Window_Links links);
    // The selected event, -1 when none.
    int Selected_Event() const;
    void Select_Event(int event);
    // What the combo box's text names: a bare name is a file of the Sound folder; empty when it does not exist.
    QString Resolve_Combo_File(const QString& text) const;
    QString No_Sound_Text() const;

    QListWidget* CheckListBox_Sound;
    QComboBox* ComboBox_Sound;
    QPushButton* Button_Browse;
    QPushButton* Button_Play;
    QPushButton* Button_Stop;
    QPushButton* Button_Default;
    QCheckBox* CheckBox_Sound;
    QLabel* Label_Sound_ON;
    QLabel* Label_AddParam;
    QLineEdit* Edit_AddParam;
    QSpinBox* UpDown_AddParam;
    QLabel* Label_Evets_msg;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormActivate();
    void Fill_Combo();
    void Refresh_Ticks();
    void Line_Selected();
    void Combo_Chosen(const QString& text);
    void Show_Param_Value();
    // The parameter's value as its field shows it.
    QString Param_Text(int value) const;
    void Param_Changed(int value);
    void Show_Queue();
    QString Text(const char* key) const;

    Sound_Events_Core* Core = nullptr;
    Sound_Window_Links L;
    bool Filling = false;
    // What the box shows for the selected event's stored file (the no-sound text when it has none).
    QString Shown_File_Text;

private:
    // The typed entry's end of editing, cut before the window's own part is destroyed.
    Scoped_Connection Entry_Edited;
};
