#pragma once
#include <QImage>

// A grab that shows controls is not one flat colour: the sampled pixels that differ from the centre.
inline int Differing_Pixels(const QImage& image)
{
    int differing = 0;
    const QRgb first = image.pixel(image.width() / 2, image.height() / 2);
    for (int y = 0; y < image.height(); y += 5)
        for (int x = 0; x < image.width(); x += 5)
            differing += image.pixel(x, y) != first;
    return differing;
}
