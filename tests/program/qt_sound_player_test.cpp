#include "program/forms/qt_sound_player.h"
#include "test_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSoundEffect>
#include <gtest/gtest.h>

namespace
{

// The real player on whatever audio the machine has, none included: every call returns at once and nothing fails.
// Qt reads a wave file on a thread of its own; the test waits, bounded, until that read has ended, so that no read
// is still running when the player and the process go (Qt's reader thread would then hold up the exit).
TEST(Qt_Sound_Player_Test, PlaysAWaveFileAndReturnsAtOnceWithOrWithoutAudio)
{
    Qt_Sound_Player player;
    QElapsedTimer clock;
    clock.start();
    player.Play(test_support::Fixture_Path(QStringLiteral("short_tone.wav")));
    // A second sound replaces the first; a missing file plays nothing.
    player.Play(test_support::Fixture_Path(QStringLiteral("short_tone.wav")));
    player.Play(QStringLiteral("/nonexistent/none.wav"));
    player.Play(QString());
    QCoreApplication::processEvents();
    player.Stop();
    player.Stop();
    EXPECT_LT(clock.elapsed(), 1000);

    auto* effect = player.findChild<QSoundEffect*>();
    ASSERT_NE(effect, nullptr) << "the wave file went to Qt's player";
    EXPECT_TRUE(test_support::Wait_Until([&] { return effect->status() != QSoundEffect::Loading; }, 20000))
        << "Qt's reading of the wave file never ended";
    EXPECT_NE(effect->status(), QSoundEffect::Error) << "the fixture is a wave file Qt reads";
    player.Stop();
}

} // namespace
