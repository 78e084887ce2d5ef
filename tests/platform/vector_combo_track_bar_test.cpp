#include "platform/forms/vector_combo_track_bar.h"
#include "platform/forms/vector_window.h"
#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace
{

struct Combo_Track_Bar : ::testing::Test {
    Combo_Track_Bar()
    {
        Window.show();
        Bar = new Vector_Combo_Track_Bar(&Window.Layout(), QStringLiteral("HudComboTrackBar_Rows"));
        // 110 wide with a 10 wide thumb: 100 pixels of track.
        Bar->Set_Bounds(0, 0, 110, 22);
        Bar->Set_Range(2, 24);
        Bar->Frequency = 2;
    }
    void Wheel(int steps)
    {
        const QPointF at(10 + 55, 30 + 11);
        QWheelEvent wheel(at, Window.viewport()->mapToGlobal(at), {}, QPoint(0, 120 * steps), Qt::NoButton, {},
            Qt::NoScrollPhase, false);
        QApplication::sendEvent(Window.viewport(), &wheel);
    }
    Vector_Window Window { QStringLiteral("Test"), QSize(300, 200), QRectF(10, 30, 280, 160), QMargins(5, 5, 5, 5) };
    Vector_Combo_Track_Bar* Bar = nullptr;
};

} // namespace

TEST_F(Combo_Track_Bar, TheValueStaysInItsRangeAndStepsByItsFrequency)
{
    EXPECT_DOUBLE_EQ(Bar->Value(), 2);
    EXPECT_EQ(Bar->Text(), "2");
    QSignalSpy changes(Bar, &Vector_Track_Bar::Changed);
    Bar->Set_Value(24);
    Wheel(1);
    EXPECT_DOUBLE_EQ(Bar->Value(), 24);
    Wheel(-1);
    EXPECT_DOUBLE_EQ(Bar->Value(), 22);
    // A smaller range takes the value with it, and says so.
    Bar->Set_Range(2, 12);
    EXPECT_DOUBLE_EQ(Bar->Value(), 12);
    EXPECT_EQ(changes.count(), 3);
    // A press sets the whole step the pointer points at: the middle of 2..12 is 7, rounded to the step from 2.
    QTest::mousePress(Window.viewport(), Qt::LeftButton, {}, QPoint(10 + 55, 30 + 11));
    QTest::mouseRelease(Window.viewport(), Qt::LeftButton, {}, QPoint(10 + 55, 30 + 11));
    EXPECT_DOUBLE_EQ(Bar->Value(), 8);
    Bar->Decimals = 1;
    EXPECT_EQ(Bar->Text(), "8.0");
}
