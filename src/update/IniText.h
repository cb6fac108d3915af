// An ini file's text, read and changed the way the old profile functions did: names are found
// without regard to case, and a change touches only its own line.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

class IniText {
public:
    IniText() = default;
    explicit IniText(const QByteArray& bytes);

    // The first value of the key in the first section of that name, trimmed.
    std::optional<QString> value(const QString& section, const QString& key) const;
    // The value as an integer: "0x" reads hexadecimal, leading digits decimal; absent or not a
    // number gives 0.
    int integer(const QString& section, const QString& key) const;

    // Replaces the key's line, or adds it at the end of its section, or adds the section at the
    // end; every other line stays as it was.
    void setValue(const QString& section, const QString& key, const QString& value);

    QByteArray toBytes() const;

private:
    // The index of the line of "[section]", or -1.
    int sectionLine(const QString& section) const;
    // One past the section's last line (the next section's line or the end).
    int sectionEnd(int sectionLine) const;
    // The index of the key's line within [sectionLine + 1, end), or -1.
    int keyLine(int sectionLine, const QString& key) const;

    QList<QByteArray> lines_; // without line ends
    QByteArray lineEnd_ = "\n";
    bool endsWithLineEnd_ = true;
};

// The profile functions' reading of a number; see IniText::integer.
int parseIniInteger(const QString& text);
