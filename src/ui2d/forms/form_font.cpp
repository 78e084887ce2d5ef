/*
 * Changes the user interface font through a small dialog whose handlers edit the attached settings
 * in place and then report the change through optional callbacks. The settings object given to
 * Attach is the shared state: the value labels and the tick box are redrawn from it by
 * Show_Font_Settings, and the handlers return early until it is set. Font, colour and default
 * choices end in Font_Written, which stores the font keys, restyles the panel and announces the
 * new font. The two size steps and the tick box change the settings in memory and go straight to
 * their own callbacks.
 */
#include "ui2d/forms/form_font.h"
#include "config/settings.h"
#include "config/text_utilities.h"
#include "platform/colour_number.h"
#include "platform/forms/colour_qt.h"
#include "program/language_services.h"
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

namespace
{
// Change_ICO_OffSet clamps to this range; the 4 that the Default button sets lies inside it.
constexpr int ICO_OffSet_Min = 0;
constexpr int ICO_OffSet_Max = 20;
constexpr const char* Default_Font_Name = "Tahoma";

// The parent owns the widget. T needs a constructor taking text and parent, and the object name
// matters because the captions are later found and translated by it.
template <typename T> T* Named(QWidget* parent, const char* name, const QString& text = {})
{
    auto* w = new T(text, parent);
    w->setObjectName(QLatin1String(name));
    return w;
}
} // namespace

// The value labels stay blank here; Attach fills them, and each show fills them again.
TForm_Font::TForm_Font(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_Font"));
    setWindowTitle(QStringLiteral("Font, Size, Style, Color"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel_Font"));
    auto* grid = new QGridLayout(panel);
    Button_FONT_Setting = Named<QPushButton>(panel, "Button_FONT_Setting", QStringLiteral("Font setting"));
    Button_FONT_Color = Named<QPushButton>(panel, "Button_FONT_Color", QStringLiteral("Colour"));
    grid->addWidget(Button_FONT_Setting, 0, 0, 1, 2);
    grid->addWidget(Button_FONT_Color, 0, 2, 1, 2);
    // The widget pointers come in by reference, so one lambda can fill the members of all three
    // rows. The columns are caption, minus, value, plus.
    const auto row = [&](int at, const char* caption_name, const QString& caption, QPushButton*& minus, QLabel*& data,
                         QPushButton*& plus, const char* m, const char* d, const char* p) {
        grid->addWidget(Named<QLabel>(panel, caption_name, caption), at, 0);
        minus = Named<QPushButton>(panel, m, QStringLiteral("-"));
        data = Named<QLabel>(panel, d);
        data->setAlignment(Qt::AlignCenter);
        data->setMinimumWidth(32);
        plus = Named<QPushButton>(panel, p, QStringLiteral("+"));
        grid->addWidget(minus, at, 1);
        grid->addWidget(data, at, 2);
        grid->addWidget(plus, at, 3);
    };
    row(1, "Label_FONT_Text_Size", QStringLiteral("Graphic text size"), Button_FONT_Text_Size_M,
        Label_FONT_Text_Size_Data, Button_FONT_Text_Size_P, "Button_FONT_Text_Size_M", "Label_FONT_Text_Size_Data",
        "Button_FONT_Text_Size_P");
    row(2, "Label_FONT_Data_Size", QStringLiteral("Graphic data size"), Button_FONT_Data_Size_M,
        Label_FONT_Data_Size_Data, Button_FONT_Data_Size_P, "Button_FONT_Data_Size_M", "Label_FONT_Data_Size_Data",
        "Button_FONT_Data_Size_P");
    row(3, "Label_FONT_ICO_OffSet", QStringLiteral("Frame indication display"), Button_FONT_ICO_OffSet_M,
        Label_FONT_ICO_OffSet_Data, Button_FONT_ICO_OffSet_P, "Button_FONT_ICO_OffSet_M", "Label_FONT_ICO_OffSet_Data",
        "Button_FONT_ICO_OffSet_P");
    // This program keeps the digits' size fixed.
    for (QWidget* w : { static_cast<QWidget*>(Button_FONT_Data_Size_M), static_cast<QWidget*>(Button_FONT_Data_Size_P),
             static_cast<QWidget*>(Label_FONT_Data_Size_Data) })
        w->setEnabled(false);
    CheckBox_FONT_Tools_Bar = Named<QCheckBox>(panel, "CheckBox_FONT_Tools_Bar");
    Label_FONT_Tools_Bar
        = Named<QLabel>(panel, "Label_FONT_Tools_Bar", QStringLiteral("Graphic text size of the control panel"));
    grid->addWidget(CheckBox_FONT_Tools_Bar, 4, 0, Qt::AlignRight);
    grid->addWidget(Label_FONT_Tools_Bar, 4, 1, 1, 3);
    Button_FONT_Default = Named<QPushButton>(panel, "Button_FONT_Default", QStringLiteral("Default"));
    grid->addWidget(Button_FONT_Default, 5, 0, 1, 4);
    auto* outer = new QGridLayout(this);
    outer->addWidget(panel, 0, 0);
    // The window follows its size hint, so it resizes itself when a font or caption changes and
    // cannot be dragged to another size.
    outer->setSizeConstraint(QLayout::SetFixedSize);

    connect(Button_FONT_Setting, &QPushButton::clicked, this, &TForm_Font::Button_FONT_SettingClick);
    connect(Button_FONT_Color, &QPushButton::clicked, this, &TForm_Font::Button_FONT_ColorClick);
    connect(Button_FONT_Text_Size_M, &QPushButton::clicked, this, [this] { Change_Graph_Text_Size(-1); });
    connect(Button_FONT_Text_Size_P, &QPushButton::clicked, this, [this] { Change_Graph_Text_Size(1); });
    connect(Button_FONT_ICO_OffSet_M, &QPushButton::clicked, this, [this] { Change_ICO_OffSet(-1); });
    connect(Button_FONT_ICO_OffSet_P, &QPushButton::clicked, this, [this] { Change_ICO_OffSet(1); });
    // The clicked signal is not sent by setChecked, so refreshing the box from the settings does
    // not run the handler.
    connect(CheckBox_FONT_Tools_Bar, &QCheckBox::clicked, this, &TForm_Font::CheckBox_FONT_Tools_BarClick);
    connect(Button_FONT_Default, &QPushButton::clicked, this, &TForm_Font::Button_FONT_DefaultClick);
    // The box's label toggles it.
    Label_FONT_Tools_Bar->installEventFilter(this);
}

bool TForm_Font::eventFilter(QObject* watched, QEvent* event)
{
    // click() flips the box and sends its clicked signal, so a press on the label runs the same
    // handler as a press on the box.
    if (watched == Label_FONT_Tools_Bar && event->type() == QEvent::MouseButtonRelease) {
        CheckBox_FONT_Tools_Bar->click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// The pointer is kept, not a copy, so the settings must outlive the dialog's use of them.
void TForm_Font::Attach(Settings_Class& settings)
{
    Settings = &settings;
    Show_Font_Settings();
}

// The kind is appended after an underscore: language "My Lang" with kind 'N' gives "My_Lang_N".
QByteArray TForm_Font::Font_Key(const QByteArray& language, char kind)
{
    QByteArray key = language;
    key.replace(' ', '_').replace('=', '_').replace('\t', '_');
    return key + '_' + kind;
}

QFont TForm_Font::Configured_Font(const Settings_Class& settings)
{
    // Starts from the application's default font, whose family stays when the settings name none.
    QFont font;
    const QString family = QString::fromLocal8Bit(settings.Language_Font_Name);
    // A family this system lacks is resolved through the font system's substitutes.
    if (!family.isEmpty())
        font.setFamilies({ family });
    // Qt rejects point sizes of zero or less, so a missing or negative size becomes 1.
    font.setPointSize(std::max(1, settings.Font_Size));
    font.setBold(settings.Font_Style & Font_Style_Bold);
    font.setItalic(settings.Font_Style & Font_Style_Italic);
    font.setUnderline(settings.Font_Style & Font_Style_Underline);
    font.setStrikeOut(settings.Font_Style & Font_Style_StrikeOut);
    return font;
}

// Copies from the settings to the widgets, never back, so it can be called after any change.
void TForm_Font::Show_Font_Settings()
{
    if (!Settings)
        return;
    Label_FONT_Text_Size_Data->setText(QString::number(Settings->Graph_Text_Size));
    Label_FONT_Data_Size_Data->setText(QString::number(Settings->Graph_Data_Size));
    Label_FONT_ICO_OffSet_Data->setText(QString::number(Settings->ICO_Disp_OffSet));
    CheckBox_FONT_Tools_Bar->setChecked(Settings->Tools_Bar);
}

// Writes the name and character set under keys of the current language, then the keys from
// Font_Key_Values. Gives false without settings or when at least one key could not be set.
bool TForm_Font::Save_Font_File()
{
    if (!Settings)
        return false;
    const QByteArray language = Settings->Language;
    std::vector<std::pair<QByteArray, QByteArray>> keys { { Font_Key(language, 'N'), Settings->Language_Font_Name },
        { Font_Key(language, 'C'), QByteArray::number(Settings->Language_Font_Char) } };
    for (auto& key : Font_Key_Values(*Settings))
        keys.push_back(std::move(key));
    bool ok = true;
    // The call stands left of the &&, so a failed key does not keep the later ones from being
    // written.
    for (const auto& [key, value] : keys)
        ok = Settings->Settings_Set_Key(key, value) && ok;
    return ok;
}

void TForm_Font::showEvent(QShowEvent* event)
{
    // The main window keeps its state: a maximised window stays maximised while the dialog is open and after it.
    // Taking it to normal and back again (and its maximise icon off and on, which hides and shows it) left it
    // normal whenever the window manager answered late.
    Set_Font_Window_Captions();
    // The settings may have changed while the dialog was hidden, so font and values are read again
    // before it appears.
    if (Settings) {
        findChild<QWidget*>(QStringLiteral("Panel_Font"))->setFont(Configured_Font(*Settings));
        Show_Font_Settings();
    }
    QDialog::showEvent(event);
}

// Object names double as language keys. Without a Text callback the captions from the constructor
// stay.
void TForm_Font::Set_Font_Window_Captions()
{
    if (!Text)
        return;
    const bool english_caption = English_Menu && English_Menu();
    // An empty answer shows the key itself, so a caption is never blank.
    const auto text = [this](const char* key, bool english) {
        const QString found = Text(QLatin1String(key), english);
        return found.isEmpty() ? QLatin1String(key) : found;
    };
    setWindowTitle(text("Form_FONT", english_caption));
    for (const char* name :
        { "Label_FONT_Text_Size", "Label_FONT_Data_Size", "Label_FONT_ICO_OffSet", "Label_FONT_Tools_Bar" })
        if (auto* label = findChild<QLabel*>(QLatin1String(name)))
            label->setText(text(name, false));
    Button_FONT_Setting->setText(text("Button_FONT_Setting", false));
    Button_FONT_Default->setText(text("Default", false));
}

// Dereferences Settings unchecked; its three callers have tested it first.
void TForm_Font::Font_Written()
{
    Save_Font_File();
    findChild<QWidget*>(QStringLiteral("Panel_Font"))->setFont(Configured_Font(*Settings));
    if (Font_Changed)
        Font_Changed();
}

void TForm_Font::Button_FONT_SettingClick()
{
    if (!Settings || !Choose_Font)
        return;
    const std::optional<QFont> chosen = Choose_Font(Configured_Font(*Settings));
    if (!chosen)
        return;
    Settings->Language_Font_Name = chosen->family().toLocal8Bit();
    // QFont gives -1 as point size when its size was set in pixels; the floor keeps the stored
    // size positive.
    Settings->Font_Size = std::max(1, chosen->pointSize());
    // Packs the four flags into the bits that Configured_Font tests one by one.
    Settings->Font_Style = (chosen->bold() ? Font_Style_Bold : 0) | (chosen->italic() ? Font_Style_Italic : 0)
        | (chosen->underline() ? Font_Style_Underline : 0) | (chosen->strikeOut() ? Font_Style_StrikeOut : 0);
    Font_Written();
}

void TForm_Font::Button_FONT_ColorClick()
{
    if (!Settings || !Choose_Colour)
        return;
    const std::optional<QColor> chosen = Choose_Colour(Colour_To_QColor(Settings->Font_Color));
    if (!chosen || !chosen->isValid())
        return;
    Settings->Font_Color = Colour_From_QColor(*chosen);
    Font_Written();
}

// The callback gets the step, not the new offset, so its receiver shifts the sizes it already has.
void TForm_Font::Change_Graph_Text_Size(int step)
{
    if (!Settings)
        return;
    Settings->Graph_Text_Size += step;
    Show_Font_Settings();
    if (Graph_Text_Size_Changed)
        Graph_Text_Size_Changed(step);
}

void TForm_Font::Change_ICO_OffSet(int step)
{
    if (!Settings)
        return;
    // At 20 a further plus leaves 20; the layout callback runs all the same.
    Settings->ICO_Disp_OffSet = std::clamp(Settings->ICO_Disp_OffSet + step, ICO_OffSet_Min, ICO_OffSet_Max);
    Show_Font_Settings();
    if (ICO_Layout_All)
        ICO_Layout_All();
}

void TForm_Font::CheckBox_FONT_Tools_BarClick()
{
    if (!Settings)
        return;
    Settings->Tools_Bar = CheckBox_FONT_Tools_Bar->isChecked();
    if (!Settings->Tools_Bar) {
        if (Bar_Fonts_Plain)
            Bar_Fonts_Plain();
        return;
    }
    // The design fonts come back first, so that the configured font is then applied on top of
    // them.
    if (Reset_Fonts)
        Reset_Fonts();
    if (Font_Changed)
        Font_Changed();
}

void TForm_Font::Button_FONT_DefaultClick()
{
    if (!Settings)
        return;
    // Read before it is zeroed below: with an offset of 3 the callback gets -3, which takes back
    // all earlier steps at once.
    const int offset = Settings->Graph_Text_Size;
    Settings->Language_Font_Name = Default_Font_Name;
    Settings->Font_Size = 10;
    Settings->Font_Style = Font_Style_Bold;
    Settings->Font_Color = 0;
    Settings->Graph_Text_Size = 0;
    Settings->Graph_Data_Size = 0;
    Settings->ICO_Disp_OffSet = 4;
    Settings->Tools_Bar = false;
    Show_Font_Settings();
    if (offset != 0 && Graph_Text_Size_Changed)
        Graph_Text_Size_Changed(-offset);
    // The design sizes again, whatever the steps did to them since.
    if (Reset_Fonts)
        Reset_Fonts();
    // Last, so the stored keys already hold the defaults and the font lands on the sizes just
    // reset.
    Font_Written();
}
