/*
 * Builds the sound dialog and keeps its widgets in step with the attached core's per-event files,
 * parameters and on/off state. The selected row drives the rest: Line_Selected loads that event's
 * file into the combo box and its parameter into the editor, and edits there go straight into the
 * core, with no apply step. Picked, typed and browsed names end in Combo_Chosen, which resolves
 * the text before it is stored. Filling is the shared guard: code that fills widgets raises it so
 * that the signals it causes are not taken for the user's edits. Attach has to come first, since
 * without a core the handlers return early.
 */
#include "calibration/forms/form_sound.h"
#include "calibration/sound_events.h"
#include "platform/forms/cfg_up_down.h"
#include "platform/forms/named_controls.h"
#include "platform/paths.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TForm_Sound::TForm_Sound(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_Sound"));
    setWindowTitle(QStringLiteral("Sound setting"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Named<QLabel>(this, QStringLiteral("Label_Sound_Events"), QStringLiteral("Events")));
    CheckListBox_Sound = Named<QListWidget>(this, QStringLiteral("CheckListBox_Sound"));
    CheckListBox_Sound->setMinimumHeight(200);
    layout->addWidget(CheckListBox_Sound, 1);

    auto* param = new QHBoxLayout;
    Label_AddParam = Named<QLabel>(this, QStringLiteral("Label_AddParam"), QStringLiteral(" "));
    Label_AddParam->setWordWrap(true);
    Edit_AddParam = Named<QLineEdit>(this, QStringLiteral("Edit_AddParam"));
    Edit_AddParam->setFixedWidth(80);
    Edit_AddParam->setAlignment(Qt::AlignRight);
    // Only its arrows: the value shows, scaled, in Edit_AddParam, which also takes a typed value.
    auto* up_down = Named<CFG_Up_Down>(this, QStringLiteral("UpDown_AddParam"));
    UpDown_AddParam = up_down;
    // The lambda asks Param_Text at each call, so the scale follows whichever event is selected
    // then.
    up_down->Associate(Edit_AddParam, [this](int value) { return Param_Text(value); });
    // The arrows and a typed value report as Clicked; a position set in code reports its change.
    connect(up_down, &CFG_Up_Down::Clicked, this, [this, up_down] { Param_Changed(up_down->value()); });
    param->addWidget(Label_AddParam, 1);
    param->addWidget(Edit_AddParam);
    param->addWidget(UpDown_AddParam);
    layout->addLayout(param);

    auto* file = new QGridLayout;
    file->addWidget(Named<QLabel>(this, QStringLiteral("Label_Sound_Sound"), QStringLiteral("Sound")), 0, 0);
    ComboBox_Sound = Named<QComboBox>(this, QStringLiteral("ComboBox_Sound"));
    ComboBox_Sound->setEditable(true);
    // Without NoInsert, Enter would add the typed text to the list, whose entries come from
    // Fill_Combo alone.
    ComboBox_Sound->setInsertPolicy(QComboBox::NoInsert);
    // The width follows the 24 characters set below, so a long stored path does not widen the
    // dialog.
    ComboBox_Sound->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ComboBox_Sound->setMinimumContentsLength(24);
    file->addWidget(ComboBox_Sound, 0, 1);
    Button_Browse = Named<QPushButton>(this, QStringLiteral("Button_Browse"), QStringLiteral("Browse"));
    file->addWidget(Button_Browse, 0, 2);
    file->setColumnStretch(1, 1);
    layout->addLayout(file);

    auto* buttons = new QHBoxLayout;
    CheckBox_Sound = Named<QCheckBox>(this, QStringLiteral("CheckBox_Sound"), QStringLiteral(" "));
    // The box carries no caption of its own: Label_Sound_ON stands beside it, and eventFilter
    // turns a press on that label into a click here.
    CheckBox_Sound->setText(QString());
    Label_Sound_ON = Named<QLabel>(this, QStringLiteral("Label_Sound_ON"), QStringLiteral("Sound on"));
    Button_Play = Named<QPushButton>(this, QStringLiteral("Button_Play"), QStringLiteral("Play"));
    Button_Stop = Named<QPushButton>(this, QStringLiteral("Button_Stop"), QStringLiteral("Stop"));
    Button_Default = Named<QPushButton>(this, QStringLiteral("Button_Default"), QStringLiteral("Default"));
    buttons->addWidget(CheckBox_Sound);
    buttons->addWidget(Label_Sound_ON);
    buttons->addStretch();
    buttons->addWidget(Button_Play);
    buttons->addWidget(Button_Stop);
    buttons->addWidget(Button_Default);
    layout->addLayout(buttons);
    Label_Evets_msg = Named<QLabel>(this, QStringLiteral("Label_Evets_msg"), QStringLiteral(" "));
    Label_Evets_msg->setText(QString());
    layout->addWidget(Label_Evets_msg);

    Label_Sound_ON->installEventFilter(this);
    connect(CheckListBox_Sound, &QListWidget::currentRowChanged, this, [this] { Line_Selected(); });
    connect(CheckListBox_Sound, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        // itemChanged also fires when code sets flags or ticks. Unguarded, an untick made by
        // Refresh_Ticks would be handled as the user's.
        if (Filling || !Core)
            return;
        const int event = CheckListBox_Sound->row(item);
        if (event < 0 || event >= Sound_Event_Count)
            return;
        const auto k = size_t(event);
        if (item->checkState() == Qt::Checked) {
            // A tick cannot add a sound: the file is chosen in the combo box.
            if (Core->Sound_Files[k].isEmpty())
                Refresh_Ticks();
            return;
        }
        // Unticking drops the file. The core is changed first because Line_Selected reads the
        // entry back from it.
        Core->Sound_Files[k].clear();
        Core->Clear_Latch(event);
        // The combo box shows the selected event's file, so unticking another row leaves it alone.
        if (CheckListBox_Sound->currentRow() == event)
            Line_Selected();
    });
    connect(ComboBox_Sound, &QComboBox::textActivated, this, [this](const QString& text) { Combo_Chosen(text); });
    // Leaving the box is no choice: only text the fitter edited becomes the event's file.
    Entry_Edited = connect(ComboBox_Sound->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        if (ComboBox_Sound->lineEdit()->isModified())
            Combo_Chosen(ComboBox_Sound->currentText());
    });
    connect(UpDown_AddParam, &QSpinBox::valueChanged, this, &TForm_Sound::Param_Changed);
    connect(Button_Browse, &QPushButton::clicked, this, [this] {
        const int event = Selected_Event();
        if (!Core || event < 0 || !L.Choose_File)
            return;
        const QString path = L.Choose_File(this, Core->Sound_Folder(), QStringLiteral("sound files (*.wav)"));
        if (path.isEmpty())
            return;
        // The text is set under the guard, which is lowered again before Combo_Chosen, as that
        // returns at once while Filling is set.
        Filling = true;
        ComboBox_Sound->setEditText(path);
        Filling = false;
        Combo_Chosen(path);
    });
    connect(Button_Play, &QPushButton::clicked, this, [this] {
        // Plays what the box shows, not the stored file, so a sound can be heard with no event
        // selected.
        if (Core)
            Core->Play_Path(Core->Sound_Dialog_Play_Path(ComboBox_Sound->currentText().trimmed()));
    });
    connect(Button_Stop, &QPushButton::clicked, this, [this] {
        if (Core)
            Core->Stop();
    });
    connect(Button_Default, &QPushButton::clicked, this, [this] {
        if (!Core)
            return;
        Core->Sound_Set_Defaults();
        // setChecked does not emit clicked, so the state just read from the core is not sent back
        // to it.
        CheckBox_Sound->setChecked(Core->Sound_ON());
        Refresh_Ticks();
        Line_Selected();
    });
    connect(CheckBox_Sound, &QCheckBox::clicked, this, [this](bool on) {
        if (Core)
            Core->Set_Sound_ON(on);
    });
    resize(560, 560);
}

// Keeps the core as a plain pointer and does not delete it. The listener captures this, so the
// dialog has to outlive the core's last call of it.
void TForm_Sound::Attach(Sound_Events_Core* core, Sound_Window_Links links)
{
    Core = core;
    L = std::move(links);
    if (Core)
        Core->Set_Queue_Listener([this] { Show_Queue(); });
}

// Without a Text link the key itself is the caption, so the dialog works untranslated.
QString TForm_Sound::Text(const char* key) const
{
    return L.Text ? L.Text(QLatin1String(key)) : QLatin1String(key);
}

// Serves as entry 0 of the combo box and as the mark Combo_Chosen compares with, so both have to
// come from here. With no Text link it reads "(Label_NoSound)".
QString TForm_Sound::No_Sound_Text() const
{
    return QLatin1Char('(') + Text("Label_NoSound") + QLatin1Char(')');
}

int TForm_Sound::Selected_Event() const
{
    const int row = CheckListBox_Sound->currentRow();
    return row >= 0 && row < Sound_Event_Count ? row : -1;
}

// Goes through the list's own selection, so a change of row runs Line_Selected just as a click
// does.
void TForm_Sound::Select_Event(int event)
{
    CheckListBox_Sound->setCurrentRow(event);
}

void TForm_Sound::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TForm_Sound::FormActivate()
{
    // Covers the rebuild of the list: setFlags on an item already in the list emits itemChanged.
    Filling = true;
    setWindowTitle(Text("Form_Sound"));
    for (const char* key : { "Label_Sound_Events", "Label_Sound_Sound", "Label_Sound_ON" })
        Set_Named_Caption(this, QLatin1String(key), Text(key));
    Button_Browse->setText(Text("Button_Browse"));
    Button_Default->setText(Text("Button_Default"));
    Button_Play->setText(Text("Button_Sound_Play"));
    Button_Stop->setText(Text("Button_Sound_Stop"));
    // Read before clear(), which resets the current row to -1.
    const int selected = CheckListBox_Sound->currentRow();
    CheckListBox_Sound->clear();
    // Rows are added in table order, because the row number is used as the event number
    // throughout.
    for (const Sound_Event_Row& row : Sound_Event_Rows) {
        auto* item = new QListWidgetItem(Text(row.List_Key), CheckListBox_Sound);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    }
    // Filling is a plain flag, not a counter: Refresh_Ticks and Fill_Combo raise it themselves and
    // leave it lowered.
    Filling = false;
    Refresh_Ticks();
    Fill_Combo();
    if (Core)
        CheckBox_Sound->setChecked(Core->Sound_ON());
    Button_Play->setEnabled(false);
    Button_Stop->setEnabled(false);
    Button_Browse->setEnabled(false);
    for (QWidget* w : { static_cast<QWidget*>(Label_AddParam), static_cast<QWidget*>(Edit_AddParam),
             static_cast<QWidget*>(UpDown_AddParam) })
        w->setVisible(false);
    Show_Queue();
    if (selected >= 0) {
        // The row is marked again with the list's signals blocked, so Line_Selected does not run
        // and the controls disabled and hidden above stay so for now.
        const QSignalBlocker block(CheckListBox_Sound);
        CheckListBox_Sound->setCurrentRow(selected);
    }
}

// Puts the no-sound text at index 0, where Line_Selected expects it, then the folder's wave files,
// then stored files whose names are not listed yet.
void TForm_Sound::Fill_Combo()
{
    Filling = true;
    ComboBox_Sound->clear();
    ComboBox_Sound->addItem(No_Sound_Text());
    if (Core) {
        const QStringList waves
            = QDir(Core->Sound_Folder())
                  .entryList({ QStringLiteral("*.wav") }, QDir::Files, QDir::Name | QDir::IgnoreCase);
        // Lower-case names already listed. With "Horn.wav" in the folder, a stored path ending in
        // "HORN.WAV" adds no second entry, and a file shared by two events is added once.
        QStringList names;
        for (const QString& wave : waves) {
            ComboBox_Sound->addItem(wave);
            names << wave.toLower();
        }
        for (const QString& path : Core->Sound_Files)
            if (!path.isEmpty() && !names.contains(Path_File_Name(path).toLower())) {
                ComboBox_Sound->addItem(path);
                names << Path_File_Name(path).toLower();
            }
    }
    ComboBox_Sound->setCurrentIndex(0);
    Filling = false;
}

void TForm_Sound::Refresh_Ticks()
{
    if (!Core)
        return;
    Filling = true;
    for (int i = 0; i < CheckListBox_Sound->count() && i < Sound_Event_Count; ++i)
        CheckListBox_Sound->item(i)->setCheckState(
            Core->Sound_Files[size_t(i)].isEmpty() ? Qt::Unchecked : Qt::Checked);
    Filling = false;
}

void TForm_Sound::Line_Selected()
{
    const int event = Selected_Event();
    if (!Core || event < 0)
        return;
    Button_Browse->setEnabled(true);
    // The event number indexes the core's arrays directly; Selected_Event has already limited it
    // to the valid range.
    const QString& path = Core->Sound_Files[size_t(event)];
    Filling = true;
    if (path.isEmpty()) {
        ComboBox_Sound->setCurrentIndex(0);
        Shown_File_Text = No_Sound_Text();
        Button_Play->setEnabled(false);
        Button_Stop->setEnabled(false);
    } else {
        const QFileInfo info(path);
        // Both folders are made absolute and cleaned before they are compared, so different
        // spellings of one folder match. A file in the Sound folder shows as "horn.wav", one
        // elsewhere with its stored path.
        const bool in_folder = QDir::cleanPath(info.absolutePath())
            == QDir::cleanPath(QFileInfo(Core->Sound_Folder()).absoluteFilePath());
        Shown_File_Text = in_folder ? info.fileName() : path;
        // The entry of the stored file is made current, so that the box has nothing to pick when it loses focus.
        const int entry = ComboBox_Sound->findText(Shown_File_Text);
        if (entry >= 0)
            ComboBox_Sound->setCurrentIndex(entry);
        // Set even when no entry matched, so a stored file that is not in the list is still shown.
        ComboBox_Sound->setEditText(Shown_File_Text);
        Button_Play->setEnabled(true);
        Button_Stop->setEnabled(true);
    }
    // Marks the text as not typed, so leaving the box does not pass it to Combo_Chosen.
    ComboBox_Sound->lineEdit()->setModified(false);
    Filling = false;

    const Sound_Param_Editor editor = Sound_Param_Editor_Of(event, Core->Configuration());
    for (QWidget* w : { static_cast<QWidget*>(Label_AddParam), static_cast<QWidget*>(Edit_AddParam),
             static_cast<QWidget*>(UpDown_AddParam) })
        w->setVisible(editor.Has);
    if (!editor.Has)
        return;
    Label_AddParam->setText(Text(editor.Remark_Key) + QStringLiteral(" (") + Text(editor.Unit_Key) + QLatin1Char(')'));
    // setRange can clamp the previous event's value and emit valueChanged: going from 50 to a
    // maximum of 20 would, unguarded, store 20 for the new event. The range goes before the value,
    // which would otherwise be clamped to the old limits.
    Filling = true;
    UpDown_AddParam->setRange(editor.Minimum, editor.Maximum);
    UpDown_AddParam->setSingleStep(editor.Step);
    UpDown_AddParam->setValue(Core->Sound_Params[size_t(event)]);
    Filling = false;
    // Needed here because Param_Changed, which normally refreshes the field, returned early under
    // the guard.
    Show_Param_Value();
}

void TForm_Sound::Param_Changed(int value)
{
    const int event = Selected_Event();
    if (Filling || !Core || event < 0)
        return;
    Core->Sound_Params[size_t(event)] = value;
    // The rich and lean times are one setting.
    if (event == 14)
        Core->Sound_Params[15] = value;
    if (event == 15)
        Core->Sound_Params[14] = value;
    Show_Param_Value();
}

// Scales the stored whole number for display: 25 with a divisor of 10 and one decimal gives "2.5",
// with a divisor of 1 "25". The cast to double keeps the fraction.
QString TForm_Sound::Param_Text(int value) const
{
    const int event = Selected_Event();
    if (!Core || event < 0)
        return QString::number(value);
    const Sound_Param_Editor editor = Sound_Param_Editor_Of(event, Core->Configuration());
    return editor.Divisor == 1 ? QString::number(value)
                               : QString::number(double(value) / editor.Divisor, 'f', editor.Decimals);
}

void TForm_Sound::Show_Param_Value()
{
    const int event = Selected_Event();
    if (!Core || event < 0)
        return;
    Edit_AddParam->setText(Param_Text(Core->Sound_Params[size_t(event)]));
}

QString TForm_Sound::Resolve_Combo_File(const QString& text) const
{
    if (!Core || text.trimmed().isEmpty())
        return {};
    const QString name = text.trimmed();
    const bool bare = !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
    QString path;
    if (bare) {
        // The name is tested before the folder is searched; one that fails resolves to nothing.
        if (!Is_Plain_File_Name(name))
            return {};
        path = Find_File_No_Case(Core->Sound_Folder(), name).value_or(QString());
    } else {
        path = Path_With_Slashes(name);
    }
    // Both branches have to end at an existing file. A missing one or a folder gives an empty
    // string, which Combo_Chosen stores as no sound.
    return !path.isEmpty() && QFileInfo(path).isFile() ? path : QString();
}

void TForm_Sound::Combo_Chosen(const QString& text)
{
    if (Filling || !Core)
        return;
    const int event = Selected_Event();
    // The stored file picked again, or the box left as it was shown, keeps it: a path of the old program or a
    // file that has gone is still played by name and stays in the settings.
    if (event >= 0 && text.trimmed() == Shown_File_Text)
        return;
    const QString resolved = text == No_Sound_Text() ? QString() : Resolve_Combo_File(text);
    // The text is dealt with now, so the editingFinished that follows on leaving the box does not
    // handle it again.
    ComboBox_Sound->lineEdit()->setModified(false);
    if (event >= 0) {
        Shown_File_Text = resolved.isEmpty() ? No_Sound_Text() : text.trimmed();
        Core->Sound_Files[size_t(event)] = resolved;
        if (resolved.isEmpty())
            Core->Clear_Latch(event);
        Refresh_Ticks();
    }
    // Follows the chosen text even when no event is selected and nothing was stored.
    Button_Play->setEnabled(!resolved.isEmpty());
    Button_Stop->setEnabled(!resolved.isEmpty());
}

void TForm_Sound::Show_Queue()
{
    Label_Evets_msg->setText(Core ? Core->Queue_Text() : QString());
}

bool TForm_Sound::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Label_Sound_ON && event->type() == QEvent::MouseButtonPress) {
        // click() emits clicked as a mouse press on the box would, so the new state reaches the
        // core.
        CheckBox_Sound->click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
