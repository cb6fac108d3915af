// Shortens a path to a pixel width by replacing leading folders with ".../".
#pragma once

#include <QFontMetrics>
#include <QString>

// The path itself when it fits; otherwise leading folders give way to ".../" one at a time, and
// at the end only ".../" and the file name are left. The file name is never shortened.
QString MinimizeName(const QString& path, const QFontMetrics& metrics, int width);
