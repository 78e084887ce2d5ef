/*
 * Builds the About tab and opens wiring diagrams and help documents from it. The constructor
 * creates every control under a fixed object name, and Apply_Texts uses those names both to find
 * the key labels again and to look up their texts. Dealer data and work hours only fill or hide
 * what is already there. Both document buttons end in the callbacks of Links, which do the
 * choosing, opening and reporting; a callback that is not set is skipped.
 */
#include "ui2d/forms/about_page.h"
#include "platform/forms/named_controls.h"
#include "ui2d/forms/group_captions.h"
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QVBoxLayout>

namespace
{
// The hot keys listed on the page, with the key shown before the text.
const std::pair<const char*, const char*> Hot_Keys[] = {
    { "F1", "Label_About_F1" },
    { "F2", "Label_About_F2" },
    { "F3", "Label_About_F3" },
    { "F4", "Label_About_F4" },
    { "F5", "Label_About_F5" },
    { "F6", "Label_About_F6" },
    { "F7", "Label_About_F7" },
    { "F8", "Label_About_F8" },
    { "F10", "Label_About_F10" },
    { "F", "Label_About_Letter_F" },
    { "M", "Label_About_Letter_M" },
    { "T", "Label_About_Letter_T" },
    { "R", "Label_About_Letter_R" },
    { "S", "Label_About_Letter_S" },
    { "L", "Label_About_Letter_L" },
    { "D", "Label_About_Letter_D" },
    { "Z", "Label_About_Letter_Z" },
    { "X", "Label_About_Letter_X" },
    { "C", "Label_About_Letter_C" },
    { "V", "Label_About_Letter_V" },
    { "B", "Label_About_Letter_B" },
    { "N", "Label_About_Letter_N" },
    { "A", "Label_About_Letter_A" },
    { "I", "Label_About_Letter_I" },
    { "H", "Label_About_Letter_H" },
};

// The arrows lie outside Latin-1, so Apply_Texts must read these keys as UTF-8, unlike those of
// Hot_Keys.
const std::pair<const char*, const char*> Chart_Keys[] = {
    { "0..8", "Label_About_Letter_012345" },
    { "P + 0..8", "Label_About_Letter_P_1234" },
    { "O + 0..8", "Label_About_Letter_O_1234" },
    { "Esc", "Label_About_Letter_Esc" },
    { "\u2190 \u2191 \u2192 \u2193", "Label_About_Arrow_Key" },
    { "Mouse left", "Label_About_Mouse_Left" },
    { "Mouse right", "Label_About_Mouse_Right" },
};

// Fills the grid column by column, with the number of rows rounded up. The 25 hot keys in 3
// columns give (25 + 2) / 3 = 9 rows, so the columns hold 9, 9 and 7 labels, and entry 10 lands in
// row 1 of column 1. The number of columns must be above zero. The labels hold a blank until
// Apply_Texts runs.
template <size_t N> void Key_Labels(QGroupBox* box, const std::pair<const char*, const char*> (&keys)[N], int columns)
{
    auto* grid = new QGridLayout(box);
    grid->setVerticalSpacing(1);
    for (size_t i = 0; i < N; ++i) {
        auto* label = Named<QLabel>(box, QLatin1String(keys[i].second), QStringLiteral(" "));
        // A long text breaks into lines rather than widening the page past the screen at a large font.
        label->setWordWrap(true);
        const int rows = int((N + size_t(columns) - 1) / size_t(columns));
        grid->addWidget(label, int(i) % rows, int(i) / rows);
    }
}
} // namespace

// Keeps a name from leading out of the folder it is appended to: a separator of either kind or two
// dots in a row refuse it, so \"../X\" fails while a single dot passes. An empty name is refused
// too.
bool Plain_Name(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && !name.contains(QStringLiteral(".."));
}

// Gives the paths in order of preference, without looking whether they exist. Folder \"/lang\",
// model \"M1\" and language \"German\" give \"/lang/M1_Ger.jpg\", then \"/lang/M1_Eng.jpg\". If
// the model or the shortened language is not a plain name, the list is empty and not even the
// English diagram is tried.
QStringList Diagram_Candidates(const QString& language_folder, const QString& model, const QString& language)
{
    const QString lang3 = language.left(3);
    if (!Plain_Name(model) || !Plain_Name(lang3))
        return {};
    const QString base = language_folder + QLatin1Char('/') + model;
    return { base + QLatin1Char('_') + lang3 + QStringLiteral(".jpg"), base + QStringLiteral("_Eng.jpg") };
}

// Judges by content and not by suffix, so a renamed text file is refused. A folder or a missing
// path ends at the first test.
bool Viewable_Document(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return false;
    // Only the format is recognized here, not the whole picture decoded, so a damaged image can
    // still pass.
    if (!QImageReader::imageFormat(path).isEmpty())
        return true;
    QFile file(path);
    // The mark must be the very first five bytes; a shorter file reads fewer and does not match.
    return file.open(QIODevice::ReadOnly) && file.read(5) == "%PDF-";
}

// Lays the page out on a grid of three columns: controller and calibration keys on the left,
// address and technician in the middle, hot keys on the right over both rows, buttons below. Each
// control has a Qt parent, which deletes it, so the members are plain pointers.
About_Page::About_Page(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TabSheet_About"));
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QGridLayout(this);

    GroupBox_About_Program = Named<QGroupBox>(this, QStringLiteral("GroupBox_About_Program"), tr("Controller"));
    auto* form = new QFormLayout(GroupBox_About_Program);
    // Kept because Show_Work_Hours hides whole rows of this form later.
    Program_Form = form;
    Edit_About_Ver = Named<QLineEdit>(GroupBox_About_Program, QStringLiteral("Edit_About_Ver"));
    Edit_About_Date = Named<QLineEdit>(GroupBox_About_Program, QStringLiteral("Edit_About_Date"));
    Edit_About_Work_Gas = Named<QLineEdit>(GroupBox_About_Program, QStringLiteral("Edit_About_Work_Gas"));
    Edit_About_Work_Petrol = Named<QLineEdit>(GroupBox_About_Program, QStringLiteral("Edit_About_Work_Petrol"));
    form->addRow(tr("Version"), Edit_About_Ver);
    form->addRow(tr("Date"), Edit_About_Date);
    form->addRow(tr("Work on gas"), Edit_About_Work_Gas);
    form->addRow(tr("Work on petrol"), Edit_About_Work_Petrol);
    for (QLineEdit* edit : { Edit_About_Ver, Edit_About_Date, Edit_About_Work_Gas, Edit_About_Work_Petrol }) {
        edit->setReadOnly(true);
        // The page watches the four fields so that eventFilter can take the focus back from them.
        edit->installEventFilter(this);
    }
    layout->addWidget(GroupBox_About_Program, 0, 0);

    GroupBox_About_Technic = Named<QGroupBox>(this, QStringLiteral("GroupBox_About_Technic"), tr("Technician"));
    auto* technic = new QVBoxLayout(GroupBox_About_Technic);
    Label_About_Technic_Email
        = Named<QLabel>(GroupBox_About_Technic, QStringLiteral("Label_About_Technic_Email"), QStringLiteral(" "));
    technic->addWidget(Label_About_Technic_Email);
    // Hidden until Show_Dealer says otherwise, as is the address box below.
    GroupBox_About_Technic->setVisible(false);
    layout->addWidget(GroupBox_About_Technic, 1, 1);

    GroupBox_About_HotKey = Named<QGroupBox>(this, QStringLiteral("GroupBox_About_HotKey"), tr("Hot keys"));
    Key_Labels(GroupBox_About_HotKey, Hot_Keys, 3);
    layout->addWidget(GroupBox_About_HotKey, 0, 2, 2, 1);
    GroupBox_About_Select_CLB_Point = Named<QGroupBox>(
        this, QStringLiteral("GroupBox_About_Select_CLB_Point"), tr("\"F3\" - Control calibration point"));
    Key_Labels(GroupBox_About_Select_CLB_Point, Chart_Keys, 1);
    layout->addWidget(GroupBox_About_Select_CLB_Point, 1, 0);

    GroupBox_About_ViretoAddress
        = Named<QGroupBox>(this, QStringLiteral("GroupBox_About_ViretoAddress"), QStringLiteral(" "));
    auto* address = new QVBoxLayout(GroupBox_About_ViretoAddress);
    Label_About_Firm = Named<QLabel>(GroupBox_About_ViretoAddress, QStringLiteral("Label_About_Firm"), " ");
    QFont firm_font = Label_About_Firm->font();
    firm_font.setBold(true);
    Label_About_Firm->setFont(firm_font);
    address->addWidget(Label_About_Firm);
    Label_About_Address = Named<QLabel>(GroupBox_About_ViretoAddress, QStringLiteral("Label_About_Address"), " ");
    Label_About_Phone = Named<QLabel>(GroupBox_About_ViretoAddress, QStringLiteral("Label_About_Phone"), " ");
    Label_About_eMail = Named<QLabel>(GroupBox_About_ViretoAddress, QStringLiteral("Label_About_eMail"), " ");
    Label_About_Site = Named<QLabel>(GroupBox_About_ViretoAddress, QStringLiteral("Label_About_Site"), " ");
    // The firm's name is left out of this loop: it alone is bold and does not wrap.
    for (QLabel* l : { Label_About_Address, Label_About_Phone, Label_About_eMail, Label_About_Site }) {
        l->setWordWrap(true);
        address->addWidget(l);
    }
    GroupBox_About_ViretoAddress->setVisible(false);
    layout->addWidget(GroupBox_About_ViretoAddress, 0, 1);

    auto* buttons = new QHBoxLayout;
    Button_About_Diagram = Named<QPushButton>(this, QStringLiteral("Button_About_Diagram"), tr("Wiring diagram"));
    Button_About_Help = Named<QPushButton>(this, QStringLiteral("Button_About_Help"), tr("Help"));
    Button_HEX_Loader = Named<QPushButton>(this, QStringLiteral("Button_HEX_Loader"), tr("Loader"));
    Button_About_History = Named<QPushButton>(this, QStringLiteral("Button_About_History"), tr("History"));
    buttons->addStretch();
    for (QPushButton* b : { Button_About_Diagram, Button_About_Help, Button_HEX_Loader, Button_About_History })
        buttons->addWidget(b);
    // The page handles the diagram and help clicks itself and connects nothing here to the loader
    // and history buttons.
    connect(Button_About_Diagram, &QPushButton::clicked, this, &About_Page::Button_About_DiagramClick);
    connect(Button_About_Help, &QPushButton::clicked, this, &About_Page::Button_About_HelpClick);
    layout->addLayout(buttons, 3, 0, 1, 3);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
    layout->setColumnStretch(2, 2);
    // Row 2 holds nothing and takes the spare height, which keeps the buttons of row 3 at the
    // bottom edge.
    layout->setRowStretch(2, 1);
}

// The text function must be set, since calling an empty one throws. It gets an object name as the
// key and an English text to fall back on. The key labels pass an empty fallback, so without a
// translation they show the key and the dash alone. Each label is built anew from its table, so a
// change of language leaves nothing of the old text.
void About_Page::Apply_Texts(const std::function<QString(const QString& key, const QString& english)>& text)
{
    for (const auto& [key, name] : Hot_Keys)
        if (auto* label = findChild<QLabel*>(QLatin1String(name)))
            label->setText(QStringLiteral("\"%1\" - ").arg(QLatin1String(key)) + text(QLatin1String(name), QString()));
    for (const auto& [key, name] : Chart_Keys)
        if (auto* label = findChild<QLabel*>(QLatin1String(name)))
            label->setText(QString::fromUtf8(key) + QStringLiteral(" - ") + text(QLatin1String(name), QString()));
    GroupBox_About_HotKey->setTitle(text(QStringLiteral("GroupBox_About_HotKey"), tr("Hot keys")));
    GroupBox_About_Select_CLB_Point->setTitle(QStringLiteral("\"F3\" - ")
        + text(QStringLiteral("GroupBox_About_Select_CLB_Point"), tr("Control calibration point")));
    GroupBox_About_Technic->setTitle(text(QStringLiteral("GroupBox_About_Technic"), tr("Technical support")));
    const std::pair<QPushButton*, const char*> buttons[] = {
        { Button_About_Diagram, "\"I\" - " },
        { Button_About_Help, "\"H\" - " },
        { Button_HEX_Loader, "" },
        { Button_About_History, "" },
    };
    for (const auto& [button, prefix] : buttons) {
        const QString name = button->objectName();
        button->setText(QLatin1String(prefix) + text(name, button->text()));
        // The hint is looked up under the button's name with a suffix, for example
        // \"Button_About_Help_Hint\".
        button->setToolTip(text(name + QStringLiteral("_Hint"), QString()));
    }
    // Only the loader button has a built-in hint, used when the lookup gave none.
    if (Button_HEX_Loader->toolTip().isEmpty())
        Button_HEX_Loader->setToolTip(tr("Load new firmware into the controller"));
}

void About_Page::Show_About_Program_Caption(const QString& caption, const QString& controller_name)
{
    GroupBox_About_Program->setTitle(About_Program_Caption(caption, controller_name));
}

// The two boxes follow their own flags, whatever their texts hold. Calling it again with other
// data is fine, because every text and every visibility is set anew.
void About_Page::Show_Dealer(const About_Dealer& dealer)
{
    GroupBox_About_ViretoAddress->setVisible(dealer.Firm_Box_Show);
    Label_About_Firm->setText(dealer.Firm_Box_Name);
    Label_About_Address->setText(dealer.Firm_Address);
    Label_About_Phone->setText(dealer.Firm_Phone);
    Label_About_eMail->setText(dealer.Firm_eMail);
    Label_About_Site->setText(dealer.Firm_Site);
    // Runs after the texts are set, since an empty one hides its line and leaves no gap in the
    // box. A text of blanks is not empty and keeps its line.
    for (QLabel* label :
        { Label_About_Firm, Label_About_Address, Label_About_Phone, Label_About_eMail, Label_About_Site })
        label->setVisible(!label->text().isEmpty());
    GroupBox_About_Technic->setVisible(dealer.Tech_Box_Show);
    Label_About_Technic_Email->setText(dealer.Tech_Box_Name);
}

// Opens the first diagram that exists, the chosen language before English. If there is none, it
// says which files were looked for and lets the fitter choose another picture from the same
// folder.
void About_Page::Button_About_DiagramClick()
{
    const QString model = Links.Model_Name ? Links.Model_Name() : QString();
    const QString language = Links.Language ? Links.Language() : QStringLiteral("English");
    const QStringList candidates = Diagram_Candidates(Links.Language_Folder, model, language);
    for (const QString& path : candidates)
        if (QFileInfo(path).isFile()) {
            if (Links.Open_Document)
                Links.Open_Document(path);
            // A diagram that was found ends the search even when no Open_Document is set.
            return;
        }
    QStringList names;
    for (const QString& path : candidates)
        names << QFileInfo(path).fileName();
    // No names means that the model or language could not form a file name, so the message speaks
    // of the controller instead. Otherwise it reads like \"M1_Ger.jpg or M1_Eng.jpg\", followed by
    // the folder.
    const QString missing = names.isEmpty()
        ? tr("No wiring diagram is known for the controller \"%1\".").arg(model)
        : tr("The wiring diagram %1 was not found in the folder %2.")
              .arg(names.join(tr(" or ")), QDir::toNativeSeparators(Links.Language_Folder));
    // Two messages go along, and Open_Chosen shows just one: the first if the folder holds other
    // jpg files, the second if it holds none.
    Open_Chosen(Links.Language_Folder, tr("Scheme (Diagram) files (*.jpg);;All files (*)"), QStringLiteral("jpg"),
        missing + u' ' + tr("Choose the picture to open."),
        missing + u' ' + tr("Copy the diagrams (*.jpg) into that folder."));
}

void About_Page::Button_About_HelpClick()
{
    const QString folder = QDir::toNativeSeparators(Links.Help_Folder);
    // The empty text means that nothing is reported before the chooser opens, because here
    // choosing is the normal way and not a fallback.
    Open_Chosen(Links.Help_Folder, tr("Help (Documentation) files (*.pdf);;All files (*)"), QStringLiteral("pdf"),
        QString(),
        tr("No help document (*.pdf) was found in the folder %1. Copy the help documents into that folder.")
            .arg(folder));
}

// Checks the folder, reports, lets the fitter choose and then tests the choice before opening it.
// Every early return leaves the page unchanged.
void About_Page::Open_Chosen(const QString& folder, const QString& filter, const QString& suffix,
    const QString& before_choice, const QString& none_there)
{
    const auto report = [this](const QString& text) {
        if (Links.Report && !text.isEmpty())
            Links.Report(text);
    };
    // Nothing of the kind in the folder: the fitter learns what is missing instead of an empty chooser.
    const QStringList present = QDir(folder).entryList({ QStringLiteral("*.") + suffix }, QDir::Files);
    // A folder that does not exist lists nothing either and so ends here with the same message.
    if (present.isEmpty()) {
        report(none_there);
        return;
    }
    report(before_choice);
    if (!Links.Choose_File)
        return;
    const QString chosen = Links.Choose_File(folder, filter, suffix);
    // An empty path is taken as no choice made and ends without a message.
    if (chosen.isEmpty())
        return;
    // The filters also offer all files, so the choice may be of any kind. The test accepts
    // pictures and PDF documents alike, whichever button was clicked.
    if (!Viewable_Document(chosen)) {
        report(tr("The file %1 is not a picture or a PDF document and cannot be shown.")
                   .arg(QDir::toNativeSeparators(chosen)));
        return;
    }
    if (Links.Open_Document)
        Links.Open_Document(chosen);
}

// Moves the focus from a field to the page itself. eventFilter calls it for each of the four
// fields, not only for the version.
void About_Page::Edit_About_VerClick()
{
    setFocus(Qt::OtherFocusReason);
}

void About_Page::Show_Work_Hours(bool visible)
{
    // Hiding by row takes the caption along with the field; hiding the field alone would leave its
    // caption standing.
    Program_Form->setRowVisible(Edit_About_Work_Gas, visible);
    Program_Form->setRowVisible(Edit_About_Work_Petrol, visible);
}

bool About_Page::Work_Hours_Shown() const
{
    // Asks isHidden because isVisible would also be false whenever the page itself is not on
    // screen. One field is enough, since both rows are switched together.
    return !Edit_About_Work_Gas->isHidden();
}

// Reacts to a field gaining the focus and passes the event on, so the field still handles it as
// usual.
bool About_Page::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && qobject_cast<QLineEdit*>(watched))
        Edit_About_VerClick();
    return QWidget::eventFilter(watched, event);
}
