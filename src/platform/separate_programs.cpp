/*
 * Starts the separate updater and swaps a downloaded loader into place, both within the given
 * installation folder. The two jobs check the files first and report the outcome by their return
 * value, so a caller can carry on when there is nothing to do. Launching goes through the passed
 * starter, while the swap works on the file system directly.
 */
#include "platform/separate_programs.h"
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <cerrno>
#include <cstdio>
#include <cstring>

bool Qt_Process_Starter::Start_Detached(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments);
}

bool Start_Updater(
    const QString& install_folder, const QString& program_name, const QString& product_name, Process_Starter& starter)
{
    const QFileInfo updater(install_folder + QLatin1Char('/') + QLatin1String(Updater_Program_Name));
    if (!updater.isFile() || !updater.isExecutable())
        return false;
    return starter.Start_Detached(updater.absoluteFilePath(), { program_name, product_name });
}

Loader_Replace_Result Replace_Loader_Program(const QString& install_folder, QString* error)
{
    const QString target = install_folder + QLatin1Char('/') + QLatin1String(Loader_Program_Name);
    const QString download = target + QLatin1String(Loader_Download_Suffix);
    const QFileInfo download_info(download);
    if (!download_info.exists())
        return Loader_Replace_Result::No_Copy;
    if (!download_info.isFile()) {
        if (error)
            *error = download + QStringLiteral(": not a regular file");
        return Loader_Replace_Result::Failed;
    }
    // Permissions are set on the download before the rename, so the loader never appears under its
    // final name without its execute bit. A 0644 download over a 0755 loader becomes 0755.
    QFile::Permissions permissions = download_info.permissions();
    const QFileInfo target_info(target);
    if (target_info.isFile())
        permissions |= target_info.permissions();
    permissions |= QFile::ExeOwner | QFile::ExeUser;
    if (!QFile::setPermissions(download, permissions)) {
        if (error)
            *error = download + QStringLiteral(": cannot set permissions");
        return Loader_Replace_Result::Failed;
    }
    // Both names lie in one folder, so this is a single replacement, and a loader still running
    // keeps the old file it was started from.
    if (std::rename(QFile::encodeName(download).constData(), QFile::encodeName(target).constData()) != 0) {
        if (error)
            *error = target + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
        return Loader_Replace_Result::Failed;
    }
    return Loader_Replace_Result::Replaced;
}
