/*
 * Checks that Tab_Layout_Filter spares the tab bar a repaint when a value on a page changes, and
 * that it alters nothing in where things are placed. Tab_Window builds the same window with or
 * without the filter. One test counts paint events after new values; the other puts a filtered and
 * a plain window through the same changes and compares them after each.
 */
#include "platform/forms/tab_layout_filter.h"

#include <QApplication>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace
{

class Paint_Counter : public QObject
{
public:
    // Counting starts here, so make the counter once the window has settled.
    explicit Paint_Counter(QWidget* watched) { watched->installEventFilter(this); }
    int Paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++Paints;
        // False passes the event on, so the watched widget still paints.
        return false;
    }
};

// A window with a tab widget of two pages; the first holds a live value label.
struct Tab_Window {
    // Tabs and Value come under this window through the layouts, so it deletes them.
    QWidget Window;
    QTabWidget* Tabs = new QTabWidget;
    QLabel* Value = new QLabel(QStringLiteral("0"));

    explicit Tab_Window(bool filtered = true)
    {
        auto* layout = new QVBoxLayout(&Window);
        layout->addWidget(Tabs);
        auto* page = new QWidget;
        auto* page_layout = new QVBoxLayout(page);
        page_layout->addWidget(Value);
        page_layout->addStretch();
        Tabs->addTab(page, QStringLiteral("General"));
        Tabs->addTab(new QWidget, QStringLiteral("Calibration"));
        if (filtered)
            new Tab_Layout_Filter(Tabs);
        Window.resize(500, 300);
        Window.show();
        // Waits out the first paints, which would otherwise be counted as caused by a new value.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&Window));
        QApplication::processEvents();
    }
};

} // namespace

TEST(Tab_Layout_Filter, ANewValueRepaintsItsLabelAndNotTheTabs)
{
    Tab_Window w;
    Paint_Counter bar(w.Tabs->tabBar());
    Paint_Counter value(w.Value);
    for (int i = 1; i <= 5; ++i) {
        w.Value->setText(QString::number(i * 1111));
        // Run in every round, because Qt merges pending repaints and five changes in a row could
        // end in a single paint.
        QApplication::processEvents();
    }
    EXPECT_GE(value.Paints, 5);
    EXPECT_EQ(bar.Paints, 0);
    EXPECT_EQ(w.Value->text(), QStringLiteral("5555"));
}

TEST(Tab_Layout_Filter, EveryChangeIsPlacedAsWithoutTheFilter)
{
    Tab_Window filtered;
    Tab_Window plain(false);
    auto placement = [](Tab_Window& w) {
        const QWidget* page = w.Tabs->widget(0);
        // The minimum sizes are wrapped as rectangles to fit the list; they show a stale size hint
        // even where the geometry still agrees.
        return std::vector<QRect> { w.Tabs->tabBar()->geometry(), page->geometry(), w.Value->geometry(),
            QRect(QPoint(), w.Tabs->minimumSizeHint()), QRect(QPoint(), w.Window.layout()->minimumSize()) };
    };
    const int bar_width = filtered.Tabs->tabBar()->width();
    // The changes add up: the 700 x 120 minimum, for example, still holds when the window is
    // resized to 820 x 420.
    const std::vector<std::function<void(Tab_Window&)>> changes = {
        [](Tab_Window& w) { w.Value->setText(QStringLiteral("a much longer value than before")); },
        [](Tab_Window& w) { w.Tabs->setTabText(1, QStringLiteral("Calibration of the gas injection map")); },
        [](Tab_Window& w) { w.Value->setMinimumSize(700, 120); },
        [](Tab_Window& w) { w.Tabs->setCornerWidget(new QLabel(QStringLiteral("corner"))); },
        [](Tab_Window& w) { w.Tabs->setTabPosition(QTabWidget::South); },
        [](Tab_Window& w) { w.Window.resize(820, 420); },
        [](Tab_Window& w) { w.Value->setText(QStringLiteral("1")); },
    };
    for (size_t i = 0; i < changes.size(); ++i) {
        SCOPED_TRACE(i);
        for (Tab_Window* w : { &filtered, &plain }) {
            changes[i](*w);
            QApplication::processEvents();
        }
        EXPECT_EQ(placement(filtered), placement(plain));
    }
    // Equal placements would also result if neither window had moved, so this makes sure the bar
    // really grew.
    EXPECT_GT(filtered.Tabs->tabBar()->width(), bar_width);
}
