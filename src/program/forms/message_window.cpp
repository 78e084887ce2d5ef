/*
 * Shows one short program message at a time in a small window that stays on top, with buttons or a
 * countdown chosen by the message's type number. A caller hands over a message, a 100 ms
 * single-shot timer puts it on screen, and the layout step measures the text, sizes the window and
 * creates the buttons and labels afresh. Closing frees those controls and may bring up a message
 * that was held back. Two serial numbers, one for the last message accepted and one for the last
 * laid out, tell whether something is still waiting. While a modal question box is open the window
 * hides and comes back afterwards. A separate helper asks a plain Yes/No question.
 */
#include "program/forms/message_window.h"
#include "program/language.h"
#include "program/ui_settings_access.h"
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QtMath>
#include <algorithm>

namespace
{

constexpr int Window_Width = 405;
constexpr int Window_Height = 205;
constexpr int Picture_Size = 57;
// Room between the text and the window's edges.
constexpr int Text_Margin = 6;
constexpr Color_Value Countdown_Color = 0xFFF75B;
constexpr Color_Value Red = 0x0000FF;

// The lowest byte is red, then green, then blue: 0xFFF75B becomes red 91, green 247, blue 255, and
// 0x0000FF is pure red.
QColor To_QColor(Color_Value color)
{
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

void Set_Text_Color(QLabel* label, Color_Value color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, To_QColor(color));
    label->setPalette(palette);
}

} // namespace

TForm_MSG::TForm_MSG(Program_Variant variant, Language_Layer& language, Ui_Settings_Access& settings,
    MSG_Window_Links links, QWidget* parent)
    : QDialog(parent,
        Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowCloseButtonHint)
    , Program(variant)
    , Language(language)
    , Settings(settings)
    , Links(std::move(links))
{
    setObjectName(QStringLiteral("Form_MSG"));
    // Not modal, so the program's other windows keep taking input while a message is up.
    setModal(false);
    setFixedSize(Window_Width, Window_Height);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(13);
    font.setBold(true);
    setFont(font);

    Panel_MSG = new QWidget(this);
    Panel_MSG->setObjectName(QStringLiteral("Panel_MSG"));
    Panel_MSG->setGeometry(0, 0, Window_Width, Window_Height);
    Panel_MSG_Txt = new QWidget(Panel_MSG);
    Panel_MSG_Txt->setObjectName(QStringLiteral("Panel_MSG_Txt"));
    Panel_MSG_Txt->setGeometry(0, 0, Window_Width, Window_Height - 40);
    Panel_MSG_Btn = new QWidget(Panel_MSG);
    Panel_MSG_Btn->setObjectName(QStringLiteral("Panel_MSG_Btn"));
    Panel_MSG_Btn->setGeometry(0, Window_Height - 40, Window_Width, 40);
    Image_MSG = new QLabel(Panel_MSG_Btn);
    Image_MSG->setObjectName(QStringLiteral("Image_MSG"));
    Image_MSG->setAttribute(Qt::WA_TranslucentBackground);
    Image_MSG->hide();

    Timer_MSG.setObjectName(QStringLiteral("Timer_MSG"));
    Timer_MSG.setInterval(100);
    Timer_MSG_run.setObjectName(QStringLiteral("Timer_MSG_run"));
    Timer_MSG_run.setInterval(100);
    // Single shot: a round that has to wait, as when a question is open, must start the timer
    // again itself.
    Timer_MSG_run.setSingleShot(true);
    connect(&Timer_MSG, &QTimer::timeout, this, &TForm_MSG::Timer_MSGTimer);
    connect(&Timer_MSG_run, &QTimer::timeout, this, &TForm_MSG::Timer_MSG_runTimer);
}

// The number differs because type 10 is a Yes/No question on Zendar. Holding back later messages
// and asking for the program's exit both depend on this value.
uint8_t TForm_MSG::Version_Error_Type() const
{
    return Program == Program_Variant::Zendar ? 15 : 10;
}

// Slots count from 1 to 3; any other number gives null, as does a slot without a button in the
// present layout.
QPushButton* TForm_MSG::Button(int slot) const
{
    return slot >= 1 && slot <= 3 ? Buttons[slot - 1].data() : nullptr;
}

// Only records the message and starts the short timer, so the caller returns before anything is
// drawn. Messages arriving within the same 100 ms replace one another and the last is shown,
// unless a version error is pending.
void TForm_MSG::Show_MSG_Window(uint8_t type, const QString& text, Color_Value color, int font_size)
{
    if (Program != Program_Variant::Zendar)
        font_size = 16;
    // A repeat of the pending message is dropped, even if its colour or font size differs. Once
    // the window has closed Pending is empty again, so the same text can be shown anew.
    if (Program == Program_Variant::Zendar && Pending.Type != 0 && Pending.Type == type && Pending.Text == text)
        return;
    const Message message { type, text, color, font_size };
    // The version error leaves the program to close once it is read: a later
    // message waits behind it instead of taking its place unseen.
    if (Pending.Type == Version_Error_Type() && type != Pending.Type) {
        // There is one waiting place: a third message overwrites the second. FormClose moves it to
        // Pending when the version error is closed.
        Follow_Up_Type = type;
        Follow_Up = message;
        return;
    }
    Pending = message;
    // A serial ahead of Laid_Out_Serial marks a message that has not reached the screen yet;
    // FormClose relies on this to keep it.
    ++Message_Serial;
    // A running timer is left alone, so a steady stream of messages cannot keep putting off the
    // display.
    if (!Timer_MSG_run.isActive())
        Timer_MSG_run.start();
}

// Closes on the next timer tick, 200 ms later, instead of at once. Button_Click needs the delay:
// closing deletes the buttons, and the one clicked is still sending its signal.
void TForm_MSG::Close_MSG_Window()
{
    Ticks = 0;
    // The interval stays at 200 ms for later messages too, which is why the countdown reads the
    // timer's interval instead of assuming 100 ms.
    Timer_MSG.setInterval(200);
    Timer_MSG.start();
}

void TForm_MSG::Timer_MSG_runTimer()
{
    Timer_MSG_run.stop();
    // A question the fitter is answering keeps the keyboard: a message shown now would cover it while the keys
    // still went to it. The message follows as soon as the question is answered.
    if (qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        Timer_MSG_run.start();
        return;
    }
    // A window hidden by a road that did not end its message takes the new one as a closed window would.
    if (Shown && !isVisible()) {
        // Step_Behind_Question arrives here with Shown still true. The old controls must go first,
        // because the layout skips button slots that are still filled.
        Free_Run_Time_Controls();
        Shown = false;
    }
    if (!Shown) {
        // The show event leads to FormShow, which reads the captions and lays the message out, so
        // nothing more is done here.
        show();
        return;
    }
    // A new message replaces the one on screen without closing the window.
    Timer_MSG.stop();
    // This path does not pass through FormShow, so the captions read when the window opened are
    // used again.
    Free_Run_Time_Controls();
    Lay_Out_By_Type();
    // Zendar asks for the exit here and again in FormClose, so the link can be called twice for
    // one version error.
    if (Program == Program_Variant::Zendar && Pending.Type == Version_Error_Type() && Links.Set_Exit_On_Next_Reply)
        Links.Set_Exit_On_Next_Reply();
}

void TForm_MSG::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!Shown)
        FormShow();
    // Only while a message is on screen does a question opening elsewhere concern it.
    qApp->installEventFilter(this);
}

void TForm_MSG::hideEvent(QHideEvent* event)
{
    qApp->removeEventFilter(this);
    QDialog::hideEvent(event);
}

bool TForm_MSG::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched != this) {
        auto* question = qobject_cast<QMessageBox*>(watched);
        // Queued, because the box is still in the middle of its own show event; hiding this window
        // waits until control is back in the event loop.
        if (question && question->isModal() && isVisible() && !isAncestorOf(question))
            QMetaObject::invokeMethod(this, &TForm_MSG::Step_Behind_Question, Qt::QueuedConnection);
    }
    return QDialog::eventFilter(watched, event);
}

void TForm_MSG::Step_Behind_Question()
{
    // Checked again because the box may have been answered, or this window closed, before the
    // queued call ran.
    if (!isVisible() || !qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
        return;
    // Hidden with its message kept: the delayed show lays it out again once no question is open.
    Timer_MSG.stop();
    // Hiding sends no close event, so FormClose does not run and Pending and Shown survive. A
    // countdown message later starts again from its full time.
    hide();
    Timer_MSG_run.start();
}

void TForm_MSG::closeEvent(QCloseEvent* event)
{
    // QDialog's own close handling goes on to done(), and Escape reaches done() directly.
    // FormClose clears Shown first, so the clean-up runs once whichever way the window closes.
    if (Shown)
        FormClose();
    QDialog::closeEvent(event);
}

void TForm_MSG::done(int result)
{
    if (Shown)
        FormClose();
    QDialog::done(result);
}

void TForm_MSG::FormShow()
{
    Shown = true;
    const bool english = Settings.Language() == QStringLiteral("English");
    // Loading and releasing are paired by the same flag. The captions are copied into members in
    // between, so countdown ticks and button creation need no language file.
    if (!english)
        Language.Load_Language_File();
    setWindowTitle(Language.Get_Lang_Text(QStringLiteral("Error_Message")));
    Countdown_Prefix = Language.Get_Lang_Text(QStringLiteral("URL_Msg_Loader_Close"));
    Unit_Word = Language.Get_Lang_Text(QStringLiteral("Dim_Sec_Long"));
    Yes_Text = Language.Get_Lang_Text(QStringLiteral("Error_Yes"));
    No_Text = Language.Get_Lang_Text(QStringLiteral("Error_No"));
    if (!english)
        Language.Release_Language();
    Lay_Out_By_Type();
}

// Picks buttons, countdown and button width from the type. Types 6 and 11 close by themselves
// after about 3 s; the others that are laid out wait for a button or, without buttons, for the
// window to be closed or replaced.
void TForm_MSG::Lay_Out_By_Type()
{
    // From here on the pending message counts as shown, so closing the window may discard it.
    Laid_Out_Serial = Message_Serial;
    const uint8_t type = Pending.Type;
    const bool zendar = Program == Program_Variant::Zendar;
    switch (type) {
    case 2:
    case 3:
    case 4:
    case 7:
        Layout_MSG_Buttons(Button_OK, No_Button, No_Button, 0, 30);
        return;
    case 6:
    case 11:
        Layout_MSG_Buttons(Button_OK, No_Button, No_Button, 3000, 30);
        return;
    case 9:
        Layout_MSG_Buttons(Button_Yes, Button_No, No_Button, 0, 40);
        return;
    case 10:
        if (zendar)
            Layout_MSG_Buttons(Button_Yes, Button_No, No_Button, 0, 30);
        else
            Layout_MSG_Buttons(Button_OK, No_Button, No_Button, 0, 30);
        return;
    case 13:
    case 14:
        if (zendar) {
            Layout_MSG_Buttons(No_Button, No_Button, No_Button, 0, 30);
            return;
        }
        break;
    case 15:
        if (zendar) {
            Layout_MSG_Buttons(Button_OK, No_Button, No_Button, 0, 30);
            return;
        }
        break;
    default:
        break;
    }
    // No message, or a type this window does not know: it closes again at once.
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

// Builds the controls for one message. Buttons are placed by slot number but centred by their
// count, so the kinds must be filled from the first slot without gaps. The controls of the
// previous message must already be freed.
void TForm_MSG::Layout_MSG_Buttons(uint8_t kind_1, uint8_t kind_2, uint8_t kind_3, int countdown_ms, int width_percent)
{
    const std::array<uint8_t, 3> kinds { kind_1, kind_2, kind_3 };
    const int n = int(std::count_if(kinds.begin(), kinds.end(), [](uint8_t kind) { return kind != 0; }));
    const QString shown = Pending.Type != 0 ? Shown_Text() : QString();
    // The strip below the text needs 61 pixels with the countdown picture, 40 with buttons alone
    // and none without buttons.
    Fit_Window_To(shown, n == 0 ? 0 : countdown_ms > 0 ? 61 : 40);
    const int panel_height = Panel_MSG->height();
    const int W = Panel_MSG_Txt->width();
    Panel_MSG_Btn->setVisible(true);
    int button_width = 0;
    int left = 0;
    if (n > 0 && countdown_ms > 0) {
        Panel_MSG_Btn->setGeometry(Panel_MSG_Txt->x(), Panel_MSG_Btn->y(), W, 61);
        Panel_MSG_Txt->resize(W, panel_height - 61);
        Image_MSG->setGeometry(2, 2, Picture_Size, Picture_Size);
        Image_MSG->show();
        Label_Countdown = new QLabel(Panel_MSG_Btn);
        Label_Countdown->setObjectName(QStringLiteral("Label_MSG_Countdown"));
        const int label_left = Image_MSG->width() + 2;
        Label_Countdown->setGeometry(label_left, 40, W - label_left, 16);
        Label_Countdown->setAlignment(Qt::AlignCenter);
        Label_Countdown->setWordWrap(false);
        Label_Countdown->setAttribute(Qt::WA_TranslucentBackground);
        Label_Countdown->setText(Countdown_Prefix);
        Label_Countdown->show();
        // With W = 405 and one button at 30 percent, the width is 30 * (405 - 10 - 57) / 100 = 101
        // and the left edge 57 + (405 - 101 - 57) / 2 = 180, centred in the room right of the
        // picture.
        button_width = width_percent * (W - 5 * (n + 1) - Image_MSG->width()) / 100;
        const int group = n * button_width + 5 * (n - 1);
        left = Image_MSG->width() + (W - group - Image_MSG->width()) / 2;
    } else if (n > 0) {
        Image_MSG->hide();
        Panel_MSG_Btn->setGeometry(Panel_MSG_Txt->x(), Panel_MSG_Btn->y(), W, 40);
        Panel_MSG_Txt->resize(W, panel_height - 40);
        // Two buttons at 40 percent in 405 pixels: each is 40 * 390 / 100 = 156 wide, the group
        // 317, so they start at 44 and 205.
        button_width = width_percent * (W - 5 * (n + 1)) / 100;
        const int group = n * button_width + 5 * (n - 1);
        left = (W - group) / 2;
    } else {
        // Zendar's port messages: no buttons, the text takes the whole window.
        Image_MSG->hide();
        Panel_MSG_Btn->setVisible(false);
        Panel_MSG_Txt->resize(W, panel_height);
    }

    for (int slot = 1; slot <= 3; ++slot) {
        const uint8_t kind = kinds[slot - 1];
        if (kind == No_Button || Buttons[slot - 1])
            continue;
        auto* button = new QPushButton(Panel_MSG_Btn);
        button->setObjectName(QStringLiteral("Button_MSG_%1").arg(slot));
        button->setGeometry(left + (slot - 1) * (button_width + 5), 5, button_width, 30);
        button->setCursor(Qt::PointingHandCursor);
        button->setProperty("Tag", int(kind));
        button->setText(kind == Button_OK ? QStringLiteral("OK") : kind == Button_Yes ? Yes_Text : No_Text);
        connect(button, &QPushButton::clicked, this, [this, kind] { Button_Click(kind); });
        // A question's default is No: Enter, or a key typed on, changes nothing (a focused Yes does not take the
        // default over).
        button->setAutoDefault(false);
        if (kind == Button_No) {
            button->setDefault(true);
            button->setFocus();
        }
        button->show();
        Buttons[slot - 1] = button;
    }

    if (Pending.Type != 0) {
        Label_Text = new QLabel(Panel_MSG_Txt);
        Label_Text->setObjectName(QStringLiteral("Label_MSG_Text"));
        Label_Text->setGeometry(0, 0, Panel_MSG_Txt->width(), Panel_MSG_Txt->height());
        Label_Text->setAlignment(Qt::AlignCenter);
        Label_Text->setWordWrap(true);
        Label_Text->setMargin(Text_Margin);
        if (Program != Program_Variant::Zendar)
            Label_Text->setAttribute(Qt::WA_TranslucentBackground);
        Label_Text->setFont(Text_Font());
        Label_Text->setText(shown);
        Set_Text_Color(Label_Text, Pending.Color);
        Label_Text->show();
        if (Label_Countdown && (Program == Program_Variant::Zendar || !Settings.Skin_On()))
            Set_Text_Color(Label_Countdown, Countdown_Color);
    }

    if (countdown_ms > 0 && n > 0) {
        Remaining_ms = countdown_ms;
        // 3000 ms gives 30 ticks at 100 ms or 15 at 200 ms, so the time shown runs out after 3 s
        // either way. The window closes one tick later.
        Ticks = countdown_ms / Timer_MSG.interval();
        Timer_MSG.start();
        Image_MSG->show();
        Image_MSG->setEnabled(true);
        Draw_Spinner();
    } else {
        Image_MSG->hide();
    }
    // Fit_Window_To placed the strip for a height of 40. It moves to the text panel's lower edge,
    // which is at 144 for a countdown in a window 205 high.
    Panel_MSG_Btn->move(Panel_MSG_Btn->x(), Panel_MSG_Txt->y() + Panel_MSG_Txt->height());
}

// The same font is used for measuring and for the label; if they differed, the computed window
// size would not fit the text. A size of zero or less means 16 points.
QFont TForm_MSG::Text_Font() const
{
    QFont text_font = font();
    text_font.setPointSize(Pending.Font_Size > 0 ? Pending.Font_Size : 16);
    return text_font;
}

void TForm_MSG::Fit_Window_To(const QString& text, int buttons_height)
{
    // The window keeps its size for a short text; a longer one wraps onto more lines and the window grows to hold
    // them, and a word wider than the window (a path, say) widens it, up to nine tenths of the screen.
    const QRect area = screen() ? screen()->availableGeometry() : QRect(0, 0, 1366, 768);
    // The upper limit is never below the normal size, even on a tiny screen, because std::clamp
    // needs its low bound not to exceed the high one.
    const int max_width = std::max(Window_Width, area.width() * 9 / 10);
    const int max_height = std::max(Window_Height, area.height() * 9 / 10);
    const QFontMetrics metrics(Text_Font());
    int longest = 0;
    for (const QString& word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        longest = std::max(longest, metrics.horizontalAdvance(word));
    // A longest word of 500 pixels gives a window 524 wide, while one of 300 leaves it at 405.
    const int width = std::clamp(longest + 4 * Text_Margin, Window_Width, max_width);
    const QRect lines = metrics.boundingRect(
        QRect(0, 0, width - 4 * Text_Margin, max_height), Qt::AlignCenter | Qt::TextWordWrap, text);
    const int height = std::clamp(lines.height() + 4 * Text_Margin + buttons_height, Window_Height, max_height);
    setFixedSize(width, height);
    Panel_MSG->setGeometry(0, 0, width, height);
    Panel_MSG_Txt->setGeometry(0, 0, width, height - 40);
    Panel_MSG_Btn->setGeometry(0, height - 40, width, 40);
}

// Refreshes the label's text alone. The window is not measured again, so a longer text has to fit
// the size from the last layout.
void TForm_MSG::Build_MSG_Text()
{
    if (Label_Text)
        Label_Text->setText(Shown_Text());
}

// Turns the pending type into the words on screen. Pending.Text is used as plain text by types 3,
// 4, 9 and 11 and as a language key by type 7; types 2, 6, 13, 14 and 15 ignore it.
QString TForm_MSG::Shown_Text()
{
    const auto text = [this](const char* key) { return Language.Get_Lang_Text_Once(QString::fromLatin1(key)); };
    QString shown;
    switch (Pending.Type) {
    case 2:
        shown = text("MSG_OLD_Version") + QStringLiteral(" <<ViretoGAS>>");
        break;
    case 3:
        shown = Pending.Text + u' ' + text("Error_File_not_found") + u' ' + text("Error_Temperature");
        break;
    case 4:
    case 11:
        shown = Pending.Text;
        break;
    case 6:
        shown = text("Loader_Save_CFG") + QStringLiteral(" \"Temp.cfg\"");
        break;
    case 7:
        if (!Pending.Text.isEmpty())
            shown = Language.Get_Lang_Text_Once(Pending.Text);
        break;
    case 9:
        shown = text("New_HEX_Version") + u' ' + Pending.Text;
        break;
    case 10:
        // Zendar's question names what it replaces when its raiser says so: a key, or the raiser's own text.
        if (Program == Program_Variant::Zendar && !Pending.Text.isEmpty()) {
            shown = Language.Get_Lang_Text_Once(Pending.Text);
            // An empty lookup means the text was not a known key, so it is shown as it stands.
            if (shown.isEmpty())
                shown = Pending.Text;
        } else
            shown = text(Program == Program_Variant::Zendar ? "Error_Sure" : "Error_Version");
        break;
    case 13:
        shown = text("Error_ComPort_Block");
        break;
    case 14:
        shown = text("Error_ComPort_UnBlock");
        break;
    case 15:
        shown = text("Error_Version");
        break;
    default:
        break;
    }
    return shown;
}

void TForm_MSG::Timer_MSGTimer()
{
    // Serves two purposes: the end of a countdown, and the delayed close from Close_MSG_Window,
    // which sets Ticks to 0.
    if (Ticks <= 0) {
        Timer_MSG.stop();
        close();
        return;
    }
    // The time is reduced before it is shown: at 100 ms the first tick of a 3000 ms countdown
    // reads 2.9, and until then the label holds only the prefix.
    Remaining_ms -= Timer_MSG.interval();
    if (Label_Countdown)
        Label_Countdown->setText(
            Countdown_Prefix + u' ' + QString::number(Remaining_ms / 1000.0, 'f', 1) + u' ' + Unit_Word);
    --Ticks;
    Draw_Spinner();
}

// Draws one frame and moves the highlighted spoke on by one, so each call is one step of the
// animation. With 26 spokes a full turn takes 2.6 s at 100 ms.
void TForm_MSG::Draw_Spinner()
{
    const int width = Image_MSG->width();
    const int height = Image_MSG->height();
    if (width <= 0 || height <= 0)
        return;
    const bool skinned = Program != Program_Variant::Zendar && Settings.Skin_On();
    const QColor spoke = skinned ? QColor(Qt::black) : To_QColor(Countdown_Color);
    const QColor current = skinned ? QColor(Qt::white) : To_QColor(Red);
    QPixmap frame(width, height);
    frame.fill(Qt::transparent);
    QPainter painter(&frame);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(width / 2.0, height / 2.0);
    // In the 57 pixel picture the spokes run from about 11.9 to 26.5 pixels from the centre; the 2
    // pixels taken off keep the pen's width inside the edge.
    const double outer = std::min(width, height) / 2.0 - 2;
    const double inner = outer * 0.45;
    constexpr int Spokes = 26;
    for (int i = 0; i < Spokes; ++i) {
        const double angle = qDegreesToRadians(i * 360.0 / Spokes);
        // Screen y grows downwards, so the minus sign puts spoke 0 at the top and makes the
        // highlight run clockwise.
        const QPointF direction(std::sin(angle), -std::cos(angle));
        painter.setPen(QPen(i == Spinner_Position ? current : spoke, 2));
        painter.drawLine(centre + direction * inner, centre + direction * outer);
    }
    // The painter has to let go of the pixmap before it is handed to the label.
    painter.end();
    Image_MSG->setPixmap(frame);
    Spinner_Position = Spinner_Position >= Spokes - 1 ? 0 : Spinner_Position + 1;
}

// Acts on Yes for types 9 and 10 only; every other click just closes. The loader also needs a
// connected link, and a link function that was not set is skipped.
void TForm_MSG::Button_Click(uint8_t kind)
{
    Timer_MSG.stop();
    Image_MSG->setEnabled(false);
    const bool connected = Links.Link_Connected && Links.Link_Connected();
    if (Pending.Type == 9 && kind == Button_Yes && connected && Links.Open_Loader)
        Links.Open_Loader();
    if (Program == Program_Variant::Zendar && Pending.Type == 10 && kind == Button_Yes && Links.Start_Stop_Check_Script)
        Links.Start_Stop_Check_Script();
    Close_MSG_Window();
}

void TForm_MSG::FormClose()
{
    // Cleared first so that the other closing handler finds nothing left to do.
    Shown = false;
    Timer_MSG.stop();
    // A delayed show still waiting is cancelled here and started again at the end if a message
    // remains.
    Timer_MSG_run.stop();
    // A message handed over after the one on screen (while the window was
    // closing) is kept and shown, not wiped with the closed one.
    const bool newer_pending = Message_Serial != Laid_Out_Serial;
    if (!newer_pending) {
        if (Pending.Type == Version_Error_Type() && Links.Set_Exit_On_Next_Reply)
            Links.Set_Exit_On_Next_Reply();
        Pending = Message {};
        if (Follow_Up_Type != 0) {
            Pending = Follow_Up;
            Follow_Up = Message {};
            Follow_Up_Type = 0;
            // The held-back message was never laid out. Raising the serial, say from 5 to 6 with 5
            // laid out, makes the check at the end start the timer for it.
            ++Message_Serial;
        }
    }
    Free_Run_Time_Controls();
    if (Message_Serial != Laid_Out_Serial && Pending.Type != 0)
        Timer_MSG_run.start();
}

// Deletes what a layout created; the panels and the picture stay for the window's lifetime. The
// pointers are cleared so the next layout fills every slot again, and a second call does nothing.
void TForm_MSG::Free_Run_Time_Controls()
{
    for (auto& button : Buttons) {
        delete button.data();
        button = nullptr;
    }
    delete Label_Countdown.data();
    Label_Countdown = nullptr;
    delete Label_Text.data();
    Label_Text = nullptr;
}

// Blocks until answered. The box sits over the active window, or over the fallback when the
// program has none active, and borrows its title. Closing it with Escape counts as No, since No is
// the only rejecting button. While it is open, a message window steps aside.
bool Ask_Yes_No_Box(QWidget* fallback, const QString& question)
{
    QWidget* over = QApplication::activeWindow() ? QApplication::activeWindow() : fallback;
    QMessageBox box(QMessageBox::Question, over ? over->windowTitle() : QString(), question,
        QMessageBox::Yes | QMessageBox::No, over);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}
