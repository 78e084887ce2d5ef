#include "platform/forms/screen_keeper.h"
#include <QDialog>
#include <QLabel>
#include <QVBoxLayout>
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
