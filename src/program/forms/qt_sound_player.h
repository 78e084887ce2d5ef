#pragma once
#include "calibration/sound_events.h"
#include <QObject>
#include <memory>

class QSoundEffect;

// Wave files through QSoundEffect. Without an audio device, or with a file it cannot read, it plays nothing;
// nothing waits for it either way.
class Qt_Sound_Player : public QObject, public Sound_Player
{
    Q_OBJECT
public:
    explicit Qt_Sound_Player(QObject* parent = nullptr);
    ~Qt_Sound_Player() override;
    void Play(const QString& path) override;
    void Stop() override;

private:
    QSoundEffect* Effect = nullptr;
};
