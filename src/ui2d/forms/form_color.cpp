/*
 * Lets the user pick a colour item and change its "on" and "off" colours, with a swatch for both.
 * Attach supplies the settings and the colour table; texts, the colour chooser and the recolouring
 * of the program come in through callbacks that may be unset. Selected_Color_Item is the shared
 * state: the combo box sets it, Edit_Colour changes that item, and Refresh_Color_Dialog brings the
 * controls back in line with it. A refresh has effect only after Attach and while the dialog is
 * shown.
 */
#include "ui2d/forms/form_color.h"
#include "config/forms/text_layout.h"
#include "config/settings.h"
#include "platform/forms/colour_qt.h"
#include "program/color_items.h"
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

namespace
{
constexpr int Swatch_Side = 23;

// Works for widget types whose constructor takes a text and a parent. QComboBox and plain QWidget
// have none, so they are created by hand below.
template <typename T> T* Named(QWidget* parent, const char* name, const QString& text = {})
{
    auto* w = new T(text, parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

QLabel* Swatch(QWidget* parent, const char* name)
{
    auto* image = Named<QLabel>(parent, name);
    image->setFixedSize(Swatch_Side, Swatch_Side);
    return image;
}

void Paint_Swatch(QLabel* image, const QColor& colour)
{
    // Uses the label's fixed size, which Swatch set, so the pixmap fills the label exactly.
    image->setPixmap(Color_Swatch(colour, image->size()));
}
} // namespace

QPixmap Color_Swatch(const QColor& colour, QSize size)
{
    QPixmap pixmap(size);
    pixmap.fill(colour);
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    // A one-pixel outline is drawn one pixel beyond the given width and height, hence the minus
    // one: for a side of 23 the frame runs from 0 to 22 and stays inside the pixmap.
    painter.drawRect(0, 0, size.width() - 1, size.height() - 1);
    return pixmap;
}

TForm_Color::TForm_Color(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_Color"));
    setWindowTitle(QStringLiteral("Colors"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);

    Panel_Color = new QWidget(this);
    Panel_Color->setObjectName(QStringLiteral("Panel_Color"));
    auto* grid = new QGridLayout(Panel_Color);
    CheckBox_Colors = Named<QCheckBox>(Panel_Color, "CheckBox_Colors");
    Label_Colors = Named<QLabel>(Panel_Color, "Label_Colors", QStringLiteral("Colors"));
    Button_Default = Named<QPushButton>(Panel_Color, "Button_Default", QStringLiteral("Default"));
    ComboBox_Colors = new QComboBox(Panel_Color);
    ComboBox_Colors->setObjectName(QStringLiteral("ComboBox_Colors"));
    ComboBox_Colors->setEditable(true);
    // Typed text serves only to find an entry and is never added to the list, so an entry's index
    // stays equal to its item number.
    ComboBox_Colors->setInsertPolicy(QComboBox::NoInsert);
    ComboBox_Colors->setMaxVisibleItems(24);
    ComboBox_Colors->setMinimumWidth(456);
    Image_Color_ON = Swatch(Panel_Color, "Image_Color_ON");
    Button_Color_ON = Named<QPushButton>(Panel_Color, "Button_Color_ON", QStringLiteral("Color on"));
    Image_Color_OFF = Swatch(Panel_Color, "Image_Color_OFF");
    Button_Color_OFF = Named<QPushButton>(Panel_Color, "Button_Color_OFF", QStringLiteral("Color off"));
    for (QWidget* w : std::initializer_list<QWidget*> {
             CheckBox_Colors, Label_Colors, Button_Default, Button_Color_ON, Button_Color_OFF })
        w->setCursor(Qt::PointingHandCursor);
    for (QPushButton* b : { Button_Default, Button_Color_ON, Button_Color_OFF }) {
        b->setFlat(true);
        b->setMinimumWidth(161);
    }

    auto* top = new QHBoxLayout;
    top->addWidget(CheckBox_Colors);
    top->addWidget(Label_Colors);
    top->addStretch(1);
    top->addWidget(Button_Default);
    grid->addLayout(top, 0, 0, 1, 4);
    grid->addWidget(ComboBox_Colors, 1, 0, 1, 4);
    grid->addWidget(Image_Color_ON, 2, 0);
    grid->addWidget(Button_Color_ON, 2, 1);
    grid->addWidget(Image_Color_OFF, 2, 2);
    grid->addWidget(Button_Color_OFF, 2, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    auto* outer = new QGridLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(Panel_Color, 0, 0);
    // Ties the dialog to its layout's size hint: it grows with longer texts, and the user cannot
    // resize it.
    outer->setSizeConstraint(QLayout::SetFixedSize);

    connect(CheckBox_Colors, &QCheckBox::toggled, this, &TForm_Color::CheckBox_ColorsChange);
    // The caption is a separate label, so clicks on it have to be caught by eventFilter to act on
    // the box.
    Label_Colors->installEventFilter(this);
    connect(Button_Default, &QPushButton::clicked, this, &TForm_Color::Button_DefaultClick);
    connect(Button_Color_ON, &QPushButton::clicked, this, &TForm_Color::Button_Color_ONClick);
    connect(Button_Color_OFF, &QPushButton::clicked, this, &TForm_Color::Button_Color_OFFClick);
    // activated comes from the user's choice, not from setCurrentIndex, so a refresh does not
    // trigger it. The index is dropped because the handler works from the text, the same way for
    // chosen and typed entries.
    connect(ComboBox_Colors, &QComboBox::activated, this, [this] { ComboBox_ColorsChange(); });
    Entry_Edited
        = connect(ComboBox_Colors->lineEdit(), &QLineEdit::editingFinished, this, &TForm_Color::ComboBox_ColorsChange);
}

void TForm_Color::Attach(Settings_Class& settings, Color_Items& colours)
{
    // Both are borrowed and must outlive the dialog.
    Settings = &settings;
    Colours = &colours;
}

QString TForm_Color::Lang(const QString& key, const QString& english) const
{
    const QString text = Text ? Text(key) : QString();
    // An empty answer or the key itself counts as not translated, and the English text is used
    // instead.
    return text.isEmpty() || text == key ? english : text;
}

void TForm_Color::Fill_Texts()
{
    const QString colours = Lang(QStringLiteral("GroupBox_Colors"), QStringLiteral("Colors"));
    setWindowTitle(colours);
    Button_Default->setText(Lang(QStringLiteral("Default"), QStringLiteral("Default")));
    Button_Color_ON->setText(colours + QStringLiteral(" \"ON\""));
    Button_Color_OFF->setText(colours + QStringLiteral(" \"OFF\""));
    // Entry n is item n; an item the language lacks shows its English name.
    QStringList names;
    for (int item = 0; item < Color_Items::Item_Count; ++item) {
        const QString key = Color_Items::Item_Name(item);
        names << Lang(key, key);
    }
    // Refilling loses the current entry. The blocker keeps these steps silent, and the refresh
    // that showEvent runs next restores the selected item.
    const QSignalBlocker block(ComboBox_Colors);
    ComboBox_Colors->clear();
    ComboBox_Colors->addItems(names);
}

void TForm_Color::showEvent(QShowEvent* event)
{
    // Must be set before the refresh below, which returns at once while Shown is false.
    Shown = true;
    if (Settings)
        CheckBox_Colors->setChecked(Settings->Colors_ON);
    Fill_Texts();
    Refresh_Color_Dialog();
    QDialog::showEvent(event);
}

void TForm_Color::closeEvent(QCloseEvent* event)
{
    Shown = false;
    QDialog::closeEvent(event);
}

void TForm_Color::hideEvent(QHideEvent* event)
{
    // Escape and the owner's close hide the dialog without a close event.
    Shown = false;
    QDialog::hideEvent(event);
}

bool TForm_Color::eventFilter(QObject* watched, QEvent* event)
{
    // Acts on the release of a mouse button and consumes the event. toggle() emits toggled, so the
    // click takes the same path as one on the box itself.
    if (watched == Label_Colors && event->type() == QEvent::MouseButtonRelease && Label_Colors->isEnabled()) {
        CheckBox_Colors->toggle();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TForm_Color::Refresh_Color_Dialog()
{
    if (!Shown || !Settings || !Colours)
        return;
    {
        // Without the blocker, setting the box would call CheckBox_ColorsChange in the middle of
        // the refresh.
        const QSignalBlocker block(CheckBox_Colors);
        CheckBox_Colors->setChecked(Settings->Colors_ON);
    }
    if (Colors_Box_Caption)
        Label_Colors->setText(Colors_Box_Caption());
    // The "on" colour can be edited only while colours are switched on, the "off" colour only
    // while no skin is in use.
    Image_Color_ON->setEnabled(Settings->Colors_ON);
    Button_Color_ON->setEnabled(Settings->Colors_ON);
    Image_Color_OFF->setEnabled(!Settings->Skin_On);
    Button_Color_OFF->setEnabled(!Settings->Skin_On);
    // With no valid item chosen yet, the swatches and the entry are left alone.
    if (!Color_Items::Is_Item(Selected_Color_Item))
        return;
    {
        const QSignalBlocker block(ComboBox_Colors);
        ComboBox_Colors->setCurrentIndex(Selected_Color_Item);
        ComboBox_Colors->setEditText(ComboBox_Colors->itemText(Selected_Color_Item));
    }
    Paint_Swatch(Image_Color_ON, Colour_To_QColor(Colours->On_Color(Selected_Color_Item)));
    Paint_Swatch(Image_Color_OFF,
        Settings->Skin_On ? QColor(Qt::black) : Colour_To_QColor(Colours->Off_Color(Selected_Color_Item)));
}

void TForm_Color::CheckBox_ColorsChange(bool on)
{
    if (Colors_Box_Caption)
        Label_Colors->setText(Colors_Box_Caption());
    // Stops the round trip: when showEvent sets the box to the stored value, toggled may fire, but
    // the setting already equals it and nothing is applied.
    if (!Settings || Settings->Colors_ON == on)
        return;
    // The Settings page's box stores the setting, recolours the main window and refreshes this dialog.
    if (Set_Colors_Box)
        Set_Colors_Box(on);
    else {
        Settings->Colors_ON = on;
        if (Apply_Colors)
            Apply_Colors();
        Refresh_Color_Dialog();
    }
}

void TForm_Color::ComboBox_ColorsChange()
{
    // A negative index means that the text matches no entry. The selected item's name is then put
    // back, so the field does not keep a name that belongs to no colour.
    const int index = Combo_Text_Index(ComboBox_Colors);
    if (index < 0) {
        if (Color_Items::Is_Item(Selected_Color_Item)) {
            const QSignalBlocker block(ComboBox_Colors);
            ComboBox_Colors->setEditText(ComboBox_Colors->itemText(Selected_Color_Item));
        }
        return;
    }
    Selected_Color_Item = index;
    Refresh_Color_Dialog();
}

void TForm_Color::Edit_Colour(bool on_colour)
{
    if (!Colours)
        return;
    // If nothing has been selected, the first item is edited, which keeps the table access below
    // in range.
    if (!Color_Items::Is_Item(Selected_Color_Item))
        Selected_Color_Item = 0;
    const int item = Selected_Color_Item;
    const QColor old = Colour_To_QColor(on_colour ? Colours->On_Color(item) : Colours->Off_Color(item));
    // No value results both when there is no chooser and when the chooser returns none; the stored
    // colour then stays unchanged.
    const std::optional<QColor> chosen = Choose_Colour ? Choose_Colour(old) : std::nullopt;
    if (chosen && chosen->isValid()) {
        if (on_colour)
            Colours->Set_On_Color(item, Colour_From_QColor(*chosen));
        else
            Colours->Set_Off_Color(item, Colour_From_QColor(*chosen));
    }
    // Paints the chosen colour, or the old one after a cancel. Apply_Colors below runs in both
    // cases.
    Paint_Swatch(on_colour ? Image_Color_ON : Image_Color_OFF, chosen && chosen->isValid() ? *chosen : old);
    if (Apply_Colors)
        Apply_Colors();
}

void TForm_Color::Button_Color_ONClick()
{
    Edit_Colour(true);
}

void TForm_Color::Button_Color_OFFClick()
{
    Edit_Colour(false);
}

void TForm_Color::Button_DefaultClick()
{
    if (!Colours)
        return;
    // Resets the whole table, not just the selected item. The dialog's swatches are refreshed
    // first, then the rest of the program is recoloured.
    Colours->Set_Color_Defaults();
    Refresh_Color_Dialog();
    if (Apply_Colors)
        Apply_Colors();
}
