#pragma once
#include <QColor>
#include <QColorDialog>
#include <QFont>
#include <QString>

class QDialog;
class QWidget;

// The standard dialogs that the 3D windows open. The 3D windows are transparent, borderless and stay on top: a
// dialog that were their child would take their transparent look (black on black), and a dialog of no window
// would open under them and leave the program looking frozen. So each dialog is a window of its own in the
// system's readable look, stays on top, is modal to the application and opens centred over the window that
// asked for it.
void Dialog_3D_Prepare(QDialog& dialog, const QWidget* over);
int Dialog_3D_Exec(QDialog& dialog, const QWidget* over);

// The usual questions, each through a dialog prepared so; empty or invalid when cancelled.
// Yes or No, No the default answer; true for Yes.
bool Dialog_3D_Ask_Yes_No(const QWidget* over, const QString& title, const QString& text);
QString Dialog_3D_Get_Text(const QWidget* over, const QString& title, const QString& label, const QString& text);
QColor Dialog_3D_Get_Colour(const QWidget* over, const QColor& initial, bool alpha = false);
// The chosen font in `font`; false when cancelled.
bool Dialog_3D_Get_Font(const QWidget* over, QFont& font);
QString Dialog_3D_Open_File(const QWidget* over, const QString& folder, const QString& filter);
