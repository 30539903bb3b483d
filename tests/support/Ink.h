// SPDX-License-Identifier: MIT
// What a widget shows, read off its pixels.
#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QRect>
#include <QWidget>

namespace ink {

// `widget` painted into an image of its own size, one pixel per pixel.
inline QImage Render(QWidget* widget) {
    QImage image(widget->size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    widget->render(&image);
    return image;
}

// Whether `image` has, inside `box`, a pixel that is not `background`.
inline bool HasInk(const QImage& image, const QRect& box, QColor background) {
    const QRect inside = box & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (image.pixelColor(x, y) != background) return true;
        }
    }
    return false;
}

// The lines of text, counted from 0 at the top, each `lineHeight` pixels
// high, in which `image` has ink.
inline QList<int> InkedLines(const QImage& image, int lineHeight, QColor background) {
    QList<int> lines;
    for (int y = 0; y < image.height(); ++y) {
        const int line = y / lineHeight;
        if ((lines.isEmpty() || lines.back() != line) &&
            HasInk(image, QRect(0, y, image.width(), 1), background))
            lines << line;
    }
    return lines;
}

}  // namespace ink
