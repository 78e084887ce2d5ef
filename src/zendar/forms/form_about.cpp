/*
 * Shows the About dialog with an optional support group, an optional firm group and a history
 * button, or the program name when both groups are off. The constructor creates the widgets once;
 * FormActivate then fills and places them, at construction and again at each show event. It takes
 * texts and fonts from the Link callbacks, each tested before use, and the contact data from
 * Settings. Texts and fonts have to be set before the placing, because the sizes are measured from
 * them.
 */
#include "zendar/forms/form_about.h"
#include "config/settings.h"
#include "zendar/zendar_state.h"
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
// The parent owns the label and deletes it. Word wrap makes the label's height depend on its
// width, which Fit_Group allows for.
QLabel* Named_Label(QWidget* parent, const char* name, Qt::Alignment alignment)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(alignment);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// A group as tall as its design or as its texts need, whichever is more.
void Fit_Group(QGroupBox* group, int left, int top, int width, int design_height)
{
    // Wrapped texts grow taller in a narrower group, so the height is asked for at the width the
    // group will really get.
    const int needed = group->hasHeightForWidth() ? group->heightForWidth(width) : group->sizeHint().height();
    group->setGeometry(left, top, width, std::max(design_height, needed));
}
} // namespace

TForm_About::TForm_About(const Settings_Class& settings, QString program_name, QWidget* parent)
    : QDialog(parent)
    , Settings(settings)
    , Program_Name(std::move(program_name))
{
    setObjectName(QStringLiteral("Form_About"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowTitle(QStringLiteral("About"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The dialog follows the fixed size that FormActivate gives the panel, and the user cannot
    // resize it.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    Panel_About = new QWidget(this);
    Panel_About->setObjectName(QStringLiteral("Panel_About"));
    outer->addWidget(Panel_About);

    // The panel has no layout of its own: a widget placed directly on it needs its geometry set in
    // FormActivate.
    Label_About_ProgramName = Named_Label(Panel_About, "Label_About_ProgramName", Qt::AlignCenter);
    GroupBox_About_Technic = new QGroupBox(QStringLiteral("Technical support"), Panel_About);
    GroupBox_About_Technic->setObjectName(QStringLiteral("GroupBox_About_Technic"));
    Label_About_Technic = Named_Label(GroupBox_About_Technic, "Label_About_Technic", Qt::AlignCenter);
    Label_About_Technic_Email = Named_Label(GroupBox_About_Technic, "Label_About_Technic_Email", Qt::AlignRight);
    auto* technic = new QVBoxLayout(GroupBox_About_Technic);
    // The stretch hands spare height to this label and keeps the one below it at the bottom of the
    // group.
    technic->addWidget(Label_About_Technic, 1);
    technic->addWidget(Label_About_Technic_Email);

    GroupBox_About_ViretoAddress = new QGroupBox(Panel_About);
    GroupBox_About_ViretoAddress->setObjectName(QStringLiteral("GroupBox_About_ViretoAddress"));
    auto* address = new QVBoxLayout(GroupBox_About_ViretoAddress);
    address->setSpacing(1);
    Label_About_Address = Named_Label(GroupBox_About_ViretoAddress, "Label_About_Address", Qt::AlignRight);
    Label_About_Phone = Named_Label(GroupBox_About_ViretoAddress, "Label_About_Phone", Qt::AlignRight);
    Label_About_eMail = Named_Label(GroupBox_About_ViretoAddress, "Label_About_eMail", Qt::AlignRight);
    Label_About_Site = Named_Label(GroupBox_About_ViretoAddress, "Label_About_Site", Qt::AlignRight);
    for (QLabel* label : { Label_About_Address, Label_About_Phone, Label_About_eMail, Label_About_Site })
        address->addWidget(label);

    Button_About_History = new QPushButton(QStringLiteral("History"), Panel_About);
    Button_About_History->setObjectName(QStringLiteral("Button_About_History"));
    // The callback is looked up at the click, so it may be set or replaced after construction.
    connect(Button_About_History, &QPushButton::clicked, this, [this] {
        if (Link.Show_History)
            Link.Show_History();
    });
    // Gives the panel a size at once; the run in showEvent picks up callbacks set in between.
    FormActivate();
}

void TForm_About::FormActivate()
{
    // Without this callback the titles and the button text from the constructor stay.
    if (Link.Text) {
        setWindowTitle(Link.Text(QStringLiteral("Form_About")));
        GroupBox_About_Technic->setTitle(Link.Text(QStringLiteral("GroupBox_About_Technic")));
        Label_About_Technic->setText(Link.Text(QStringLiteral("Label_Abou_Technic")));
        Button_About_History->setText(Link.Text(QStringLiteral("Button_About_History")));
    }
    // Has to come before the measuring below, since a font change alters the size hints.
    if (Link.Apply_Fonts_And_Caption)
        Link.Apply_Fonts_And_Caption(this);

    const bool tech = Settings.Tech_Box_Show;
    const bool firm = Settings.Firm_Box_Show;
    // The settings hold these texts as bytes, and the code page is fetched at each call, so a
    // change of it shows at the next activation.
    const auto text = [this](const QByteArray& bytes) { return Settings.Program_Code_Page().Decode(bytes); };
    if (firm) {
        GroupBox_About_ViretoAddress->setTitle(text(Settings.Firm_Box_Name));
        Label_About_Address->setText(text(Settings.Firm_Address));
        Label_About_Phone->setText(text(Settings.Firm_Phone));
        Label_About_eMail->setText(text(Settings.Firm_eMail));
        Label_About_Site->setText(text(Settings.Firm_Site));
    }
    if (tech)
        Label_About_Technic_Email->setText(text(Settings.Tech_Box_Name));
    GroupBox_About_Technic->setVisible(tech);
    GroupBox_About_ViretoAddress->setVisible(firm);

    const QSize button(89, std::max(30, Button_About_History->sizeHint().height()));
    Fit_Group(GroupBox_About_Technic, 8, 11, 385, 134);
    // bottom() is the group's last pixel row: at design height the first group ends at 11 + 134 -
    // 1 = 144 and this one starts at 160. Hidden groups are measured too, because the single-group
    // case below reuses their size.
    Fit_Group(GroupBox_About_ViretoAddress, 8, GroupBox_About_Technic->geometry().bottom() + 16, 385, 73);
    // At design heights the button lands at 232 + 10 = 242 and would need a panel of 280, so the
    // minimum of 281 holds; taller texts or a taller button make the panel grow.
    if (tech && firm) {
        const int bottom = GroupBox_About_ViretoAddress->geometry().bottom() + 10;
        Button_About_History->setGeometry(304, bottom, button.width(), button.height());
        Panel_About->setFixedSize(409, std::max(281, bottom + button.height() + 8));
    } else if (tech || firm) {
        // The one group shown moves to the top left; the window shrinks to it and the button.
        QGroupBox* shown = firm ? GroupBox_About_ViretoAddress : GroupBox_About_Technic;
        shown->move(10, 10);
        // Read after the move, because the button is aligned to the group's new right edge: 10 +
        // 385 - 89 = 306. The panel keeps 10 pixels around the group and the button and between
        // them.
        const QRect group = shown->geometry();
        Button_About_History->setGeometry(
            group.right() + 1 - button.width(), group.bottom() + 1 + 10, button.width(), button.height());
        Panel_About->setFixedSize(group.width() + 20, group.height() + button.height() + 30);
    } else {
        Button_About_History->setGeometry(304, 243, button.width(), button.height());
        Panel_About->setFixedSize(409, 281);
    }
    const bool name_only = !tech && !firm;
    Label_About_ProgramName->setVisible(name_only);
    if (name_only) {
        // Starts from the font the callback may have set and changes only its size; 18 is
        // absolute, so repeated activations do not enlarge the text.
        QFont font = Label_About_ProgramName->font();
        font.setPointSize(18);
        Label_About_ProgramName->setFont(font);
        QPalette palette = Label_About_ProgramName->palette();
        palette.setColor(QPalette::WindowText, Qt::red);
        Label_About_ProgramName->setPalette(palette);
        Label_About_ProgramName->setText(
            Program_Name + QLatin1Char('\n') + QStringLiteral("Version ") + QLatin1String(Zendar_Version_Text));
        // Centred in the panel above the button.
        Label_About_ProgramName->setGeometry(0, 0, Panel_About->width(), Button_About_History->y());
    }
    // The panel's fixed size may have changed above, so the dialog is fitted to it again.
    adjustSize();
}

void TForm_About::showEvent(QShowEvent* event)
{
    // Runs before the base class handles the event, so the dialog appears with current settings,
    // texts and size.
    FormActivate();
    QDialog::showEvent(event);
}
