/*
 * Shows the progress of a Port_Search, which drives the window through the Port_Search_View
 * methods. In return the window reports being shown and closed, so the search can follow its life.
 * Panel_Port with its progress bar and Panel_Port_Search with the wait sign take turns:
 * Show_Trying_Ports brings up the first and Show_Waiting_For_Ports the second. Texts pass through
 * an optional lookup that falls back to English.
 */
#include "link/forms/form_port.h"
#include "platform/forms/gauges.h"
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtMath>

namespace
{

constexpr int Wait_Spokes = 12;
constexpr int Wait_Size = 48;

// Draws twelve spokes 30 degrees apart, with the current one blue and the others grey. Spoke 0
// points right, and since y grows downwards the numbers run clockwise, so spoke 3 points down.
QPixmap Draw_Wait_Sign(int current)
{
    QPixmap pixmap(Wait_Size, Wait_Size);
    // A new pixmap has undefined contents, so it has to be cleared before the spokes are drawn.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(Wait_Size / 2.0, Wait_Size / 2.0);
    for (int i = 0; i < Wait_Spokes; ++i) {
        const double angle = 2 * M_PI * i / Wait_Spokes;
        const QPointF direction(std::cos(angle), std::sin(angle));
        painter.setPen(QPen(i == current ? QColor(0, 0, 255) : QColor(192, 192, 192), 4, Qt::SolidLine, Qt::RoundCap));
        // Spokes run from radius 8 to 20 (48 / 2 - 4). The round cap of the 4 wide pen adds 2,
        // which still fits inside the half width of 24.
        painter.drawLine(centre + direction * 8, centre + direction * (Wait_Size / 2.0 - 4));
    }
    return pixmap;
}

} // namespace

TForm_Port::TForm_Port(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_Port"));
    setWindowTitle(QStringLiteral("Search COM ports"));

    Label_Port_Quantity = new QLabel(QStringLiteral("Ports:"), this);
    Label_Port_Quantity->setObjectName(QStringLiteral("Label_Port_Quantity"));
    Panel_Port_Quantity = new QLabel(QStringLiteral("0"), this);
    Panel_Port_Quantity->setObjectName(QStringLiteral("Panel_Port_Quantity"));
    // A label takes no focus by default; this lets it receive the focus that Memo_Ports_NameClick
    // and Show_Trying_Ports move to it.
    Panel_Port_Quantity->setFocusPolicy(Qt::StrongFocus);
    Panel_Port_Quantity->setFrameShape(QFrame::Panel);
    Memo_Ports_Name = new QPlainTextEdit(this);
    Memo_Ports_Name->setObjectName(QStringLiteral("Memo_Ports_Name"));
    Memo_Ports_Name->setReadOnly(true);
    // Mouse events of a text edit arrive at its viewport, so a filter on the edit itself would not
    // see the clicks.
    Memo_Ports_Name->viewport()->installEventFilter(this);

    Panel_Port = new QFrame(this);
    Panel_Port->setObjectName(QStringLiteral("Panel_Port"));
    Label_Port_Name = new QLabel(QStringLiteral("Port:"), Panel_Port);
    Label_Port_Name->setObjectName(QStringLiteral("Label_Port_Name"));
    Label_Port_Number = new QLabel(Panel_Port);
    Label_Port_Number->setObjectName(QStringLiteral("Label_Port_Number"));
    Panel_Port_Name = new QLabel(Panel_Port);
    Panel_Port_Name->setObjectName(QStringLiteral("Panel_Port_Name"));
    Panel_Port_Name->setFrameShape(QFrame::Panel);
    ProgressBar_Port = new QProgressBar(Panel_Port);
    ProgressBar_Port->setObjectName(QStringLiteral("ProgressBar_Port"));
    ProgressBar_Port->setTextVisible(false);
    auto* port_row = new QHBoxLayout;
    port_row->addWidget(Label_Port_Name);
    port_row->addWidget(Label_Port_Number);
    port_row->addWidget(Panel_Port_Name, 1);
    auto* port_layout = new QVBoxLayout(Panel_Port);
    port_layout->addLayout(port_row);
    port_layout->addWidget(ProgressBar_Port);

    Panel_Port_Search = new QFrame(this);
    Panel_Port_Search->setObjectName(QStringLiteral("Panel_Port_Search"));
    Label_Port_Search = new QLabel(Panel_Port_Search);
    Label_Port_Search->setObjectName(QStringLiteral("Label_Port_Search"));
    Image_Port_Wait = new QLabel(Panel_Port_Search);
    Image_Port_Wait->setObjectName(QStringLiteral("Image_Port_Wait"));
    Image_Port_Wait->setFixedSize(Wait_Size, Wait_Size);
    auto* search_layout = new QHBoxLayout(Panel_Port_Search);
    search_layout->addWidget(Image_Port_Wait);
    search_layout->addWidget(Label_Port_Search, 1);
    Panel_Port_Search->hide();

    Label_Port_Pass = new QLabel(this);
    Label_Port_Pass->setObjectName(QStringLiteral("Label_Port_Pass"));
    Label_Port_Pass->setWordWrap(true);
    Label_Port_Pass->setStyleSheet(QStringLiteral("color: #c00000"));
    Label_Port_Pass->hide();
    // The search runs until a controller answers: Cancel (or closing the window) stops it.
    Button_Port_Cancel = new QPushButton(QStringLiteral("Cancel"), this);
    Button_Port_Cancel->setObjectName(QStringLiteral("Button_Port_Cancel"));
    // Buttons in a dialog are auto-default, so Enter could otherwise press Cancel and end the
    // search.
    Button_Port_Cancel->setAutoDefault(false);
    connect(Button_Port_Cancel, &QPushButton::clicked, this, &QDialog::close);

    auto* count_row = new QHBoxLayout;
    count_row->addWidget(Label_Port_Quantity);
    count_row->addWidget(Panel_Port_Quantity);
    count_row->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(count_row);
    layout->addWidget(Memo_Ports_Name, 1);
    layout->addWidget(Panel_Port);
    layout->addWidget(Panel_Port_Search);
    layout->addWidget(Label_Port_Pass);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button_Port_Cancel);
    layout->addLayout(buttons);
    // Never smaller than its contents, also when the search panel or the settings' fonts arrive later.
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    // Opens at 320 by 260, or larger in either direction where the contents need it.
    resize(QSize(320, 260).expandedTo(sizeHint()));
}

// Keeps a plain pointer without owning the search, which must therefore exist as long as the
// window can be shown or closed. Attach it before showing, or Search_Window_Shown is not called
// for that opening.
void TForm_Port::Set_Search(Port_Search* search)
{
    Search = search;
    if (Search)
        Search->Set_View(this);
}

QString TForm_Port::Text(const QString& key, const QString& english) const
{
    return Lookup ? Lookup(key, english) : english;
}

// Runs each time the window becomes active, so captions follow a changed language without being
// told. It also blanks the port name and number until the next Show_Current_Port.
void TForm_Port::FormActivate()
{
    setWindowTitle(Text(QStringLiteral("Button_Find_Ports"), QStringLiteral("Search COM ports")));
    Label_Port_Quantity->setText(Text(QStringLiteral("Label_Port_Quantity"), QStringLiteral("Ports:")));
    Label_Port_Name->setText(Text(QStringLiteral("Label_Port_Name"), QStringLiteral("Port:")));
    Panel_Port_Name->clear();
    Label_Port_Number->clear();
    Button_Port_Cancel->setText(Text(QStringLiteral("Error_Cancel"), QStringLiteral("Cancel")));
}

// Moves the focus off the read-only list once it has been clicked.
void TForm_Port::Memo_Ports_NameClick()
{
    Panel_Port_Quantity->setFocus();
}

void TForm_Port::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (Search)
        Search->Search_Window_Shown();
}

// Hides the message of the last pass so that it does not greet the user at the next opening. This
// runs for Cancel as well as for Close_Search_Window, so the search is also notified of a close it
// asked for.
void TForm_Port::closeEvent(QCloseEvent* event)
{
    Label_Port_Pass->hide();
    if (Search)
        Search->Search_Window_Closed();
    QDialog::closeEvent(event);
}

void TForm_Port::changeEvent(QEvent* event)
{
    // The event comes on gaining and on losing activation; only gaining counts here.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
    QDialog::changeEvent(event);
}

bool TForm_Port::eventFilter(QObject* watched, QEvent* event)
{
    // Acts on release, after the press has given the list its focus. The event is then passed to
    // the base class, so the list still handles the click.
    if (watched == Memo_Ports_Name->viewport() && event->type() == QEvent::MouseButtonRelease)
        Memo_Ports_NameClick();
    return QDialog::eventFilter(watched, event);
}

void TForm_Port::Show_Search_Window()
{
    if (!isVisible())
        show();
}

void TForm_Port::Close_Search_Window()
{
    if (isVisible())
        close();
}

// Puts one name on each line; an empty list gives an empty box and the count "0".
void TForm_Port::Show_Listed_Ports(const QStringList& names)
{
    Memo_Ports_Name->setPlainText(names.join(QLatin1Char('\n')));
    Panel_Port_Quantity->setText(QString::number(names.size()));
}

void TForm_Port::Show_Trying_Ports(int list_length)
{
    // With a maximum of 0 a progress bar turns into a busy indicator, so an empty list counts as
    // 1. This also keeps the upper bound for the clamp in Show_Current_Port above zero.
    ProgressBar_Port->setMaximum(std::max(1, list_length));
    ProgressBar_Port->setValue(0);
    Panel_Port->show();
    Panel_Port_Search->hide();
    if (isVisible())
        Panel_Port_Quantity->setFocus();
}

void TForm_Port::Show_Waiting_For_Ports()
{
    Panel_Port->hide();
    Panel_Port_Search->show();
    Label_Port_Search->setStyleSheet(QStringLiteral("color: blue"));
    Label_Port_Search->setText(Text(QStringLiteral("Search_Port"), QStringLiteral("Waiting for a serial port ...")));
    // Wait_Index is not reset, so the sign resumes at the spoke where it last stopped.
    Image_Port_Wait->setPixmap(Draw_Wait_Sign(Wait_Index));
}

// Changes only the text and colour; the waiting panel stays until Show_Trying_Ports swaps it for
// the progress panel.
void TForm_Port::Show_Ports_Found()
{
    Label_Port_Search->setStyleSheet(QStringLiteral("color: green"));
    Label_Port_Search->setText(Text(QStringLiteral("Finds_Port"), QStringLiteral("Serial ports found")));
}

void TForm_Port::Show_Current_Port(int number, const QString& name)
{
    Label_Port_Number->setText(number > 0 ? QString::number(number) : QString());
    Panel_Port_Name->setText(name);
    // Keeps the value within the bar: with a maximum of 3, number 5 shows as 3 and a negative
    // number as 0.
    Show_Gauge_Value(*ProgressBar_Port, std::clamp(number, 0, ProgressBar_Port->maximum()));
}

// Advances one spoke per call and wraps from 11 to 0; the caller sets the pace.
void TForm_Port::Show_Wait_Frame()
{
    Wait_Index = (Wait_Index + 1) % Wait_Spokes;
    Image_Port_Wait->setPixmap(Draw_Wait_Sign(Wait_Index));
}

void TForm_Port::Show_Pass_Ended(int ports)
{
    // The number replaces the place marker in the text, so a translation must keep that marker for
    // the count to appear.
    Label_Port_Pass->setText(
        Text(QLatin1String(Search_Pass_Ended_Key), QLatin1String(Search_Pass_Ended_English)).arg(ports));
    Label_Port_Pass->show();
}
