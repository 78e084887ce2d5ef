#pragma once
#include <QByteArray>
#include <QFile>
#include <random>
#include <vector>

// Settings files that a program refuses by their contents, beside the UTF-16 one: what they hold and a word the
// start's message says of them. Each must stay byte for byte as it is through the program's exit.
struct Refused_Settings_File {
    const char* Name;
    QByteArray Bytes;
    const char* Says;
};

inline std::vector<Refused_Settings_File> Refused_Settings_Files()
{
    QByteArray random(100 * 1024, '\0');
    std::mt19937 bytes(105017);
    for (char& b : random)
        b = char(bytes() & 0xFF);
    QFile car(QStringLiteral(VIRETO_FIXTURES_DIR "/car_file_golden.cfg"));
    const QByteArray car_file = car.open(QIODevice::ReadOnly) ? car.readAll() : QByteArray("unreadable fixture");
    return {
        { "100 KB of random bytes", random, "NUL" },
        { "a car file", car_file, "no settings key" },
    };
}
