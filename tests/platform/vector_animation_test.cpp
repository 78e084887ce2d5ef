/*
 * Checks timed property animation, step sequences built on it, and the perspective transform that
 * turns a flat item about its centre. The animation tests address properties of a small QObject by
 * name and read the plain fields back. With a duration factor of 0 a sequence runs to its end
 * inside Start; otherwise the tests wait on the event loop, and where they measure time they set
 * only a lower bound, so a slow machine cannot fail that check. The transform is first compared
 * with points worked out by geometry, then serves as the reference for the item that applies it.
 */
#include "platform/forms/vector_animation.h"
#include "platform/forms/vector_hud.h"
#include "platform/forms/vector_layer_3d.h"
#include "test_support.h"
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace
{

// Something with two float properties to animate.
class Target : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double A MEMBER A)
    Q_PROPERTY(double B MEMBER B)
public:
    // MEMBER properties read and write these fields directly, without a setter, so the names
    // passed to the animator must match the property names exactly.
    double A = 0;
    double B = 0;
};

TEST(Vector_Animation, WithFactorZeroEveryStepArrivesAtOnceAndInOrder)
{
    Vector_Animator animator;
    animator.Duration_Factor = 0;
    Target t;
    std::vector<QString> seen;
    Vector_Sequence s(animator);
    // B passes through 90, 270 and 360 within one Start call, so only the Then steps can witness
    // the values in between.
    s.Animate(&t, "A", 300, 0.3)
        .Animate_Wait(&t, "B", 90, 0.3)
        .Then([&] { seen.push_back(QStringLiteral("after wait A=%1 B=%2").arg(t.A).arg(t.B)); })
        .Set(&t, "B", 270)
        .Then([&] { seen.push_back(QStringLiteral("set B=%1").arg(t.B)); })
        .Animate(&t, "B", 360, 0.3);
    // The spy has to be connected before Start, because with factor 0 the signal is emitted during
    // that call.
    QSignalSpy finished(&s, &Vector_Sequence::Finished);
    s.Start();
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(s.Running());
    EXPECT_EQ(t.A, 300);
    EXPECT_EQ(t.B, 360);
    EXPECT_EQ(seen, (std::vector<QString> { QStringLiteral("after wait A=300 B=90"), QStringLiteral("set B=270") }));
}

TEST(Vector_Animation, AWaitingStepHoldsTheNextUntilItsAnimationEndsWithoutBlocking)
{
    Vector_Animator animator;
    Target t;
    bool after = false;
    Vector_Sequence s(animator);
    s.Animate_Wait(&t, "A", 10, 0.15).Then([&] { after = true; });
    QElapsedTimer clock;
    clock.start();
    s.Start();
    // Start returned at once: the animation runs on the event loop.
    EXPECT_FALSE(after);
    EXPECT_TRUE(s.Running());
    EXPECT_TRUE(animator.Running(&t, "A"));
    ASSERT_TRUE(test_support::Wait_Until([&] { return after; }, 3000));
    // The step lasts 0.15 s, that is 150 ms; the bound leaves 10 ms for timer rounding.
    EXPECT_GE(clock.elapsed(), 140);
    EXPECT_EQ(t.A, 10);
    EXPECT_FALSE(animator.Any_Running());
}

TEST(Vector_Animation, TheDurationFactorStretchesAnimations)
{
    Vector_Animator animator;
    animator.Duration_Factor = 2;
    Target t;
    bool done = false;
    QElapsedTimer clock;
    clock.start();
    animator.Animate(&t, "A", 5, 0.1, [&] { done = true; });
    ASSERT_TRUE(test_support::Wait_Until([&] { return done; }, 3000));
    // 0.1 s doubled is 200 ms, less 10 ms of tolerance; an ignored factor would end near 100 ms.
    EXPECT_GE(clock.elapsed(), 190);
}

TEST(Vector_Animation, ANewAnimationOfAPropertyTakesOverAndTheOldOneNeverArrives)
{
    Vector_Animator animator;
    Target t;
    int old_arrived = 0;
    bool new_arrived = false;
    animator.Animate(&t, "A", 100, 0.2, [&] { ++old_arrived; });
    animator.Animate(&t, "A", -5, 0.05, [&] { new_arrived = true; });
    // Started after the first one and longer: all animations step on one clock, so it ends after the first one
    // would have.
    bool later_arrived = false;
    animator.Animate(&t, "B", 1, 0.3, [&] { later_arrived = true; });
    ASSERT_TRUE(test_support::Wait_Until([&] { return new_arrived; }, 3000));
    EXPECT_FALSE(animator.Running(&t, "A"));
    ASSERT_TRUE(test_support::Wait_Until([&] { return later_arrived; }, 3000));
    // An old animation still alive would have brought A to 100 after 0.2 s, before B ends at 0.3
    // s, so both checks would notice it.
    EXPECT_EQ(old_arrived, 0);
    EXPECT_EQ(t.A, -5);
}

TEST(Vector_Animation, ACancelledSequenceRunsNoFurtherStep)
{
    Vector_Animator animator;
    Target t;
    bool after = false;
    Vector_Sequence s(animator);
    s.Animate_Wait(&t, "A", 10, 0.05).Then([&] { after = true; });
    s.Start();
    // Cancelling drops the steps still to come but leaves the running animation alone, so A must
    // still reach 10.
    s.Cancel();
    // A longer animation started after it ends after the step that was cancelled would have run.
    bool later_arrived = false;
    animator.Animate(&t, "B", 1, 0.15, [&] { later_arrived = true; });
    // The animation itself still ends.
    ASSERT_TRUE(test_support::Wait_Until([&] { return t.A == 10; }, 3000));
    ASSERT_TRUE(test_support::Wait_Until([&] { return later_arrived; }, 3000));
    EXPECT_FALSE(after);
}

TEST(Vector_Animation, AnAnimatedObjectThatGoesAwayEndsTheSequenceSafely)
{
    Vector_Animator animator;
    animator.Duration_Factor = 0;
    auto t = std::make_unique<Target>();
    Vector_Sequence s(animator);
    bool after = false;
    s.Animate_Wait(t.get(), "A", 10, 0.3).Then([&] { after = true; });
    // The target dies after the step was added and before Start: the step must notice that and
    // count as done, so that the next one still runs.
    t.reset();
    s.Start();
    EXPECT_TRUE(after);
}

// The layer's view of a 200 x 100 item; points of the item as the scene sees them.
struct Layer_Case {
    qreal X, Y, Depth;
};

TEST(Layer_3D_Transform, NoTurnAndNoDepthIsTheIdentityAndAFullTurnComesBackToIt)
{
    // The sine of a full turn is not exactly zero in floating point, hence the small tolerance
    // below.
    for (const Layer_Case c : { Layer_Case { 0, 0, 0 }, Layer_Case { 360, 0, 0 }, Layer_Case { 0, 360, 0 } }) {
        const QTransform t = Layer_3D_Transform(QSizeF(200, 100), c.X, c.Y, c.Depth);
        for (const QPointF p : { QPointF(0, 0), QPointF(200, 100), QPointF(37, 81) }) {
            const QPointF m = t.map(p);
            EXPECT_NEAR(m.x(), p.x(), 1e-9) << c.X << " " << c.Y;
            EXPECT_NEAR(m.y(), p.y(), 1e-9) << c.X << " " << c.Y;
        }
    }
}

TEST(Layer_3D_Transform, DepthShrinksAboutTheCentreByTheEyeDistance)
{
    const QTransform t = Layer_3D_Transform(QSizeF(200, 100), 0, 0, 300);
    // The eye is 1024 away, so a depth of 300 scales by 1024 / 1324 = 0.773: the corner (0, 0)
    // moves to about (22.66, 11.33).
    const qreal k = 1024.0 / 1324.0;
    EXPECT_EQ(t.map(QPointF(100, 50)), QPointF(100, 50));
    const QPointF corner = t.map(QPointF(0, 0));
    EXPECT_NEAR(corner.x(), 100 - 100 * k, 1e-9);
    EXPECT_NEAR(corner.y(), 50 - 50 * k, 1e-9);
}

TEST(Layer_3D_Transform, TurnsAboutTheCentreAxesWithPerspective)
{
    // Edge-on about x: the top and bottom edges meet on the middle line.
    const QTransform edge = Layer_3D_Transform(QSizeF(200, 100), 90, 0, 0);
    EXPECT_NEAR(edge.map(QPointF(30, 0)).y(), 50, 1e-6);
    EXPECT_NEAR(edge.map(QPointF(30, 100)).y(), 50, 1e-6);
    // Turned about y, the two side edges have different heights (the nearer side is taller) and the centre
    // stays.
    const QTransform turned = Layer_3D_Transform(QSizeF(200, 100), 0, 20, 0);
    EXPECT_NEAR(turned.map(QPointF(100, 50)).x(), 100, 1e-9);
    EXPECT_NEAR(turned.map(QPointF(100, 50)).y(), 50, 1e-9);
    // At 20 degrees the sides lie about 34 nearer and farther than the centre, giving heights near
    // 103.5 and 96.8. The absolute difference leaves open which side is nearer.
    const qreal left = turned.map(QPointF(0, 100)).y() - turned.map(QPointF(0, 0)).y();
    const qreal right = turned.map(QPointF(200, 100)).y() - turned.map(QPointF(200, 0)).y();
    EXPECT_GT(std::abs(left - right), 1.0);
    EXPECT_LT(turned.map(QPointF(200, 50)).x() - turned.map(QPointF(0, 50)).x(), 200);
}

TEST(Vector_Layer_3D, ItsNamedPropertiesTurnTheItemAndFollowItsSize)
{
    Vector_HUD_Window hud;
    hud.Set_Size(QSizeF(200, 100));
    Vector_Layer_3D layer(hud);
    // setProperty returns true only for a declared property, so a renamed one fails here instead
    // of silently becoming a dynamic property.
    ASSERT_TRUE(layer.setProperty("Position_Z", 300.0));
    EXPECT_EQ(hud.transform(), Layer_3D_Transform(QSizeF(200, 100), 0, 0, 300));
    ASSERT_TRUE(layer.setProperty("RotationAngle_Y", 20.0));
    ASSERT_TRUE(layer.setProperty("RotationAngle_X", 10.0));
    EXPECT_EQ(layer.Angle_X(), 10);
    EXPECT_EQ(layer.Angle_Y(), 20);
    EXPECT_EQ(hud.transform(), Layer_3D_Transform(QSizeF(200, 100), 10, 20, 300));
    // Only the size changes here: the centre moves from (100, 50) to (200, 150), and the layer
    // must rebuild the transform with its angles and depth kept.
    hud.Set_Size(QSizeF(400, 300));
    EXPECT_EQ(hud.transform(), Layer_3D_Transform(QSizeF(400, 300), 10, 20, 300));
}

} // namespace

#include "vector_animation_test.moc"
