#pragma once
#include "program/forms/form_psw.h"
#include "program/program_password_store.h"
#include <memory>

struct Program_Context;

// The remembered passwords of this user (the store path of the context, else the user's default), with the old
// plain passwords file of the base folder found in any letter case; problems are reported in the message window
// as a message of the kind given (the programs number their messages differently).
std::unique_ptr<Program_Password_Store> Open_Program_Password_Store(Program_Context& context, int problem_kind = 4);

// What every program gives the password window alike: language texts (`text` may map a key first), the code page,
// today, the "Are you sure" question placed at the window's point, and the link's pending requests. The program
// adds its own reset, check-password box, caption and main-window links.
PSW_Window_Links Shared_PSW_Window_Links(
    Program_Context& context, TForm_PSW& window, std::function<QString(const QString&)> key_of = {});
