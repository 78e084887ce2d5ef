/*
 * Builds a column of push buttons from a table and passes their clicks on to a program object
 * through member function pointers. The scheme button is the exception: the panel answers it
 * itself by looking up a picture file, asking for one if none is found, and opening the result.
 * Program is read at the moment of a click, so a click before it is set does nothing.
 */
#include "zendar/forms/zendar_button_panel.h"
#include "config/configuration.h"
#include "config/settings.h"
#include "program/program_context.h"
#include "zendar/forms/zendar_panel_parts.h"
#include "zendar/zendar_scheme.h"
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

Zendar_Button_Panel::Zendar_Button_Panel(Program_Context& context, QWidget* parent)
    : QFrame(parent)
    , Context(context)
{
    Zendar_Panel_Parts::Frame_Panel(this, "Panel_Button");
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(2);
    using Action = void (Zendar_Button_Program::*)();
    struct Button {
        QPushButton** Slot;
        const char* Name;
        Action Click;
    };
    // Each row carries the address of the panel's own pointer, which the loop fills. A null action
    // leaves the button without a program call; the scheme button gets its own connection after
    // the loop.
    const Button buttons[] = {
        { &Label_Btn_About, "Label_Btn_About", &Zendar_Button_Program::Label_Btn_AboutClick },
        { &Label_Btn_Scheme, "Label_Btn_Scheme", nullptr },
        { &Label_Btn_Setting, "Label_Btn_Setting", &Zendar_Button_Program::Label_Btn_SettingClick },
        { &Label_Btn_Loader, "Label_Btn_Loader", &Zendar_Button_Program::Label_Btn_LoaderClick },
        { &Label_Btn_Injection, "Label_Btn_Injection", &Zendar_Button_Program::Label_Btn_InjectionClick },
        { &Label_Btn_OSC, "Label_Btn_OSC", &Zendar_Button_Program::Label_Btn_OSCClick },
        { &Label_Btn_Errors, "Label_Btn_Errors", &Zendar_Button_Program::Label_Btn_ErrorsClick },
        { &Label_Btn_Password, "Label_Btn_Password", &Zendar_Button_Program::Label_Btn_PasswordClick },
    };
    for (const Button& button : buttons) {
        *button.Slot = Zendar_Panel_Parts::Named<QPushButton>(this, button.Name);
        (*button.Slot)->setMinimumWidth(90);
        layout->addWidget(*button.Slot);
        // The action is captured by value because the table is local to the constructor and is
        // gone by the time a button is clicked.
        if (button.Click)
            connect(*button.Slot, &QPushButton::clicked, this, [this, click = button.Click] {
                if (Program)
                    (Program->*click)();
            });
    }
    layout->addStretch();
    // Must follow the loop, which creates the button. Being checkable, it flips its checked state
    // on each click before the program's action runs.
    Label_Btn_Injection->setCheckable(true);
    connect(Label_Btn_Scheme, &QPushButton::clicked, this, [this] { Zendar_Show_Scheme(); });
}

void Zendar_Button_Panel::Zendar_Show_Scheme()
{
    const QString folder = Context.Paths.Language_Folder;
    const QString program = Context.Configuration ? Context.Configuration->Program_Name : QString();
    QString file
        = Zendar_Scheme_File(folder, program, Context.Settings->Program_Code_Page().Decode(Context.Settings->Language));
    // Choose_Scheme_File, when set, takes the place of the dialog; an empty answer from it ends
    // the same way as a cancelled dialog.
    if (file.isEmpty()) {
        if (Choose_Scheme_File)
            file = Choose_Scheme_File(folder);
        else {
            // A folder that is not there would be offered as the file's name: the dialog starts in the program's
            // folder instead. It stays above the About window (always on top), which it blocks while it is open.
            QFileDialog dialog(window(), QString(), QDir(folder).exists() ? folder : Context.Paths.Base_Folder,
                QStringLiteral("Scheme (Diagram) files (*.jpg);;All files (*)"));
            dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
            dialog.setFileMode(QFileDialog::ExistingFile);
            if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
                file = dialog.selectedFiles().constFirst();
        }
    }
    if (file.isEmpty())
        return;
    // fromLocalFile keeps a path such as C:/a.jpg from being parsed as a URL with the scheme "c".
    if (Context.Opener)
        Context.Opener->Open_Document(file);
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}
