// The floor of tools/screen_cost.py: a bare window that repaints a small rectangle a given number of times a
// second and does nothing else, so that its CPU time per pass is what Qt itself needs for one repaint. It counts
// its passes as the programs do (VIRETO_PAINT_COUNTER).
//
//     screen_floor [--rate <passes a second>] [--translucent] [--size 800x600]
#include "platform/forms/paint_pass_counter.h"
#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{

class Floor_Window : public QWidget
{
public:
    Floor_Window(double rate, bool translucent)
        : Period_ms(rate > 0 ? 1000.0 / rate : 0)
    {
        // Like the programs' vector windows: frameless, on top, with a translucent background.
        if (translucent) {
            setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
            setAttribute(Qt::WA_TranslucentBackground);
        }
        Clock.start();
        if (Period_ms > 0)
            Schedule();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(Spot, Odd ? Qt::darkBlue : Qt::darkRed);
    }

private:
    // The next pass at its place on the even grid of the period, so a late pass does not shift those after it.
    void Schedule()
    {
        ++Passes;
        const double due = Passes * Period_ms - static_cast<double>(Clock.elapsed());
        QTimer::singleShot(std::max(0, static_cast<int>(std::lround(due))), Qt::PreciseTimer, this, [this] {
            Odd = !Odd;
            update(Spot);
            Schedule();
        });
    }

    const QRect Spot { 10, 10, 5, 10 };
    const double Period_ms;
    QElapsedTimer Clock;
    long long Passes = 0;
    bool Odd = false;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    Paint_Pass_Counter::Install_From_Environment(application);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A bare window repainting a small rectangle at a given rate."));
    parser.addHelpOption();
    const QCommandLineOption rate_option(
        QStringLiteral("rate"), QStringLiteral("Repaints a second (default 20)."), QStringLiteral("rate"), "20");
    const QCommandLineOption translucent_option(
        QStringLiteral("translucent"), QStringLiteral("A frameless window with a translucent background."));
    const QCommandLineOption size_option(QStringLiteral("size"), QStringLiteral("Window size (default 800x600)."),
        QStringLiteral("size"), QStringLiteral("800x600"));
    parser.addOptions({ rate_option, translucent_option, size_option });
    parser.process(application);
    bool rate_ok = false;
    const double rate = parser.value(rate_option).toDouble(&rate_ok);
    const QStringList size = parser.value(size_option).split(QLatin1Char('x'));
    if (!rate_ok || rate < 0 || rate > 1000 || size.size() != 2 || size[0].toInt() <= 0 || size[1].toInt() <= 0) {
        std::fprintf(stderr, "screen_floor: --rate takes 0 to 1000 passes a second, --size WIDTHxHEIGHT\n");
        return 2;
    }
    Floor_Window window(rate, parser.isSet(translucent_option));
    window.resize(size[0].toInt(), size[1].toInt());
    window.show();
    return QApplication::exec();
}
