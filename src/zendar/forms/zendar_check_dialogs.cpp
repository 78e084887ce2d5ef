/*
 * Builds two small dialogs that stay on top, in which the fitter enters by hand what the check
 * could not find out, and reports the choices through callbacks. The caller sets the links first,
 * then calls Activate to fill in texts and values, then places and shows the window. The buttons,
 * Esc and the window's close all lead to Finish, which closes the dialog before it calls Continue
 * or Cancel. The RPM dialog also reports each change as it is made, and settled_ holds those
 * reports back while Activate fills the controls.
 */
#include "zendar/forms/zendar_check_dialogs.h"
#include "zendar/zendar_check_dialog_rules.h"
#include "zendar/zendar_check_script.h"
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{

// The parent owns the new widget, so the dialogs keep plain pointers and delete nothing. The
// object name lets the widget be found by findChild or a style sheet.
template <class T> T* Named(QWidget* parent, const char* name)
{
    auto* widget = new T(parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// A button that looks like a caption: it gives the text beside a radio button a click of its own.
QPushButton* Flat_Label(QWidget* parent, const char* name)
{
    auto* button = Named<QPushButton>(parent, name);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("text-align: left; padding: 0;"));
    // The design width: the caption of the language's font fits whole.
    button->setMinimumWidth(135);
    return button;
}

// The shortest decimal form, as the other values of the check.
QString Volts(int hundredths)
{
    // Expects a value that is not negative. 200 gives "2", 90 gives "0" and then the fraction 90,
    // shown as "0.9" where the locale uses a point.
    QString text = QString::number(hundredths / 100);
    const int fraction = hundredths % 100;
    if (fraction == 0)
        return text;
    text += QLocale().decimalPoint();
    // A trailing zero is dropped and a single digit is padded: 105 leaves 5, which becomes "05"
    // and gives 1.05. Without the padding it would read as 1.5.
    return fraction % 10 == 0 ? text + QString::number(fraction / 10)
                              : text + QString::number(fraction).rightJustified(2, QLatin1Char('0'));
}

// Limits of the threshold sensitivity in hundredths of a volt, so 0.05 V to 20 V.
constexpr int Sensitiv_Min = 5;
constexpr int Sensitiv_Max = 2000;

} // namespace

void Place_Under_Message_Area(QWidget& dialog, const QWidget& start_panel, const QWidget& message_panel)
{
    // The size must be final before centring, so texts and font have to be set before this call.
    dialog.adjustSize();
    const QPoint bottom = start_panel.mapToGlobal(QPoint(0, start_panel.height()));
    const QPoint message = message_panel.mapToGlobal(QPoint(0, 0));
    // Global coordinates, because the dialog is a window of its own. With the message area at x
    // 100 and 400 wide, a dialog 320 wide goes to 100 + 80 / 2 = 140.
    dialog.move(message.x() + (message_panel.width() - dialog.width()) / 2, bottom.y());
}

TForm_Injection_Set::TForm_Injection_Set(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("Form_Injection_Set"));
    auto* layout = new QVBoxLayout(this);
    auto* choice = new QHBoxLayout;
    // Both radio buttons have the dialog as their parent, which makes them exclude each other
    // without a button group.
    RadioButton_SequentInjection = Named<QRadioButton>(this, "RadioButton_SequentInjection");
    Label_SequentInjection = Flat_Label(this, "Label_SequentInjection");
    RadioButton_NoSequentInjection = Named<QRadioButton>(this, "RadioButton_NoSequentInjection");
    Label_NoSequentInjection = Flat_Label(this, "Label_NoSequentInjection");
    choice->addWidget(RadioButton_SequentInjection);
    choice->addWidget(Label_SequentInjection, 1);
    choice->addWidget(RadioButton_NoSequentInjection);
    choice->addWidget(Label_NoSequentInjection, 1);
    layout->addLayout(choice);
    Label_Msg = Named<QLabel>(this, "Label_Msg");
    Label_Msg->setWordWrap(true);
    Label_Msg->setAlignment(Qt::AlignCenter);
    Label_Msg->setMinimumSize(305, 64);
    layout->addWidget(Label_Msg, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    Button_Continue = Named<QPushButton>(this, "Button_Continue");
    Button_Cancel = Named<QPushButton>(this, "Button_Cancel");
    for (QPushButton* button : { Button_Continue, Button_Cancel }) {
        button->setMinimumSize(100, 30);
        button->setCursor(Qt::PointingHandCursor);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    // A click on the caption acts as a click on its radio button; the other one clears itself.
    connect(Label_SequentInjection, &QPushButton::clicked, this, [this] {
        if (!RadioButton_SequentInjection->isChecked())
            RadioButton_SequentInjection->setChecked(true);
    });
    connect(Label_NoSequentInjection, &QPushButton::clicked, this, [this] {
        if (!RadioButton_NoSequentInjection->isChecked())
            RadioButton_NoSequentInjection->setChecked(true);
    });
    connect(Button_Continue, &QPushButton::clicked, this, [this] { Finish(true); });
    connect(Button_Cancel, &QPushButton::clicked, this, [this] { Finish(false); });
}

// Call it after Set_Links: the captions come through the Text link, and without that link the bare
// keys are shown.
void TForm_Injection_Set::Activate(bool no_sequent)
{
    const auto text
        = [this](const char* key) { return links_.Text ? links_.Text(QLatin1String(key)) : QLatin1String(key); };
    setWindowTitle(text("Form_Injection_Set"));
    Label_SequentInjection->setText(text("SequentInjection"));
    Label_NoSequentInjection->setText(text("NoSequentInjection"));
    Button_Continue->setText(text("Continue"));
    Button_Cancel->setText(text("Cancel"));
    Label_Msg->setText(text("MSG_Injection_Set"));
    (no_sequent ? RadioButton_NoSequentInjection : RadioButton_SequentInjection)->setChecked(true);
}

void TForm_Injection_Set::reject()
{
    // Esc and the window's close button are Cancel: the check never stays paused behind a vanished dialog.
    Finish(false);
}

void TForm_Injection_Set::Finish(bool go_on)
{
    // Closing the dialog can lead back here through reject(); the guard keeps one press to one
    // callback.
    if (finishing_)
        return;
    finishing_ = true;
    QDialog::done(go_on ? Accepted : Rejected);
    // Cleared before the callbacks, since one of them may move the check on to the point where
    // this dialog opens again.
    finishing_ = false;
    if (go_on) {
        // The choice is still readable here, because closing only hides the dialog and its widgets
        // live on.
        if (links_.Continue)
            links_.Continue(RadioButton_SequentInjection->isChecked());
    } else if (links_.Cancel) {
        links_.Cancel();
    }
}

TForm_RPM_set::TForm_RPM_set(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("Form_RPM_set"));
    auto* layout = new QGridLayout(this);
    Label_RPM_Prescaler = Named<QLabel>(this, "Label_RPM_Prescaler");
    Label_RPM_Prescaler->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ComboBox_RPM_Source = Named<QComboBox>(this, "ComboBox_RPM_Source");
    ComboBox_RPM_Source->setEditable(true);
    ComboBox_RPM_Source->setCursor(Qt::PointingHandCursor);
    // Offers "1:1" to "1:6". The box can also be typed into, but Source_Edited accepts only ratios
    // from this list.
    for (int ratio = 1; ratio <= 6; ++ratio)
        ComboBox_RPM_Source->addItem(QStringLiteral("1:") + QString::number(ratio));
    Label_RPM_Sensitiv = Named<QLabel>(this, "Label_RPM_Sensitiv");
    Label_RPM_Sensitiv->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Edit_RPM_Sensitiv = Named<QLineEdit>(this, "Edit_RPM_Sensitiv");
    // The value moves by the arrows alone, which keep it inside the limits.
    Edit_RPM_Sensitiv->setReadOnly(true);
    Edit_RPM_Sensitiv->setCursor(Qt::ForbiddenCursor);
    Edit_RPM_Sensitiv->setMaximumWidth(60);
    UpDown_Up = Named<QToolButton>(this, "UpDown_RPM_Sensitiv_Up");
    UpDown_Up->setArrowType(Qt::UpArrow);
    UpDown_Down = Named<QToolButton>(this, "UpDown_RPM_Sensitiv_Down");
    UpDown_Down->setArrowType(Qt::DownArrow);
    auto* arrows = new QVBoxLayout;
    arrows->setSpacing(0);
    arrows->addWidget(UpDown_Up);
    arrows->addWidget(UpDown_Down);
    layout->addWidget(Label_RPM_Prescaler, 0, 0);
    layout->addWidget(ComboBox_RPM_Source, 0, 1);
    layout->addWidget(Label_RPM_Sensitiv, 1, 0);
    layout->addWidget(Edit_RPM_Sensitiv, 1, 1);
    layout->addLayout(arrows, 1, 2);
    Label_RPM_Msg = Named<QLabel>(this, "Label_RPM_Msg");
    Label_RPM_Msg->setWordWrap(true);
    Label_RPM_Msg->setAlignment(Qt::AlignCenter);
    Label_RPM_Msg->setMinimumSize(305, 64);
    layout->addWidget(Label_RPM_Msg, 2, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    Button_RPM_Continue = Named<QPushButton>(this, "Button_RPM_Continue");
    Button_RPM_Cancel = Named<QPushButton>(this, "Button_RPM_Cancel");
    for (QPushButton* button : { Button_RPM_Continue, Button_RPM_Cancel }) {
        button->setMinimumSize(100, 30);
        button->setCursor(Qt::PointingHandCursor);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons, 3, 0, 1, 3);
    // This signal comes from the user's choice and not from setCurrentText, so filling the box in
    // Activate does not trigger it.
    connect(ComboBox_RPM_Source, &QComboBox::activated, this, [this] { Source_Edited(); });
    // A typed ratio of the list comes as an activation too; only one outside the list needs the edit's end.
    Entry_Edited = connect(ComboBox_RPM_Source->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        if (ComboBox_RPM_Source->findText(ComboBox_RPM_Source->currentText()) < 0)
            Source_Edited();
    });
    connect(UpDown_Up, &QToolButton::clicked, this, [this] { Step_Sensitiv(true); });
    connect(UpDown_Down, &QToolButton::clicked, this, [this] { Step_Sensitiv(false); });
    connect(Button_RPM_Continue, &QPushButton::clicked, this, [this] { Finish(true); });
    connect(Button_RPM_Cancel, &QPushButton::clicked, this, [this] { Finish(false); });
}

void TForm_RPM_set::reject()
{
    // Esc and the window's close button are Cancel.
    Finish(false);
}

// Works as in the injection dialog, but Continue carries no value: ratio and sensitivity were
// already reported when they changed.
void TForm_RPM_set::Finish(bool go_on)
{
    if (finishing_)
        return;
    finishing_ = true;
    QDialog::done(go_on ? Accepted : Rejected);
    finishing_ = false;
    if (go_on) {
        if (links_.Continue)
            links_.Continue();
    } else if (links_.Cancel) {
        links_.Cancel();
    }
}

void TForm_RPM_set::Activate(const QString& source, int sensitiv, bool sensitiv_supported, bool with_threshold)
{
    // No change is reported until the controls show the values given here.
    settled_ = false;
    const auto text
        = [this](const char* key) { return links_.Text ? links_.Text(QLatin1String(key)) : QLatin1String(key); };
    setWindowTitle(text("Form_RPM_Set"));
    Label_RPM_Prescaler->setText(text("Scaler"));
    Label_RPM_Sensitiv->setText(text("Threshold_Sensitivity"));
    Button_RPM_Continue->setText(text("Continue"));
    Button_RPM_Cancel->setText(text("Cancel"));
    Label_RPM_Msg->setText(text(Get_Check_Message_Key(65).toLatin1().constData()));
    increment_ = RPM_Sensitiv_Increment(sensitiv, increment_);
    // The last accepted ratio, to which the box returns after an entry that is not in the list.
    source_ = source;
    ComboBox_RPM_Source->setCurrentText(source);
    // Without support position_ keeps its earlier value, which is 90 on the first opening.
    if (sensitiv_supported) {
        position_ = sensitiv;
        Show_Sensitiv();
    }
    // Visibility is a separate matter from support: the host hides these controls for a virtual
    // RPM signal even if the firmware can write the threshold.
    for (QWidget* control :
        std::initializer_list<QWidget*> { Label_RPM_Sensitiv, Edit_RPM_Sensitiv, UpDown_Up, UpDown_Down })
        control->setVisible(with_threshold);
    settled_ = true;
}

void TForm_RPM_set::Show_Sensitiv()
{
    Edit_RPM_Sensitiv->setText(Volts(position_));
}

void TForm_RPM_set::Step_Sensitiv(bool up)
{
    // A step past a limit lands on it: from 7 with an increment of 5, down gives 2, which is
    // raised to 5.
    const int moved = std::clamp(position_ + (up ? increment_ : -increment_), Sensitiv_Min, Sensitiv_Max);
    // At a limit nothing moves, so nothing is reported either.
    if (moved == position_)
        return;
    position_ = moved;
    // The next increment depends on the position just reached and on the direction, so it is
    // worked out after the move.
    increment_ = RPM_Sensitiv_Increment_After(position_, up, increment_);
    Show_Sensitiv();
    if (settled_ && links_.Sensitiv_Changed)
        links_.Sensitiv_Changed(position_);
}

void TForm_RPM_set::Source_Edited()
{
    const QString typed = ComboBox_RPM_Source->currentText();
    // A typed "1:9" is not in the list, so the box goes back to the last accepted ratio and
    // source_ stays as it was.
    if (ComboBox_RPM_Source->findText(typed) >= 0)
        source_ = typed;
    else
        ComboBox_RPM_Source->setCurrentText(source_);
    // After a refused entry this passes the earlier ratio once more.
    if (settled_ && links_.Source_Changed)
        links_.Source_Changed(source_);
}
