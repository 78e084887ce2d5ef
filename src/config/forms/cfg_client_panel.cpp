/*
 * Keeps the client and car fields of the Configuration page, the configuration in memory and the
 * car-file operations in step. Edits by the user go through Client_Field_Changed into the
 * configuration; CFG_Show_Client_Data and Show_Car_Texts carry the texts the other way, with
 * Filling_Client set so that filling a field is not taken for an edit. The Save and Load handlers
 * first settle which file is meant, then run the operation at once or, while connected, leave it
 * as a pending request. Without Car_Files the save and load methods do nothing.
 */
#include "config/forms/cfg_client_panel.h"
#include "config/configuration.h"
#include "config/forms/configuration_page_services.h"
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace
{

// Names Client_Edit_Focused compares with; unlike Client_Fields it also holds the search field and
// the comments memo.
const QStringList Client_Edits = {
    QStringLiteral("Edit_CFG_User_Find"),
    QStringLiteral("Edit_Car_Num"),
    QStringLiteral("Edit_Car_Model"),
    QStringLiteral("Edit_Car_Engine"),
    QStringLiteral("Edit_Car_Jet"),
    QStringLiteral("Edit_Date_Mounting_set"),
    QStringLiteral("Edit_User_Name"),
    QStringLiteral("Edit_User_Phone"),
    QStringLiteral("Edit_User_Address"),
    QStringLiteral("Edit_User_eMail"),
    QStringLiteral("Memo_Car_Comments"),
};

// Each row holds the editor, the member it edits, then the following and the preceding editor. The
// rows form two chains, car data and owner data, whose ends name no neighbour. Edit_Car_Num has no
// member because its text goes through the car-number handling instead.
const CFG_Client_Field Client_Fields[] = {
    { "Edit_Car_Num", nullptr, "Edit_Car_Model", "" },
    { "Edit_Car_Model", &Configuration_Class::Car_Model, "Edit_Car_Engine", "Edit_Car_Num" },
    { "Edit_Car_Engine", &Configuration_Class::Car_Engine, "Edit_Car_Jet", "Edit_Car_Model" },
    { "Edit_Car_Jet", &Configuration_Class::Car_Jet, "Edit_Date_Mounting_set", "Edit_Car_Engine" },
    { "Edit_Date_Mounting_set", &Configuration_Class::Date_Mounting, "", "Edit_Car_Jet" },
    { "Edit_User_Name", &Configuration_Class::User_Name, "Edit_User_Phone", "" },
    { "Edit_User_Phone", &Configuration_Class::User_Phone, "Edit_User_Address", "Edit_User_Name" },
    { "Edit_User_Address", &Configuration_Class::User_Address, "Edit_User_eMail", "Edit_User_Phone" },
    { "Edit_User_eMail", &Configuration_Class::User_eMail, "", "Edit_User_Address" },
};

// Labels and editors of the client data, enabled only while a car number is entered.
const char* const Client_Enabled_Controls[] = { "Label_Car_Model", "Edit_Car_Model", "Label_Car_Engine",
    "Edit_Car_Engine", "Label_Car_Jet", "Edit_Car_Jet", "Label_Date_Save", "Label_Date_Save_set", "Label_Date_Mounting",
    "Edit_Date_Mounting_set", "Label_User_Name", "Edit_User_Name", "Label_User_Phone", "Edit_User_Phone",
    "Label_User_Address", "Edit_User_Address", "Label_User_eMail", "Edit_User_eMail", "Memo_Car_Comments" };

QColor Label_State_Colour(Car_File_Operations::State::Colour c)
{
    switch (c) {
    case Car_File_Operations::State::Green:
        return QColor(0, 0x80, 0);
    case Car_File_Operations::State::Red:
        return Qt::red;
    case Car_File_Operations::State::Blue:
        return Qt::blue;
    default:
        return Qt::black;
    }
}

// Swaps the line-break characters for control characters, so the stored comment contains no CR or
// LF.
QString Comments_To_Stored(QString text)
{
    text.replace(QLatin1Char('\r'), QChar(0x1D));
    text.replace(QLatin1Char('\n'), QChar(0x1A));
    return text;
}

// Undoes Comments_To_Stored, then drops every CR, so a stored CR LF pair comes back as a single
// line feed rather than two breaks.
QString Comments_From_Stored(QString text)
{
    text.replace(QChar(0x1D), QLatin1Char('\r'));
    text.replace(QChar(0x1A), QLatin1Char('\n'));
    text.remove(QLatin1Char('\r'));
    return text;
}

} // namespace

const CFG_Client_Field* CFG_Client_Field_Of(const QString& edit)
{
    for (const auto& f : Client_Fields)
        if (edit == QLatin1String(f.Edit))
            return &f;
    return nullptr;
}

CFG_Client_Panel::CFG_Client_Panel(
    QWidget& page, std::function<QWidget*(const QString&)> control, QLabel& car_file_label)
    : QObject(&page)
    , Page(page)
    , Control(std::move(control))
    , Label_Car_File(car_file_label)
{
}

// Both pointers are kept, not owned. The save and load paths use Services without a null check, so
// it must be attached before they run with Car_Files set.
void CFG_Client_Panel::Attach(Configuration_Class* configuration, Configuration_Page_Services* services)
{
    Config = configuration;
    Services = services;
}

// Call once, with the named controls already in place: a second call would connect each signal
// again and handle every edit twice.
void CFG_Client_Panel::Connect()
{
    for (const auto& field : Client_Fields) {
        auto* edit = Control_As<QLineEdit>(QLatin1String(field.Edit));
        connect(edit, &QLineEdit::textEdited, this, [this, edit] { Client_Field_Changed(edit); });
    }
    // Unlike textEdited, textChanged also fires when the program sets the text, so the memo relies
    // on Filling_Client to tell the two apart.
    auto* memo = Control_As<QPlainTextEdit>(QStringLiteral("Memo_Car_Comments"));
    connect(memo, &QPlainTextEdit::textChanged, this, [this, memo] { Client_Field_Changed(memo); });
    connect(Control_As<QPushButton>(QStringLiteral("Button_CFG_Clear_Comments")), &QPushButton::clicked, this, [this] {
        Control_As<QPlainTextEdit>(QStringLiteral("Memo_Car_Comments"))->clear();
        if (Config)
            Config->Car_Comments.clear();
    });
    connect(Control_As<QPushButton>(QStringLiteral("Button_CFG_User_New")), &QPushButton::clicked, this, [this] {
        if (!New_Client_Allowed())
            return;
        // Clearing comes before the redraw, which reads the number back from Car_Files. With the
        // number empty the other client fields are disabled, so the focus goes to the one that
        // enables them.
        if (Car_Files)
            Car_Files->New_Client();
        CFG_Show_Client_Data();
        Control(QStringLiteral("Edit_Car_Num"))->setFocus();
    });
}

// True means New may go on: nothing is unsaved, there is nothing to ask with, or the user agreed
// after seeing the list of values that would be lost. Blank values are left out of the list.
bool CFG_Client_Panel::New_Client_Allowed()
{
    if (!Car_Files || !Config || !Services || !Car_Files->Client_Data_Unsaved())
        return true;
    // What New would take away, as the fields name it.
    QStringList lost;
    const auto name = [this, &lost](const char* label, const QString& value) {
        if (!value.trimmed().isEmpty())
            lost << Services->Text(QLatin1String(label)) + QStringLiteral(": ") + value;
    };
    name("Label_Car_Num", Car_Files->Car_Number());
    name("Label_Car_Model", Config->Car_Model);
    name("Label_Car_Engine", Config->Car_Engine);
    name("Label_Car_Jet", Config->Car_Jet);
    name("Label_Date_Mounting", Config->Date_Mounting);
    name("Label_User_Name", Config->User_Name);
    name("Label_User_Phone", Config->User_Phone);
    name("Label_User_Address", Config->User_Address);
    name("Label_User_eMail", Config->User_eMail);
    name("GroupBox_IN_Comments",
        Comments_From_Stored(Config->Car_Comments).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    return Services->Ask_Yes_No(QStringLiteral("These car and owner data are not saved in a car file:\n")
        + lost.join(QLatin1Char('\n')) + QStringLiteral("\n\nEmpty them for a new client?"));
}

// Yes keeps the current file; No leads to the file dialog, and false then means it was cancelled.
// The client data is redrawn either way, since the current file may have changed.
bool CFG_Client_Panel::CFG_Ask_Save_File()
{
    if (!Car_Files)
        return false;
    const QString path = QDir(Car_Files->Car_Folder()).filePath(Car_Files->Car_File_Name());
    if (Services->Ask_Yes_No(
            QDir::toNativeSeparators(path) + QLatin1Char(' ') + Services->Text(QStringLiteral("Error_OverWrite"))))
        return true;
    const bool chosen = Choose_Save_File();
    CFG_Show_Client_Data();
    return chosen;
}

bool CFG_Client_Panel::Choose_Save_File()
{
    // While no file is chosen the module still reports a placeholder name, so the dialog is given
    // an empty one instead.
    const QString name = Car_Files->Car_File_Chosen() ? Car_Files->Car_File_Name() : QString();
    const QString path = Services->Save_File_Dialog(Car_Files->Car_Folder(), name);
    if (path.isEmpty())
        return false;
    // "car1" becomes "car1.cfg", but "car.2" already has the suffix "2" and stays as typed.
    QFileInfo chosen(path);
    // A name typed without an extension is still a car file: the search and the client database list *.cfg.
    if (chosen.suffix().isEmpty())
        chosen.setFile(path + QStringLiteral(".cfg"));
    Car_Files->Set_Current_File(chosen.absolutePath(), chosen.fileName());
    return true;
}

// Message kind 4 is given finished text, kind 7 a language key. A failure with neither detail nor
// key shows nothing.
void CFG_Client_Panel::Load_Or_Save_Outcome(const Car_File_Operations::Outcome& outcome)
{
    if (outcome.Ok) {
        // A load that took the file but found it differs from what is shown (cylinders, a map that did not fit).
        if (!outcome.Notice.isEmpty())
            Services->Show_Message(4, outcome.Notice, 0x0000FF);
        return;
    }
    // The detail names the file: it goes under the language's sentence, never in place of it.
    if (!outcome.Detail.isEmpty()) {
        // A sentence equal to its own key means there is no text for it, so the detail is then
        // shown alone.
        const QString sentence = outcome.Message_Key.isEmpty() ? QString() : Services->Text(outcome.Message_Key);
        Services->Show_Message(4,
            sentence.isEmpty() || sentence == outcome.Message_Key ? outcome.Detail
                                                                  : sentence + QLatin1Char('\n') + outcome.Detail,
            0x0000FF);
    } else if (!outcome.Message_Key.isEmpty()) {
        Services->Show_Message(7, outcome.Message_Key, 0x0000FF);
    }
}

void CFG_Client_Panel::CFG_Save_File()
{
    if (!Car_Files)
        return;
    const Car_File_Operations::Outcome outcome = Car_Files->Save_File();
    Load_Or_Save_Outcome(outcome);
    // The car-file label keeps its state ("exists"); the status line says that the file was written, and where.
    if (outcome.Ok)
        Services->Car_File_Saved(outcome.Path);
    // Runs after a failed save too, so the date and label show the present state in either case.
    Set_Label_Date_Save();
    CFG_Show_Car_File_State();
}

void CFG_Client_Panel::CFG_Load_File()
{
    if (!Car_Files)
        return;
    const Car_File_Operations::Outcome outcome = Car_Files->Load_File();
    Load_Or_Save_Outcome(outcome);
    // The client fields are not redrawn here; a successful load leaves that to the File_Loaded
    // callback, which may be unset.
    if (outcome.Ok && File_Loaded)
        File_Loaded();
}

void CFG_Client_Panel::Button_CFG_SaveClick()
{
    if (!Car_Files)
        return;
    if (Services->Show_Dialogs()) {
        if (!Choose_Save_File())
            return; // cancelled: nothing is written
        CFG_Show_Client_Data();
    } else if (!Car_Files->Car_File_Chosen()) {
        Services->Show_Message(7, QStringLiteral("Error_CFG_file_not_select"), 0x0000FF);
        return;
    }
    // While connected the file is written between two exchanges.
    if (Services->Connected())
        Services->Set_Pending_Request(Request_Code::Save_Car_File, Request_Cause::Read);
    else
        CFG_Save_File();
}

// Writes at once even while connected, and asks for a file where the Save button would refuse for
// want of one. False means no file was picked; true means a save was tried, with a failure
// reported on screen and not through the result.
bool CFG_Client_Panel::CFG_Save_Now()
{
    if (!Car_Files)
        return false;
    if (Services->Show_Dialogs() || !Car_Files->Car_File_Chosen()) {
        if (!Choose_Save_File())
            return false;
        CFG_Show_Client_Data();
    }
    CFG_Save_File();
    return true;
}

void CFG_Client_Panel::Button_CFG_LoadClick()
{
    if (!Car_Files)
        return;
    if (Services->Show_Dialogs()) {
        const QString path = Services->Open_File_Dialog(Car_Files->Car_Folder(), Car_Files->Load_Proposal());
        if (path.isEmpty())
            return;
        // A file that is no car file does not become the current one.
        if (const Car_File_Operations::Outcome check = Car_Files->Check_Load(path); !check.Ok) {
            Load_Or_Save_Outcome(check);
            return;
        }
        const QFileInfo chosen(path);
        // Taking the path can lead from a history copy back to its main file, so the next call
        // reads folder and name from Car_Files instead of reusing the dialog's path.
        Car_Files->Take_File_Path(chosen.absolutePath(), chosen.fileName());
        // The taken file becomes the current one, also for the next start when Save_Dir is on.
        Car_Files->Set_Current_File(Car_Files->Car_Folder(), Car_Files->Car_File_Name());
    } else if (Car_Files->Car_File_Chosen()) {
        Car_Files->Take_File_Path(Car_Files->Car_Folder(), Car_Files->Car_File_Name());
    } else {
        Services->Show_Message(7, QStringLiteral("Error_CFG_file_not_select"), 0x0000FF);
        return;
    }
    if (Services->Connected())
        Services->Set_Pending_Request(Request_Code::Load_Car_File, Request_Cause::Read);
    else
        CFG_Load_File();
}

void CFG_Client_Panel::Set_Label_Date_Save()
{
    if (auto* label = Control_As<QLabel>(QStringLiteral("Label_Date_Save_set")); label && Config)
        label->setText(Config->Date_Save);
}

void CFG_Client_Panel::CFG_Show_Client_Data()
{
    if (!Config)
        return;
    // The flag covers just this one field: Show_Car_Texts sets it again and leaves it false, so it
    // cannot be held across that call.
    Filling_Client = true;
    const QString number = Car_Files ? Car_Files->Car_Number() : Config->Car_Name;
    Control_As<QLineEdit>(QStringLiteral("Edit_Car_Num"))->setText(number);
    Filling_Client = false;
    Show_Car_Texts(!number.isEmpty());
    Set_Label_Date_Save();
    CFG_Show_Car_File_State();
}

void CFG_Client_Panel::Show_Car_Texts(bool car_named)
{
    // Without a car number no car is named: its fields stay empty and greyed, so that the page never shows one
    // car's model or owner beside no number (or another car's). The texts themselves stay in the configuration, and
    // come back with a number, as they would be saved under it.
    Filling_Client = true;
    // Edit_Car_Num has no member and is skipped, so the number being typed is not overwritten.
    for (const auto& field : Client_Fields)
        if (field.Field)
            Control_As<QLineEdit>(QLatin1String(field.Edit))->setText(car_named ? Config->*field.Field : QString());
    // Without Filling_Client, emptying the memo here would fire textChanged and wipe the stored
    // comments that are meant to come back with a number.
    Control_As<QPlainTextEdit>(QStringLiteral("Memo_Car_Comments"))
        ->setPlainText(car_named ? Comments_From_Stored(Config->Car_Comments) : QString());
    Filling_Client = false;
    Client_Fields_Enable(car_named);
}

void CFG_Client_Panel::CFG_Show_Car_File_State()
{
    if (!Car_Files) {
        Label_Car_File.hide();
        return;
    }
    const Car_File_Operations::State state = Car_Files->Car_File_State();
    Label_Car_File.setVisible(state.Shown);
    if (!state.Shown)
        return;
    const QString text = Services->Text(state.Text_Key);
    Label_Car_File.setText(text.isEmpty() ? state.Text_Key : text);
    // Works on a copy of the label's palette so that its other colours stay as they are.
    QPalette palette = Label_Car_File.palette();
    palette.setColor(QPalette::WindowText, Label_State_Colour(state.Label_Colour));
    Label_Car_File.setPalette(palette);
}

// The car-number field is not in the list, so it stays usable while the rest is greyed. Names
// without a control are skipped.
void CFG_Client_Panel::Client_Fields_Enable(bool on)
{
    for (const char* name : Client_Enabled_Controls)
        if (QWidget* w = Control(QLatin1String(name)))
            w->setEnabled(on);
}

void CFG_Client_Panel::Client_Field_Changed(QWidget* field)
{
    if (Filling_Client || !Config)
        return;
    // The object name decides the widget type for the casts below: the memo is the one plain-text
    // editor, and the other connected fields are line edits.
    const QString name = field->objectName();
    if (name == QLatin1String("Memo_Car_Comments")) {
        Config->Car_Comments = Comments_To_Stored(static_cast<QPlainTextEdit*>(field)->toPlainText());
        return;
    }
    auto* edit = static_cast<QLineEdit*>(field);
    if (name == QLatin1String("Edit_Car_Num")) {
        QString text = edit->text();
        bool cut = false;
        if (Car_Files) {
            cut = Car_Files->Car_Number_Changed(text);
        } else if (text.size() > 8) {
            text = text.left(8);
            cut = true;
        }
        // The text is written back just when it was shortened, because setText moves the cursor to
        // the end and would disturb typing in the middle of the number.
        if (cut) {
            Filling_Client = true;
            edit->setText(text);
            Filling_Client = false;
        }
        Show_Car_Texts(!text.isEmpty());
        CFG_Show_Car_File_State();
        return;
    }
    if (const CFG_Client_Field* f = CFG_Client_Field_Of(name); f && f->Field)
        Config->*(f->Field) = edit->text();
}

// Needs both the page and the name to match, so a field of the same name elsewhere does not count.
// False when nothing has the focus.
bool CFG_Client_Panel::Client_Edit_Focused() const
{
    const QWidget* focus = QApplication::focusWidget();
    return focus && Page.isAncestorOf(focus) && Client_Edits.contains(focus->objectName());
}
