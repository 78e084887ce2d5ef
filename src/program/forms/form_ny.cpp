/*
 * Paints a new-year picture in code and shows it in a frameless dialog that opens and closes when
 * its NY_Greeting object says so. Build_Greeting ties the parts together: the timer's tick goes to
 * Greeting, which calls back through its window links to Show_Greeting or close. Greeting works on
 * a timer the form owns, so whenever the two are replaced the greeting has to go first. The
 * picture is painted once and then kept in Image1.
 */
#include "program/forms/form_ny.h"
#include <QFrame>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace
{
constexpr int Greeting_Width = 300;
constexpr int Greeting_Height = 390;

// Timer_NY: a single-shot QTimer whose tick goes to the greeting.
class NY_Timer : public Event_Timer
{
public:
    explicit NY_Timer(std::function<void()> tick)
    {
        Timer.setSingleShot(true);
        // The connection has no receiver object, so it lasts as long as Timer, which belongs to
        // this object.
        QObject::connect(&Timer, &QTimer::timeout, std::move(tick));
    }
    void Start(int interval_ms) override { Timer.start(interval_ms); }
    void Stop() override { Timer.stop(); }
    bool Is_Active() const override { return Timer.isActive(); }

private:
    QTimer Timer;
};

// Ten points 36 degrees apart take the outer and inner radius in turn. Point 0 lies at -90
// degrees, straight up because y grows downwards, and point 5 is an inner one straight below the
// centre. Pen and brush are the caller's.
void Draw_Star(QPainter& painter, QPointF centre, double outer, double inner)
{
    QPainterPath star;
    for (int i = 0; i < 10; ++i) {
        const double radius = i % 2 ? inner : outer;
        const double angle = -M_PI / 2 + i * M_PI / 5;
        const QPointF point(centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle));
        if (i == 0)
            star.moveTo(point);
        else
            star.lineTo(point);
    }
    star.closeSubpath();
    painter.drawPath(star);
}
} // namespace

// Positions are fractions of the size, so the picture scales, apart from the snowflakes' radius.
// Later shapes cover earlier ones, which fixes the order: sky, snow, ground, tree, text.
QPixmap NY_Greeting_Picture(const QSize& size)
{
    QPixmap picture(size);
    const double w = size.width();
    const double h = size.height();
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);

    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(10, 24, 64));
    sky.setColorAt(1, QColor(44, 82, 140));
    painter.fillRect(QRectF(0, 0, w, h), sky);

    // Falling snow, the same every time.
    QRandomGenerator flakes(2026);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 210));
    for (int i = 0; i < 90; ++i) {
        // Radii run from 1 to 3 pixels, and at a height of 390 the centres stay in rows 0 to 303.
        const double r = 1 + flakes.bounded(3);
        painter.drawEllipse(QPointF(flakes.bounded(int(w)), flakes.bounded(int(h * 0.78))), r, r);
    }

    // Snow on the ground.
    painter.setBrush(QColor(236, 242, 250));
    QPainterPath ground;
    ground.moveTo(0, h * 0.80);
    ground.cubicTo(w * 0.3, h * 0.76, w * 0.6, h * 0.84, w, h * 0.79);
    ground.lineTo(w, h);
    ground.lineTo(0, h);
    ground.closeSubpath();
    painter.drawPath(ground);

    // The tree: three tiers, a trunk, baubles and a star.
    const double cx = w / 2;
    painter.setBrush(QColor(92, 58, 30));
    painter.drawRect(QRectF(cx - w * 0.04, h * 0.70, w * 0.08, h * 0.09));
    painter.setBrush(QColor(24, 120, 62));
    // Each tier is 0.22 of the height tall but starts only 0.13 below the one before, so they
    // overlap. The last ends at 0.22 + 0.26 + 0.22 = 0.70, just where the trunk begins.
    for (int tier = 0; tier < 3; ++tier) {
        const double top = h * (0.22 + tier * 0.13);
        const double half = w * (0.16 + tier * 0.07);
        const double bottom = top + h * 0.22;
        painter.drawPolygon(QPolygonF({ QPointF(cx, top), QPointF(cx + half, bottom), QPointF(cx - half, bottom) }));
    }
    const QColor baubles[] = { QColor(220, 40, 40), QColor(250, 200, 40), QColor(70, 150, 240) };
    // Baubles alternate left and right and move outwards on the way down, as the tree widens: at a
    // width of 300 the first is 12 pixels from the middle and the last 51.6.
    for (int i = 0; i < 12; ++i) {
        const double y = h * (0.36 + 0.03 * i);
        const double spread = w * (0.04 + 0.012 * i);
        const double x = cx + (i % 2 ? spread : -spread);
        painter.setBrush(baubles[i % 3]);
        painter.drawEllipse(QPointF(x, y), w * 0.018, w * 0.018);
    }
    painter.setBrush(QColor(255, 215, 60));
    Draw_Star(painter, QPointF(cx, h * 0.205), w * 0.06, w * 0.025);

    // The wish.
    painter.setPen(QColor(255, 240, 200));
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(int(h * 0.07));
    painter.setFont(font);
    painter.drawText(QRectF(0, h * 0.03, w, h * 0.10), Qt::AlignCenter, QStringLiteral("Happy New Year!"));
    painter.setPen(QColor(20, 50, 100));
    font.setPixelSize(int(h * 0.045));
    font.setBold(false);
    painter.setFont(font);
    painter.drawText(QRectF(0, h * 0.84, w, h * 0.12), Qt::AlignCenter, QStringLiteral("Safe roads and good gas!"));
    return picture;
}

TForm_NY::TForm_NY(QWidget* parent, const NY_Greeting_Variant& variant)
    : QDialog(parent)
    , Variant(variant)
{
    setObjectName(QStringLiteral("Form_NY"));
    setWindowTitle(QStringLiteral("Happy New Year"));
    // A picture that closes itself: it never takes the keys from the window the fitter is typing into.
    Qt::WindowFlags flags = Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus;
    if (variant.On_Top)
        flags |= Qt::WindowStaysOnTopHint;
    setWindowFlags(flags);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(Greeting_Width, Greeting_Height);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* panel_layout = new QVBoxLayout(Panel1);
    panel_layout->setContentsMargins(0, 0, 0, 0);
    Image1 = new QLabel(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    panel_layout->addWidget(Image1);
    layout->addWidget(Panel1);

    // With no clock and no timer given the form makes its own timer, so Greeting exists from here
    // on and Start_NY_Greeting may use it untested.
    Build_Greeting({}, nullptr);
}

// Greeting is declared after Timer_NY and so is destroyed before the timer it was given.
TForm_NY::~TForm_NY() = default;

void TForm_NY::Use_Clock_And_Timer(std::function<QDate()> today, std::unique_ptr<Event_Timer> timer)
{
    Build_Greeting(std::move(today), std::move(timer));
}

void TForm_NY::Build_Greeting(std::function<QDate()> today, std::unique_ptr<Event_Timer> timer)
{
    Greeting.reset();
    // The lambda looks up Greeting when the timer fires, so it may be made before the greeting
    // exists. A timer passed in is not connected here; its maker has to deliver the ticks.
    if (!timer)
        timer = std::make_unique<NY_Timer>([this] { Greeting->Timer_NYTimer(); });
    Timer_NY = std::move(timer);
    Greeting = std::make_unique<NY_Greeting>(Variant, *Timer_NY, std::move(today),
        NY_Greeting::Window_Links { [this] { Show_Greeting(); }, [this] { close(); } });
}

void TForm_NY::Show_Greeting()
{
    // Anchor turns null when its window is destroyed; the greeting then shows without being moved.
    if (Anchor) {
        const QRect area = Anchor->frameGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    // The picture is drawn for the first greeting; most starts show none.
    if (Image1->pixmap().isNull())
        Image1->setPixmap(NY_Greeting_Picture(QSize(Greeting_Width, Greeting_Height)));
    show();
    raise();
}
