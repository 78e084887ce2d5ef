#pragma once
#include "program/forms/form_psw.h"
#include "program/program_password_store.h"
#include <memory>

struct Program_Context;

// The remembered passwords of this user (the store path of the context, else the user's default), with the old
// plain passwords file of the base folder found in any letter case; problems are reported in the message window
// as a message of the kind given (the programs number their messages differently).
std::unique_ptr<Program_Password_Store> Open_Program_Password_Store(Program_Context& context, int problem_kind = 4);

// What every program gives the password window alike: language texts, the code page, today, the "Are you sure"
// question placed at the window's point, and the link's pending requests. The program adds its own reset,
// check-password box, caption and main window, and may keep a text under a key of its own.
class Program_PSW_Window_Services : public PSW_Window_Services
{
public:
    Program_PSW_Window_Services(Program_Context& context, TForm_PSW& window);

    QString Text(const QString& key) override;
    Code_Page Program_Code_Page() override;
    QDate Today() override;
    bool Ask_Sure(const QPoint& at, const QString& question) override;
    void Set_Pending_Request(Request_Code code, Request_Cause cause) override;

protected:
    // The program's language key of the window's key.
    virtual QString Language_Key(const QString& key) const { return key; }

    Program_Context& Context;

private:
    TForm_PSW& Window;
};
