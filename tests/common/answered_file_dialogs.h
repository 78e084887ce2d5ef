#pragma once
#include "ui3d/tools_car_files.h"

// The Control window's file dialogs answered by the test: each returns its path (empty: cancelled) and keeps what
// it was offered.
class Answered_File_Dialogs : public Tools_3D_File_Dialogs
{
public:
    QString Save_Dialog(const QString& folder, const QString& file_name) override
    {
        Save_Folder = folder;
        Save_Name = file_name;
        return Save_Path;
    }
    QString Open_Dialog(const QString& folder, const QString& proposal) override
    {
        Open_Folder = folder;
        Open_Proposal = proposal;
        return Open_Path;
    }

    QString Save_Path;
    QString Open_Path;
    QString Save_Folder, Save_Name, Open_Folder, Open_Proposal;
};
