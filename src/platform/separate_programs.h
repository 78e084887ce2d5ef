#pragma once
#include <QString>
#include <QStringList>

// The separate updater and loader programs live beside the executable (the installation folder). They are
// started without a shell, with an argument list.
class Process_Starter
{
public:
    virtual ~Process_Starter() = default;
    virtual bool Start_Detached(const QString& program, const QStringList& arguments) = 0;
};

class Qt_Process_Starter : public Process_Starter
{
public:
    bool Start_Detached(const QString& program, const QStringList& arguments) override;
};

inline constexpr const char* Updater_Program_Name = "QUpDate";
inline constexpr const char* Loader_Program_Name = "QLoader";
inline constexpr const char* Loader_Download_Suffix = "_tmp";

// Starts install_folder/QUpDate with the program name and the product name. A missing updater is ignored:
// the result only says whether it was started.
bool Start_Updater(
    const QString& install_folder, const QString& program_name, const QString& product_name, Process_Starter& starter);

enum class Loader_Replace_Result { No_Copy, Replaced, Failed };

// The updater leaves a new loader as QLoader_tmp while the loader may be running. It replaces QLoader in one
// rename, so on any failure the old program stays whole. The new file keeps the old one's permissions (and is
// executable for its owner in any case).
Loader_Replace_Result Replace_Loader_Program(const QString& install_folder, QString* error = nullptr);
