// The path shortener for the file name label.
#include "ui/MinimizeName.h"

#include <QStringList>

QString MinimizeName(const QString& path, const QFontMetrics& metrics, int width) {
    const auto fits = [&](const QString& text) { return metrics.horizontalAdvance(text) <= width; };
    if (fits(path))
        return path;

    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString name = path.mid(slash + 1);
    const QString root = path.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : QString();
    const QStringList folders =
        path.left(qMax<qsizetype>(slash, 0)).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // Nothing to give way: a bare name, or a file right under the root.
    if (folders.isEmpty())
        return path;

    const QString ellipsis = QStringLiteral(".../");
    for (qsizetype cut = 1; cut <= folders.size(); ++cut) {
        QString kept = folders.mid(cut).join(QLatin1Char('/'));
        if (!kept.isEmpty())
            kept += QLatin1Char('/');
        const QString candidate = root + ellipsis + kept + name;
        if (fits(candidate))
            return candidate;
    }
    return ellipsis + name;
}
