/*
 * Shows one value as large digits with its unit line underneath, in a small window that stays
 * above the others. The setters put text, colour and font into the labels, ICO_Layout sizes the
 * panels, and ICO_Fit_Fonts then picks font sizes for them. A resize does not lay out at once:
 * resizeEvent notes the size and starts Timer_ICO, whose tick calls the Relayout callback, as the
 * offset ICO_Layout needs is not kept here. The labels hold the data even while hidden, because
 * eventFilter can paint the panels from them.
 */
#include "calibration/forms/form_ico.h"
#include "calibration/indicator_kinds.h"
#include "platform/forms/named_controls.h"
#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

TForm_ICO::TForm_ICO(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_ICO"));
    setWindowTitle(QStringLiteral("Indicator"));
    // A floating window above the others, with the system menu and minimise only.
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // Closing an indicator, even as the last visible window, must not end the application.
    setAttribute(Qt::WA_QuitOnClose, false);
    setMinimumSize(ICO_Min_Width, ICO_Min_Height);
    resize(Design_Width, Design_Height);

    Panel_ICO = Named<QFrame>(this, QStringLiteral("Panel_ICO"));
    Panel_ICO->setFrameShape(QFrame::Panel);
    Panel_ICO->setFrameShadow(QFrame::Sunken);
    Panel_ICO_Dig = Named<QFrame>(Panel_ICO, QStringLiteral("Panel_ICO_Dig"));
    Label_ICO_Dig = Named<QLabel>(Panel_ICO_Dig, QStringLiteral("Label_ICO_Dig"));
    Label_ICO_Dig->setAlignment(Qt::AlignCenter);
    Label_ICO_OSC = Named<QLabel>(Panel_ICO_Dig, QStringLiteral("Label_ICO_OSC"), QStringLiteral("OSC"));
    {
        QFont font = Label_ICO_OSC->font();
        font.setPointSize(7);
        font.setBold(true);
        Label_ICO_OSC->setFont(font);
        QPalette palette = Label_ICO_OSC->palette();
        palette.setColor(QPalette::WindowText, Qt::red);
        Label_ICO_OSC->setPalette(palette);
    }
    Label_ICO_OSC->setVisible(false);
    Panel_ICO_Dim = Named<QFrame>(Panel_ICO, QStringLiteral("Panel_ICO_Dim"));
    Label_ICO_Dim = Named<QLabel>(Panel_ICO_Dim, QStringLiteral("Label_ICO_Dim"));
    Label_ICO_Dim->setAlignment(Qt::AlignCenter);
    Label_ICO_Num = Named<QLabel>(this, QStringLiteral("Label_ICO_Num"));
    Label_ICO_Num->setVisible(false);
    Label_ICO_Width = Named<QLabel>(this, QStringLiteral("Label_ICO_Width"));
    Label_ICO_Width->setVisible(false);
    // Reads and sets the fonts of both labels, so it has to come after they are created.
    Set_Font_Sizes(ICO_Digit_Font, ICO_Unit_Font);

    Timer_ICO.setObjectName(QStringLiteral("Timer_ICO"));
    // Each start() begins the 200 ms again, so dragging the border gives one re-layout after the
    // size has settled, not one per step.
    Timer_ICO.setInterval(200);
    Timer_ICO.setSingleShot(true);
    connect(&Timer_ICO, &QTimer::timeout, this, &TForm_ICO::Timer_ICOTimer);
    // The digits take the right presses whichever label lies over them.
    for (QWidget* w : std::initializer_list<QWidget*> { Panel_ICO_Dig, Label_ICO_Dig, Label_ICO_OSC, Panel_ICO_Dim })
        w->installEventFilter(this);
}

// The labels are only hidden: their text, font and colour stay current and are what eventFilter
// paints from.
void TForm_ICO::Set_Draw_On_Panels(bool on)
{
    On_Panels = on;
    Label_ICO_Dig->setVisible(!on);
    Label_ICO_Dim->setVisible(!on);
    Panel_ICO_Dig->update();
    Panel_ICO_Dim->update();
}

// The number lives in the label's "Tag" property, where Kind() reads it back; before the first
// call Kind() gives 0.
void TForm_ICO::Set_Kind(int n)
{
    Label_ICO_Num->setProperty("Tag", n);
    Label_ICO_Num->setText(QString::number(n));
}

void TForm_ICO::Set_Value(const QString& text, bool from_recording, const QString& recording)
{
    Label_ICO_Dig->setText(text);
    Label_ICO_OSC->setVisible(from_recording);
    // The palette is touched only when the source changes between live and recorded, not for each
    // new value.
    if (from_recording != Tinted) {
        Tinted = from_recording;
        QPalette palette = Panel_ICO_Dig->palette();
        palette.setColor(
            QPalette::Window, from_recording ? QColor(ICO_Recording_Tint) : QPalette().color(QPalette::Window));
        Panel_ICO_Dig->setPalette(palette);
        Panel_ICO_Dig->setAutoFillBackground(from_recording);
    }
    // A name passed along with a live value is dropped, so the title falls back to the plain
    // caption.
    const QString shown = from_recording ? recording : QString();
    if (shown != Recording) {
        Recording = shown;
        Show_Title();
    }
    // The digits' label is hidden in this mode, so its new text repaints nothing; the panel has to
    // be asked.
    if (On_Panels)
        Panel_ICO_Dig->update();
}

void TForm_ICO::Set_Caption(const QString& caption)
{
    Caption = caption;
    Show_Title();
    // Only the caption is measured, not the recording name Show_Title may append. The window grows
    // to the needed width but is not narrowed, and its height stays.
    const int need = Caption_Width(caption);
    setMinimumWidth(need);
    if (width() < need)
        resize(need, height());
}

// A caption 90 pixels wide in the bold font needs 90 + 104 = 194 pixels, unless ICO_Min_Width is
// larger.
int TForm_ICO::Caption_Width(const QString& caption) const
{
    // Window managers draw the title in a bold face of about the program's font; the larger of that and the
    // window's own font (which follows the configured size) is measured.
    QFont font = this->font().pointSizeF() > QApplication::font().pointSizeF() ? this->font() : QApplication::font();
    font.setBold(true);
    return std::max(ICO_Min_Width, QFontMetrics(font).horizontalAdvance(caption) + Title_Bar_Room);
}

void TForm_ICO::Show_Title()
{
    setWindowTitle(Recording.isEmpty() ? Caption : Caption + QStringLiteral(" - ") + Recording);
}

void TForm_ICO::Set_Unit_Line(const QString& text)
{
    Label_ICO_Dim->setText(text);
}

void TForm_ICO::Set_Colour(const QColor& colour)
{
    for (QLabel* label : { Label_ICO_Dig, Label_ICO_Dim }) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, colour);
        label->setPalette(palette);
    }
}

// The clamped sizes are stored as well as applied, because ICO_Fit_Fonts starts its next search
// from them.
void TForm_ICO::Set_Font_Sizes(int digit_size, int unit_size)
{
    Digit_Font_Size = std::clamp(digit_size, ICO_Min_Font, ICO_Max_Font);
    Unit_Font_Size = std::clamp(unit_size, ICO_Min_Font, ICO_Max_Font);
    QFont digits = Label_ICO_Dig->font();
    digits.setBold(true);
    digits.setPointSize(Digit_Font_Size);
    Label_ICO_Dig->setFont(digits);
    QFont unit = Label_ICO_Dim->font();
    unit.setPointSize(Unit_Font_Size);
    Label_ICO_Dim->setFont(unit);
}

// With a 160 x 120 window and offset 5 the outer panel is 150 x 110, the digits get 110 * 70 / 100
// = 77 rows and the unit line the other 33. A window smaller than twice the offset gives a panel
// of size 0, not a negative one.
void TForm_ICO::ICO_Layout(int offset)
{
    offset = std::clamp(offset, 0, 40);
    const QSize client = size();
    Panel_ICO->setGeometry(
        offset, offset, std::max(0, client.width() - 2 * offset), std::max(0, client.height() - 2 * offset));
    const int w = Panel_ICO->width();
    const int h = Panel_ICO->height();
    const int dig_height = h * 70 / 100;
    Panel_ICO_Dig->setGeometry(0, 0, w, dig_height);
    Panel_ICO_Dim->setGeometry(0, dig_height, w, h - dig_height);
    Label_ICO_Dig->setGeometry(Panel_ICO_Dig->rect());
    Label_ICO_Dim->setGeometry(Panel_ICO_Dim->rect());
    // The mark sits in the top right corner at its own text size and is raised, since the digits'
    // label covers the whole panel.
    const QSize mark = Label_ICO_OSC->sizeHint();
    Label_ICO_OSC->setGeometry(w - mark.width() - 2, 1, mark.width(), mark.height());
    Label_ICO_OSC->raise();
    ICO_Fit_Fonts();
}

void TForm_ICO::ICO_Fit_Fonts()
{
    const QString value = Label_ICO_Dig->text();
    // Without a value both fonts stay as they are.
    if (value.isEmpty())
        return;
    // The inner function keeps copies of font and text, because the references it is made from may
    // point to temporaries.
    auto measure_in = [](const QFont& base, const QString& text) {
        return [base, text](int size) {
            QFont font = base;
            font.setPointSize(size);
            const QFontMetrics metrics(font);
            return QSize(metrics.horizontalAdvance(text), metrics.height());
        };
    };
    const int digit_size
        = ICO_Fit_Font_Size(Digit_Font_Size, Panel_ICO_Dig->size(), 5, measure_in(Label_ICO_Dig->font(), value));
    int unit_size = Unit_Font_Size;
    if (!Label_ICO_Dim->text().isEmpty())
        unit_size = ICO_Fit_Font_Size(
            Unit_Font_Size, Panel_ICO_Dim->size(), 3, measure_in(Label_ICO_Dim->font(), Label_ICO_Dim->text()));
    Set_Font_Sizes(digit_size, unit_size);
    // Measured after Set_Font_Sizes, so the width belongs to the font now in use.
    Label_ICO_Width->setText(QString::number(QFontMetrics(Label_ICO_Dig->font()).horizontalAdvance(value)));
}

void TForm_ICO::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Without a Ready callback resizes are ignored here, whereas Timer_ICOTimer treats a missing
    // one as consent.
    if (!Ready || !Ready())
        return;
    const QSize now(std::max(width(), ICO_Min_Width), std::max(height(), ICO_Min_Height));
    // A size already recorded, for example through Accept_Size, starts no re-layout.
    if (now == Accepted)
        return;
    Accepted = now;
    Timer_ICO.start();
}

void TForm_ICO::Timer_ICOTimer()
{
    // Also drops a pending tick when the method is called directly. Ready is asked again because
    // its answer may have changed during the wait.
    Timer_ICO.stop();
    if (Ready && !Ready())
        return;
    if (Relayout)
        Relayout();
}

void TForm_ICO::closeEvent(QCloseEvent* event)
{
    // The base class runs first, as it may refuse the close; Closed is called only for an accepted
    // one.
    QDialog::closeEvent(event);
    if (event->isAccepted() && Closed)
        Closed();
}

void TForm_ICO::keyPressEvent(QKeyEvent* event)
{
    // The dialog's own Escape handling delivers no close event, so Closed would not be called.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TForm_ICO::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint && On_Panels && (watched == Panel_ICO_Dig || watched == Panel_ICO_Dim)) {
        // The panel draws what its label would show, in the label's font and colour.
        const QLabel* label = watched == Panel_ICO_Dig ? Label_ICO_Dig : Label_ICO_Dim;
        auto* panel = static_cast<QWidget*>(watched);
        // The tint is still seen, because Qt fills the background before the paint event arrives;
        // returning true skips only the frame's own drawing.
        QPainter painter(panel);
        painter.setFont(label->font());
        painter.setPen(label->palette().color(QPalette::WindowText));
        painter.drawText(panel->rect(), Qt::AlignCenter, label->text());
        return true;
    }
    // The unit panel is watched for painting only, so its mouse events pass on.
    if (watched == Panel_ICO_Dim)
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        if (Right_Press)
            Right_Press();
        // Consuming the press keeps it from travelling from the label to its panel, where this
        // filter would call Right_Press a second time.
        return true;
    }
    if (event->type() == QEvent::ContextMenu)
        return true;
    return QDialog::eventFilter(watched, event);
}
