// Line-based ini reading and writing: the hand-over file may hold entries of others.
#include "update/IniText.h"

#include <cctype>

namespace {

QString trimmedText(const QByteArray& line) {
    return QString::fromUtf8(line).trimmed();
}

// "[name]" gives name; anything else gives nothing.
std::optional<QString> sectionName(const QByteArray& line) {
    // "[]" gives an empty name, and "[ a ]" gives "a".
    const QString text = trimmedText(line);
    if (text.size() < 2 || !text.startsWith(QLatin1Char('[')) || !text.endsWith(QLatin1Char(']')))
        return std::nullopt;
    return text.mid(1, text.size() - 2).trimmed();
}

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The part before "=" of a key line, or nothing for comments and lines without "=".
std::optional<QString> keyName(const QByteArray& line) {
    const QString text = trimmedText(line);
    const qsizetype equals = text.indexOf(QLatin1Char('='));
    // equals is -1 without "=" and 0 when the line begins with it, as in "=x"; neither has a key.
    if (equals <= 0 || text.startsWith(QLatin1Char(';')))
        return std::nullopt;
    return text.left(equals).trimmed();
}

} // namespace

// After "0x" only hexadecimal digits are read, up to the first other character: "0x1Fz" gives 31,
// and a bare "0x" gives 0, since an empty number fails.
int parseIniInteger(const QString& text) {
    const QString t = text.trimmed();
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        qsizetype end = 2;
        // A character outside Latin-1 turns into 0 here, which is no hexadecimal digit.
        while (end < t.size() && std::isxdigit(static_cast<unsigned char>(t.at(end).toLatin1())))
            ++end;
        bool ok = false;
        const int value = int(t.mid(2, end - 2).toUInt(&ok, 16));
        return ok ? value : 0;
    }
    // An optional sign, then ASCII digits only: "42abc" gives 42, "-" or "abc" gives 0.
    qsizetype end = (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) ? 1 : 0;
    // isDigit also accepts digits of other scripts, which toInt would not read.
    while (end < t.size() && t.at(end).isDigit() && t.at(end).unicode() < 128)
        ++end;
    bool ok = false;
    const int value = t.left(end).toInt(&ok);
    return ok ? value : 0;
}

IniText::IniText(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return;
    // A trailing newline leaves an empty last piece, which is no line: "a\nb\n" splits into "a",
    // "b", "" and keeps "a" and "b".
    lines_ = bytes.split('\n');
    endsWithLineEnd_ = bytes.endsWith('\n');
    if (endsWithLineEnd_)
        lines_.removeLast();
    // The first line alone decides the line end that toBytes writes between all lines.
    const bool crlf = !lines_.isEmpty() && lines_.first().endsWith('\r');
    lineEnd_ = crlf ? "\r\n" : "\n";
    for (QByteArray& line : lines_)
        if (line.endsWith('\r'))
            line.chop(1);
}

int IniText::sectionLine(const QString& section) const {
    for (int i = 0; i < lines_.size(); ++i) {
        const auto name = sectionName(lines_[i]);
        if (name && sameName(*name, section))
            return i;
    }
    return -1;
}

int IniText::sectionEnd(int sectionLine) const {
    int i = sectionLine + 1;
    while (i < lines_.size() && !sectionName(lines_[i]))
        ++i;
    return i;
}

int IniText::keyLine(int sectionLine, const QString& key) const {
    const int end = sectionEnd(sectionLine);
    for (int i = sectionLine + 1; i < end; ++i) {
        const auto name = keyName(lines_[i]);
        if (name && sameName(*name, key))
            return i;
    }
    return -1;
}

std::optional<QString> IniText::value(const QString& section, const QString& key) const {
    const int s = sectionLine(section);
    if (s < 0)
        return std::nullopt;
    const int k = keyLine(s, key);
    if (k < 0)
        return std::nullopt;
    const QString text = trimmedText(lines_[k]);
    // The value is everything after the first "=": "k = a=b" gives "a=b".
    return text.mid(text.indexOf(QLatin1Char('=')) + 1).trimmed();
}

int IniText::integer(const QString& section, const QString& key) const {
    const auto text = value(section, key);
    return text ? parseIniInteger(*text) : 0;
}

void IniText::setValue(const QString& section, const QString& key, const QString& value) {
    // The new line is written as key=value without spaces, whatever form the old line had.
    const QByteArray entry = (key + QLatin1Char('=') + value).toUtf8();
    const int s = sectionLine(section);
    if (s < 0) {
        lines_ << (QLatin1Char('[') + section + QLatin1Char(']')).toUtf8() << entry;
        return;
    }
    const int k = keyLine(s, key);
    if (k >= 0) {
        lines_[k] = entry;
        return;
    }
    // After the section's last non-empty line, so the blank line before the next section stays.
    int at = sectionEnd(s);
    // With "[s]", "a=1", "", "[next]", sectionEnd gives 3 and the walk back stops at 2, so "b=2"
    // goes between "a=1" and the blank line.
    while (at > s + 1 && lines_[at - 1].trimmed().isEmpty())
        --at;
    lines_.insert(at, entry);
}

QByteArray IniText::toBytes() const {
    // An empty line list gives empty bytes, even when a line end was expected at the end.
    QByteArray bytes = lines_.join(lineEnd_);
    if (endsWithLineEnd_ && !lines_.isEmpty())
        bytes += lineEnd_;
    return bytes;
}
