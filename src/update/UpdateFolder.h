// Where an update's files are kept: the program's folder while it may be written to (a copy in
// the user's home), else the user's data folder (an installation under /usr, which is also
// never written to as root).
#pragma once

#include <QString>
#include <QStringList>

class UpdateFolder {
public:
    // The saved descriptor; the remote one has another name.
    static constexpr char kDescriptorFile[] = "update.ini";

    // `programFile` is the running program's full path.
    explicit UpdateFolder(const QString& programFile);

    // With a trailing separator; created when it is the data folder.
    QString path() const { return path_; }
    QString file(const QString& name) const { return path_ + name; }
    // The program file's name: "horch".
    QString programName() const { return programName_; }
    // The program file's name with its extension changed to ".ini": "horch.ini".
    QString handOverFile() const;

    // $XDG_DATA_HOME/Quellmark/Horchwerk/
    static QString userDataFolder();

private:
    QString path_;
    QString programName_;
};
