#include "program/forms/qt_sound_player.h"
#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

Qt_Sound_Player::Qt_Sound_Player(QObject* parent)
    : QObject(parent)
{
}

Qt_Sound_Player::~Qt_Sound_Player() = default;

void Qt_Sound_Player::Play(const QString& path)
{
    // A new sound replaces the one playing; a missing file is no error, it just stays silent.
    Stop();
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    if (!Effect)
        Effect = new QSoundEffect(this);
    Effect->setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    Effect->play();
}

void Qt_Sound_Player::Stop()
{
    if (Effect)
        Effect->stop();
}
