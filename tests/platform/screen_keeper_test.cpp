#include "platform/forms/screen_keeper.h"
#include "test_support.h"
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

// Where a shown dialog is kept on a 1366 x 768 screen whose free area ends above a 40-pixel panel, with a frame of
// 1 pixel at the sides and the bottom and a 20-pixel title bar.
TEST(Screen_Kept_Geometry, TheFrameLiesInsideTheFreeAreaAndTheClientHoldsWhatItsLayoutNeeds)
{
    const QRect area(0, 0, 1366, 728);
    const QMargins frame(1, 20, 1, 1);
    struct Case {
        const char* Name;
        QRect Client;
        QSize Least;
        QRect Kept;
    };
    const Case cases[] = {
        { "inside: left as it is", { 400, 300, 500, 250 }, { 300, 200 }, { 400, 300, 500, 250 } },
        { "below the free area: up to its bottom", { 582, 885, 201, 84 }, { 0, 0 }, { 582, 727 - 84, 201, 84 } },
        { "right of the screen: in to its edge", { 1471, 498, 201, 84 }, { 0, 0 }, { 1366 - 1 - 201, 498, 201, 84 } },
        { "title bar above the screen: down below it", { 0, 0, 405, 205 }, { 0, 0 }, { 1, 20, 405, 205 } },
        { "smaller than its layout: grown", { 400, 300, 300, 100 }, { 320, 180 }, { 400, 300, 320, 180 } },
        { "grown past the bottom: moved up", { 400, 600, 300, 100 }, { 300, 200 }, { 400, 727 - 200, 300, 200 } },
        { "taller than the screen: as tall as it", { 10, 10, 300, 900 }, { 0, 0 }, { 10, 20, 300, 707 } },
        { "wider than the screen: as wide as it", { -50, 100, 1500, 200 }, { 1600, 0 }, { 1, 100, 1364, 200 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const QRect kept = Screen_Kept_Geometry(c.Client, c.Least, area, frame);
        EXPECT_EQ(kept, c.Kept);
        EXPECT_TRUE(area.contains(kept.marginsAdded(frame)));
    }
}

// A dialog with a word-wrapped text is grown to the height its text needs at its width once it is shown.
TEST(Screen_Keeper, AShownDialogIsGrownToWhatItsWrappedTextNeeds)
{
    Screen_Keeper keeper;
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* text = new QLabel(QString(QStringLiteral("A long line that wraps. ")).repeated(30), &dialog);
    text->setWordWrap(true);
    layout->addWidget(text);
    dialog.setMinimumSize(200, 20);
    dialog.resize(200, 20);
    dialog.show();
    Screen_Keeper::Keep_Whole(dialog);
    EXPECT_GE(dialog.height(), layout->totalHeightForWidth(dialog.width()));
    EXPECT_GE(text->height(), text->heightForWidth(text->width()));
}

// On a desktop with a window manager (tests/scripts/under_window_manager.sh runs these on Xvfb with openbox at
// 1366 x 768) the frame is added by the manager after the show. A dialog that its show handler places by its client
// area alone, as if it had no frame, ends with its frame inside the screen's free area once the manager has framed
// it: not with its bottom border below the screen, nor with its title bar above it.
TEST(Screen_Keeper_Window_Manager, AFramedDialogEndsWholeOnTheScreen)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server with a window manager";
    Screen_Keeper keeper;
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* Name;
        std::function<QPoint(QSize)> Client;
    };
    const Case cases[] = {
        { "centred so that its client ends at the screen's bottom",
            [free](QSize size) {
                return QPoint(free.center().x() - size.width() / 2, free.bottom() + 1 - size.height());
            } },
        { "at the screen's top left corner", [free](QSize) { return free.topLeft(); } },
        { "at the right edge, half below the screen",
            [free](QSize size) { return QPoint(free.right() + 1 - size.width(), free.bottom() - size.height() / 2); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        QDialog dialog;
        dialog.setWindowTitle(QString::fromLatin1(c.Name));
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(new QLabel(QStringLiteral("A dialog placed without its frame"), &dialog));
        dialog.resize(500, 300);
        dialog.show();
        // As a show handler places it: the window exists, its frame is not known yet.
        dialog.move(c.Client(dialog.size()));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        const bool whole = test_support::Wait_Until([&dialog, free] {
            return dialog.frameGeometry() != dialog.geometry() && free.contains(dialog.frameGeometry());
        });
        EXPECT_TRUE(whole) << "frame " << dialog.frameGeometry().x() << "," << dialog.frameGeometry().y() << " "
                           << dialog.frameGeometry().width() << "x" << dialog.frameGeometry().height() << ", client "
                           << dialog.geometry().x() << "," << dialog.geometry().y();
        EXPECT_EQ(dialog.size(), QSize(500, 300));
    }
}
