/*
 * Keeps one skin name and an on/off flag, and lays the matching style sheet on the registered
 * windows. A changed name or flag goes through Apply, which resolves the sheet once for all
 * windows. A name that gives no readable file falls back to the built-in sheet.
 */
#include "ui2d/forms/skin_manager.h"
#include "platform/regular_file.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

QString Skin_Manager::Default_Sheet()
{
    QFile file(QStringLiteral(":/skins/default.qss"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// Separators, colons and a leading dot are refused so that folder plus name stays inside the
// folder: "../x" fails, "my skin" passes.
bool Skin_Manager::Is_Plain_Skin_Name(const QString& name)
{
    const QString trimmed = name.trimmed();
    return !trimmed.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && !name.contains(QLatin1Char(':')) && !name.startsWith(QLatin1Char('.'));
}

Skin_Manager::Skin_Manager(QString skin_folder)
    : Folder(std::move(skin_folder))
{
}

QStringList Skin_Manager::Skin_Names() const
{
    QStringList names { Default_Skin_Name() };
    if (Folder.isEmpty())
        return names;
    const QFileInfoList files
        = QDir(Folder).entryInfoList({ QStringLiteral("*.qss") }, QDir::Files | QDir::Readable, QDir::Name);
    for (const QFileInfo& file : files) {
        // Only the last suffix is dropped, so "dark.v2.qss" gives "dark.v2", and Sheet_Of gets the
        // file back by appending ".qss".
        const QString name = file.completeBaseName();
        if (Is_Plain_Skin_Name(name) && !names.contains(name))
            names << name;
    }
    return names;
}

QString Skin_Manager::Sheet_Of(const QString& name) const
{
    if (name == Default_Skin_Name() || Folder.isEmpty() || !Is_Plain_Skin_Name(name))
        return Default_Sheet();
    // Only a regular file of a style sheet's size: the name comes from the settings file.
    QByteArray text;
    QString error;
    if (!Read_Regular_File(QDir(Folder).filePath(name + QStringLiteral(".qss")), text, error, 1024 * 1024))
        return Default_Sheet();
    return QString::fromUtf8(text);
}

void Skin_Manager::Set_Skin_Name(const QString& name)
{
    if (name == Name)
        return;
    // Stored even while the look is off; Set_Active(true) then applies it.
    Name = name;
    if (Is_Active)
        Apply();
}

void Skin_Manager::Set_Active(bool active)
{
    if (active == Is_Active)
        return;
    Is_Active = active;
    Apply();
}

void Skin_Manager::Add_Window(QWidget* window)
{
    // The QPointer turns null when the window is destroyed, and Apply skips it.
    Windows.emplace_back(window);
    if (Is_Active)
        window->setStyleSheet(Sheet_Of(Name));
}

void Skin_Manager::Apply()
{
    // An empty sheet takes the skin off again.
    const QString sheet = Is_Active ? Sheet_Of(Name) : QString();
    for (const QPointer<QWidget>& window : Windows)
        if (window)
            window->setStyleSheet(sheet);
}
