#include "program/forms/qt_sound_player.h"
#include "test_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace
{

// The real player on whatever audio the machine has, none included: every call returns at once and nothing fails.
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
}

} // namespace
