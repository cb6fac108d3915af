// The font the windows' places were drawn for, so that a test sees them at their designed sizes.
#pragma once

#include "ui/FontFit.h"

#include <QApplication>
#include <QFont>
#include <QFontInfo>

inline QFont designFont() {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(FontFit::kDesignedPixels);
    return font;
}

// Makes the design font the application's; false when it is not installed (fonts-liberation).
inline bool useDesignFont() {
    QApplication::setFont(designFont());
    return QFontInfo(QApplication::font()).family() == QLatin1String("Liberation Sans");
}
