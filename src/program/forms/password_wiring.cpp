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
    const QString old_file
        = Find_File_No_Case(base, QStringLiteral("Passwords.txt")).value_or(base + QStringLiteral("/Passwords.txt"));
    return std::make_unique<Program_Password_Store>(
        context.Password_Store_Path.isEmpty() ? Default_Password_Store_Path() : context.Password_Store_Path, old_file,
        [&context, problem_kind](const QString& text) { context.Show_Message(problem_kind, text, 255); });
}

PSW_Window_Links Shared_PSW_Window_Links(
    Program_Context& context, TForm_PSW& window, std::function<QString(const QString&)> key_of)
{
    PSW_Window_Links links;
    links.Text = [&context, key_of = std::move(key_of)](
                     const QString& key) { return context.Lang_Text(key_of ? key_of(key) : key); };
    links.Program_Code_Page = [&context] { return context.Settings->Program_Code_Page(); };
    links.Today = [] { return QDate::currentDate(); };
    TForm_PSW* owner = &window;
    links.Ask_Sure = [owner](const QPoint& at) {
        QMessageBox box(QMessageBox::Warning, owner->windowTitle(), QStringLiteral("Are you sure"),
            QMessageBox::Yes | QMessageBox::No, owner);
        box.setDefaultButton(QMessageBox::No);
        box.move(at);
        return box.exec() == QMessageBox::Yes;
    };
    links.Set_Pending_Request = [&context](uint8_t code) {
        if (context.Link_Owner)
            context.Link_Owner->Loop().Set_Pending_Request(code);
    };
    return links;
}
