/*
 * Adapts the program's context to the password store and the password window. The opener chooses
 * the store path and routes the store's problems to the context's messages, while the services
 * object answers the window from the context, a message box or the system date. Both keep a
 * reference to the context, so it must outlive them.
 */
#include "program/forms/password_wiring.h"
#include "config/password_store.h"
#include "config/settings.h"
#include "link/request_loop.h"
#include "platform/paths.h"
#include "program/program_context.h"
#include "program/program_link.h"
#include <QDate>
#include <QMessageBox>

std::unique_ptr<Program_Password_Store> Open_Program_Password_Store(Program_Context& context, int problem_kind)
{
    const QString base = context.Paths.Base_Folder;
    // When no spelling of the name matches, the plain path is still passed on, so the store gets a
    // full path either way.
    const QString old_file
        = Find_File_No_Case(base, QStringLiteral("Passwords.txt")).value_or(base + QStringLiteral("/Passwords.txt"));
    return std::make_unique<Program_Password_Store>(
        context.Password_Store_Path.isEmpty() ? Default_Password_Store_Path() : context.Password_Store_Path, old_file,
        [&context, problem_kind](const QString& text) { context.Show_Message(problem_kind, text, 255); });
}

Program_PSW_Window_Services::Program_PSW_Window_Services(Program_Context& context, TForm_PSW& window)
    : Context(context)
    , Window(window)
{
}

QString Program_PSW_Window_Services::Text(const QString& key)
{
    return Context.Lang_Text(Language_Key(key));
}

Code_Page Program_PSW_Window_Services::Program_Code_Page()
{
    return Context.Settings->Program_Code_Page();
}

QDate Program_PSW_Window_Services::Today()
{
    return QDate::currentDate();
}

bool Program_PSW_Window_Services::Ask_Sure(const QPoint& at, const QString& question)
{
    // Only an explicit Yes gives true: No is the default button, and Escape counts as No.
    QMessageBox box(QMessageBox::Warning, Window.windowTitle(),
        question.isEmpty() ? QStringLiteral("Are you sure") : question, QMessageBox::Yes | QMessageBox::No, &Window);
    box.setDefaultButton(QMessageBox::No);
    box.move(at);
    return box.exec() == QMessageBox::Yes;
}

void Program_PSW_Window_Services::Set_Pending_Request(Request_Code code, Request_Cause cause)
{
    // Without a link the request is dropped, not kept for a later one.
    if (Context.Link_Owner)
        Context.Request_Exchange(code, cause);
}
