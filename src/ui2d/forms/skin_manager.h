#pragma once
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <vector>

// The skinned look as Qt style sheets: the built-in default sheet and the
// *.qss files of the skin folder, applied to the program's windows.
class Skin_Manager
{
public:
    // The settings' name of the built-in sheet.
    static QString Default_Skin_Name() { return QStringLiteral(" Air "); }
    static QString Default_Sheet();
    // A skin name names a file only as a plain file name inside the folder.
    static bool Is_Plain_Skin_Name(const QString& name);

    explicit Skin_Manager(QString skin_folder = QString());

    void Set_Skin_Folder(const QString& folder) { Folder = folder; }
    const QString& Skin_Folder() const { return Folder; }
    // The built-in skin first, then the sheets of the folder by name.
    QStringList Skin_Names() const;
    // The sheet a name gives: its file's text, or the built-in sheet for
    // every name that is not a readable sheet of the folder.
    QString Sheet_Of(const QString& name) const;

    void Set_Skin_Name(const QString& name);
    const QString& Skin_Name() const { return Name; }
    void Set_Active(bool active);
    bool Active() const { return Is_Active; }

    // A window the look is laid on (it follows every later change).
    void Add_Window(QWidget* window);

private:
    void Apply();

    QString Folder;
    QString Name = Default_Skin_Name();
    bool Is_Active = false;
    std::vector<QPointer<QWidget>> Windows;
};
