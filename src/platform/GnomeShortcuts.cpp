// gsettings gets an argument list, never a shell line; values are written as GVariant text.
#include "GnomeShortcuts.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

// The fixed schema that holds the list of custom shortcut paths; each entry is set through the
// relocatable schema joined to its path as "schema:path".
const QString GnomeShortcuts::kListSchema =
    QStringLiteral("org.gnome.settings-daemon.plugins.media-keys");
const QString GnomeShortcuts::kEntrySchema =
    QStringLiteral("org.gnome.settings-daemon.plugins.media-keys.custom-keybinding");
const QString GnomeShortcuts::kFolder =
    QStringLiteral("/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/");

namespace {

const QString kListKey = QStringLiteral("custom-keybindings");
// Paths under kFolder that begin with this prefix mark the entries add() wrote; ours() and add()
// recognise them by this alone.
const QString kOurs = QStringLiteral("horchwerk-");

} // namespace

// Waits up to 10 seconds. A timeout, a crash or a non-zero exit code gives false and leaves the
// output untouched; otherwise the output is trimmed.
bool GnomeShortcuts::run(const QStringList& arguments, QString* output) {
    QProcess gsettings;
    gsettings.start(QStringLiteral("gsettings"), arguments);
    if (!gsettings.waitForFinished(10000) || gsettings.exitStatus() != QProcess::NormalExit ||
        gsettings.exitCode() != 0)
        return false;
    if (output)
        *output = QString::fromUtf8(gsettings.readAllStandardOutput()).trimmed();
    return true;
}

GnomeShortcuts::Repeat GnomeShortcuts::keyboardRepeat() {
    Repeat repeat;
    const QString schema = QStringLiteral("org.gnome.desktop.peripherals.keyboard");
    // A uint32 prints as "uint32 500".
    const auto read = [&schema](const QString& key, int& value) {
        QString text;
        bool ok = false;
        const int number = run({QStringLiteral("get"), schema, key}, &text)
                               ? text.section(QLatin1Char(' '), -1).toInt(&ok)
                               : 0;
        if (ok && number > 0 && number < 10000)
            value = number;
    };
    // Without gsettings, both defaults are returned.
    if (QStandardPaths::findExecutable(QStringLiteral("gsettings")).isEmpty())
        return repeat;
    read(QStringLiteral("delay"), repeat.delayMs);
    read(QStringLiteral("repeat-interval"), repeat.intervalMs);
    return repeat;
}

bool GnomeShortcuts::available() {
    if (QStandardPaths::findExecutable(QStringLiteral("gsettings")).isEmpty())
        return false;
    // The entries' schema is relocatable: gsettings lists it apart from the fixed ones.
    QString fixed;
    QString relocatable;
    return run({QStringLiteral("list-schemas")}, &fixed) &&
           run({QStringLiteral("list-relocatable-schemas")}, &relocatable) &&
           fixed.split(QLatin1Char('\n')).contains(kListSchema) &&
           relocatable.split(QLatin1Char('\n')).contains(kEntrySchema);
}

QString GnomeShortcuts::quoted(const QString& text) {
    QString escaped = text;
    // Backslashes are doubled first, so the backslashes added before quotes are not doubled again:
    // it's becomes 'it\'s'.
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

QString GnomeShortcuts::listText(const QStringList& items) {
    if (items.isEmpty())
        return QStringLiteral("@as []");
    QStringList words;
    for (const QString& item : items)
        words << quoted(item);
    return QLatin1Char('[') + words.join(QStringLiteral(", ")) + QLatin1Char(']');
}

// The list holds object paths, which contain neither quotes nor backslashes.
QStringList GnomeShortcuts::parseList(const QString& text) {
    QStringList items;
    static const QRegularExpression item(QStringLiteral("'([^']*)'"));
    for (auto match = item.globalMatch(text); match.hasNext();)
        items << match.next().captured(1);
    return items;
}

QString GnomeShortcuts::parseString(const QString& text) {
    const QString trimmed = text.trimmed();
    // Text that is not wrapped in a matching pair of quotes is returned as it stands.
    if (trimmed.size() < 2 || trimmed.front() != trimmed.back() ||
        (trimmed.front() != QLatin1Char('\'') && trimmed.front() != QLatin1Char('"')))
        return trimmed;
    QString value;
    for (qsizetype i = 1; i + 1 < trimmed.size(); ++i) {
        // A backslash drops itself and keeps the next character. The bound stops it from taking
        // the closing quote: for 'it\'s', i=3 is the backslash, i moves to 4, and the result is
        // it's.
        if (trimmed[i] == QLatin1Char('\\') && i + 2 < trimmed.size())
            ++i;
        value += trimmed[i];
    }
    return value;
}

std::vector<GnomeShortcuts::Entry> GnomeShortcuts::ours() {
    std::vector<Entry> entries;
    QString list;
    if (!run({QStringLiteral("get"), kListSchema, kListKey}, &list))
        return entries;
    for (const QString& path : parseList(list)) {
        // Entries that add() did not write are skipped; the entries read here carry no name.
        if (!path.startsWith(kFolder + kOurs))
            continue;
        const QString schema = kEntrySchema + QLatin1Char(':') + path;
        QString command;
        QString binding;
        // An entry whose command or binding cannot be read is left out rather than failing the
        // whole list.
        if (run({QStringLiteral("get"), schema, QStringLiteral("command")}, &command) &&
            run({QStringLiteral("get"), schema, QStringLiteral("binding")}, &binding))
            entries.push_back({{}, parseString(command), parseString(binding)});
    }
    return entries;
}

QString GnomeShortcuts::shellWord(const QString& word) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./+-]+$"));
    if (plain.match(word).hasMatch())
        return word;
    QString escaped = word;
    // Inside single quotes, a quote is written by closing the quote, adding an escaped quote and
    // reopening: a'b becomes 'a'\''b'.
    escaped.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

bool GnomeShortcuts::add(const std::vector<Entry>& entries) {
    QString current;
    if (!run({QStringLiteral("get"), kListSchema, kListKey}, &current))
        return false;
    QStringList list;
    // Earlier entries of this program leave the list, and the new ones are numbered again from 1,
    // so a run with fewer entries leaves no stale paths listed.
    for (const QString& path : parseList(current))
        if (!path.startsWith(kFolder + kOurs))
            list << path;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const QString path = kFolder + kOurs + QString::number(i + 1) + QLatin1Char('/');
        const QString schema = kEntrySchema + QLatin1Char(':') + path;
        const Entry& entry = entries[i];
        for (const auto& [key, value] : {std::pair{QStringLiteral("name"), entry.name},
                                         std::pair{QStringLiteral("command"), entry.command},
                                         std::pair{QStringLiteral("binding"), entry.binding}})
            if (!run({QStringLiteral("set"), schema, key, quoted(value)}))
                return false;
        list << path;
    }
    // The list is written last, so it names only entries whose keys were all set.
    return run({QStringLiteral("set"), kListSchema, kListKey, listText(list)});
}
