// Message boxes carry the application title, as the user knows them from every other program.
#include "QtDialogs.h"

#include <QFile>
#include <QFileDialog>
#include <QMessageBox>

namespace {

// "description|patterns|description|patterns" becomes Qt's "description (patterns);;...".
QString qtFilter(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        entries << QStringLiteral("%1 (%2)").arg(parts[i], patterns.simplified());
    }
    return entries.isEmpty() ? filter : entries.join(QStringLiteral(";;"));
}

// Tests of the built program name a file in HORCH_MESSAGE_LOG: every message is added to it as a
// line and answered with its safe button (No or Cancel, else Ok) instead of waiting for a click.
bool logged(const QString& text) {
    const QString log = qEnvironmentVariable("HORCH_MESSAGE_LOG");
    if (log.isEmpty())
        return false;
    QFile file(log);
    if (file.open(QIODevice::Append | QIODevice::Text))
        file.write(QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')).toUtf8() + '\n');
    return true;
}

int box(QWidget* parent, QMessageBox::Icon icon, const QString& text,
        QMessageBox::StandardButtons buttons) {
    if (logged(text)) {
        for (const QMessageBox::StandardButton safe : {QMessageBox::No, QMessageBox::Cancel})
            if (buttons.testFlag(safe))
                return safe;
        return QMessageBox::Ok;
    }
    QMessageBox message(icon, QtDialogs::kTitle, text, buttons, parent);
    return message.exec();
}

} // namespace

void QtDialogs::ShowMessage(const QString& text) {
    box(parent_, QMessageBox::NoIcon, text, QMessageBox::Ok);
}

void QtDialogs::showError(const QString& text) {
    box(parent_, QMessageBox::Critical, text, QMessageBox::Ok);
}

bool QtDialogs::askErrorYesNo(const QString& text) {
    return box(parent_, QMessageBox::Critical, text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

bool QtDialogs::confirm(const QString& text) {
    return box(parent_, QMessageBox::Question, text, QMessageBox::Ok | QMessageBox::Cancel) ==
           QMessageBox::Ok;
}

QString QtDialogs::openFile(const QString& filter) {
    return QFileDialog::getOpenFileName(parent_, QString(), QString(), qtFilter(filter));
}
