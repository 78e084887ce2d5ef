#include "ui3d/config_window/menu_icons.h"
#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>

QString Menu_Icon_Initials(const QString& name)
{
    QString rest = name;
    if (rest.startsWith(QLatin1String("CFG_")) || rest.startsWith(QLatin1String("TLS_")))
        rest = rest.mid(4);
    QString initials;
    for (const QString& word : rest.split(QLatin1Char('_'), Qt::SkipEmptyParts)) {
        // An all-capital word is an abbreviation and stays whole ("RPM", "MAP", "LPG").
        if (word.size() <= 3 && word == word.toUpper())
            initials += word;
        else
            initials += word.front().toUpper();
        if (initials.size() >= 3)
            break;
    }
    return initials.left(3);
}

QImage Drawn_Menu_Icon(const QString& name, int size)
{
    // The menu's icon boxes are three times as wide as high.
    const int width = size * 3;
    QImage image(width, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The hue follows the name alone (a fixed sum of its characters, never the library's hashing, which may
    // differ from start to start), so a category keeps its colour at every opening.
    uint32_t sum = 2166136261u;
    for (const QChar c : name)
        sum = (sum ^ c.unicode()) * 16777619u;
    const int hue = int(sum % 360);
    QLinearGradient fill(0, 0, 0, size);
    fill.setColorAt(0, QColor::fromHsv(hue, 150, 235));
    fill.setColorAt(1, QColor::fromHsv(hue, 200, 150));
    QPainterPath tile;
    const qreal margin = size * 0.06;
    tile.addRoundedRect(QRectF(margin, margin, width - 2 * margin, size - 2 * margin), size * 0.25, size * 0.25);
    painter.fillPath(tile, fill);
    painter.setPen(QPen(QColor(255, 255, 255, 200), size * 0.03));
    painter.drawPath(tile);
    const QString initials = Menu_Icon_Initials(name);
    QFont font;
    font.setBold(true);
    font.setPixelSize(int(size * 0.62));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(0, 0, width, size), Qt::AlignCenter, initials);
    return image;
}
