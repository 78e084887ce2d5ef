#pragma once
#include "calibration/sound_events.h"
#include <QObject>
#include <memory>

class QSoundEffect;

// Wave files through QSoundEffect. Without an audio device, or with a file it cannot read, it plays nothing;
// nothing waits for it either way. A QObject only to own the effect: without a meta-object of its own, nothing
// but its own source refers to Qt Multimedia, so the programs that play no sounds do not load that library.
class Qt_Sound_Player : public QObject, public Sound_Player
{
public:
    explicit Qt_Sound_Player(QObject* parent = nullptr);
    ~Qt_Sound_Player() override;
    void Play(const QString& path) override;
    void Stop() override;

private:
    QSoundEffect* Effect = nullptr;
};
