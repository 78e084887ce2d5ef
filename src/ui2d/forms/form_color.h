#pragma once
#include "platform/forms/scoped_connection.h"
#include <QDialog>
#include <functional>
#include <optional>

class Color_Items;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class Settings_Class;

// The colour items' editor: one item at a time, its ON and OFF colour through a colour chooser, the coloured
// scheme on or off, all colours back to their defaults. Every change reaches the main window at once; the
// tables go to the settings file with the other settings.
class TForm_Color : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_Color(QWidget* parent = nullptr);

    void Attach(Settings_Class& settings, Color_Items& colours);
    // Seams: the chooser (a cancel gives nothing), the language lookup (the key itself when the language has no
    // text for it), the main window's recolouring, the Settings page's colour box and its label's caption.
    std::function<std::optional<QColor>(const QColor&)> Choose_Colour;
    std::function<QString(const QString& key)> Text;
    std::function<void()> Apply_Colors;
    std::function<void(bool on)> Set_Colors_Box;
    std::function<QString()> Colors_Box_Caption;

    QWidget* Panel_Color;
    QCheckBox* CheckBox_Colors;
    QLabel* Label_Colors;
    QPushButton* Button_Default;
    QComboBox* ComboBox_Colors;
    QLabel* Image_Color_ON;
    QPushButton* Button_Color_ON;
    QLabel* Image_Color_OFF;
    QPushButton* Button_Color_OFF;

    // The item the dialog works on; -1 none.
    int Selected_Color_Item = -1;
    bool Color_Dialog_Shown() const { return Shown; }
    // Brings the dialog in line with the settings and tables; nothing while it is hidden.
    void Refresh_Color_Dialog();

    void Button_Color_ONClick();
    void Button_Color_OFFClick();
    void Button_DefaultClick();
    // The list's text changed (chosen or typed).
    void ComboBox_ColorsChange();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Fill_Texts();
    void CheckBox_ColorsChange(bool on);
    void Edit_Colour(bool on_colour);
    QString Lang(const QString& key, const QString& english) const;

    Settings_Class* Settings = nullptr;
    Color_Items* Colours = nullptr;
    bool Shown = false;

private:
    // The typed entry's end of editing, cut before the window's own part is destroyed.
    Scoped_Connection Entry_Edited;
};

// The swatch of a colour: filled, with a black frame one pixel wide.
QPixmap Color_Swatch(const QColor& colour, QSize size);
