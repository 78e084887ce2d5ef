// The floors of tools/screen_cost.py, bare windows that do nothing else, counting their passes as the programs do
// (VIRETO_PAINT_COUNTER):
// - without --labels, a window that repaints a small rectangle a given number of times a second, so that its CPU
//   time per pass is what Qt itself needs for one repaint;
// - with --labels N, a window of the program's size holding N framed labels whose texts all change a given number
//   of times a second, so that its CPU time per change is what Qt needs to show N changed widgets.
//
//     screen_floor [--rate <passes or changes a second>] [--translucent] [--size 800x600] [--labels N]
#include "platform/forms/paint_pass_counter.h"
#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace
{

// The next step at its place on the even grid of the period, so a late step does not shift those after it.
class Even_Steps
{
public:
    Even_Steps(QObject& owner, double rate, std::function<void()> step)
        : Owner(owner)
        , Period_ms(rate > 0 ? 1000.0 / rate : 0)
        , Step(std::move(step))
    {
        Clock.start();
        if (Period_ms > 0)
            Schedule();
    }

private:
    void Schedule()
    {
        ++Steps;
        const double due = Steps * Period_ms - static_cast<double>(Clock.elapsed());
        QTimer::singleShot(std::max(0, static_cast<int>(std::lround(due))), Qt::PreciseTimer, &Owner, [this] {
            Step();
            Schedule();
        });
    }

    QObject& Owner;
    const double Period_ms;
    const std::function<void()> Step;
    QElapsedTimer Clock;
    long long Steps = 0;
};

class Floor_Window : public QWidget
{
public:
    Floor_Window(double rate, bool translucent)
        : Steps(*this, rate, [this] {
            Odd = !Odd;
            update(Spot);
        })
    {
        // Like the programs' vector windows: frameless, on top, with a translucent background.
        if (translucent) {
            setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
            setAttribute(Qt::WA_TranslucentBackground);
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(Spot, Odd ? Qt::darkBlue : Qt::darkRed);
    }

private:
    const QRect Spot { 10, 10, 5, 10 };
    bool Odd = false;
    Even_Steps Steps;
};

// Framed labels in a grid over the window, as a page shows its values; every step gives each a new number.
class Labels_Window : public QWidget
{
public:
    Labels_Window(double rate, int labels)
        : Steps(*this, rate, [this] { Change(); })
    {
        auto* grid = new QGridLayout(this);
        const int columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(labels)))));
        for (int i = 0; i < labels; ++i) {
            auto* label = new QLabel(QString::number(i), this);
            label->setFrameShape(QFrame::Panel);
            label->setFrameShadow(QFrame::Sunken);
            label->setAlignment(Qt::AlignCenter);
            grid->addWidget(label, i / columns, i % columns);
            Labels.push_back(label);
        }
    }

private:
    void Change()
    {
        ++Value;
        for (size_t i = 0; i < Labels.size(); ++i)
            Labels[i]->setText(QString::number((Value * 7 + static_cast<long long>(i) * 13) % 10000));
    }

    std::vector<QLabel*> Labels;
    long long Value = 0;
    Even_Steps Steps;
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
    const QCommandLineOption labels_option(QStringLiteral("labels"),
        QStringLiteral("Framed labels whose texts all change at the rate, in place of the rectangle."),
        QStringLiteral("labels"), QStringLiteral("0"));
    parser.addOptions({ rate_option, translucent_option, size_option, labels_option });
    parser.process(application);
    bool rate_ok = false;
    const double rate = parser.value(rate_option).toDouble(&rate_ok);
    const QStringList size = parser.value(size_option).split(QLatin1Char('x'));
    bool labels_ok = false;
    const int labels = parser.value(labels_option).toInt(&labels_ok);
    if (!rate_ok || rate < 0 || rate > 1000 || size.size() != 2 || size[0].toInt() <= 0 || size[1].toInt() <= 0
        || !labels_ok || labels < 0 || labels > 2000) {
        std::fprintf(
            stderr, "screen_floor: --rate takes 0 to 1000 steps a second, --size WIDTHxHEIGHT, --labels 0 to 2000\n");
        return 2;
    }
    std::unique_ptr<QWidget> window;
    if (labels > 0)
        window = std::make_unique<Labels_Window>(rate, labels);
    else
        window = std::make_unique<Floor_Window>(rate, parser.isSet(translucent_option));
    window->resize(size[0].toInt(), size[1].toInt());
    window->show();
    return QApplication::exec();
}
