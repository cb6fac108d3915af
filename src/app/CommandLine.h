// The command line: the dictation to open, the actions for the running program, and the
// answers to --help and --version.
#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>

class CommandLine {
public:
    enum class Request { Open, Help, Version, Error };

    CommandLine();

    // Before the application object exists, the arguments still hold Qt's own options
    // (-platform offscreen, -style fusion, -reverse, ...), whose names and values only Qt
    // knows. This reads no more than a request for help or the version, so both are answered
    // without a window system; everything else gives Open and waits for parse().
    Request early(const QStringList& arguments);
    // Once QApplication has taken its own options out: Open, or Error for an unknown option.
    Request parse(const QStringList& arguments);

    // The file named, made absolute against the working folder and cleaned; empty when none was.
    QString file() const;
    // The actions asked for (--play, --toggle, ...), as methods of the running program's bus
    // interface, in the order of --help.
    QStringList actions() const;
    // True with --from-shortcut: the actions come from a desktop's keyboard shortcut, whose
    // auto-repeat while the key is held counts as one press.
    bool fromShortcut() const;
    // Actions or --clarity for the running program, and nothing else: no file, no option that
    // only the window system knows. Such a start needs no display.
    bool onlyForTheRunningProgram(const QStringList& arguments);
    // The words of --clarity for the running program, checked by parse(); empty without it.
    QString clarity() const;
    QString helpText() const;
    QString versionText() const;
    QString errorText() const;

private:
    Request requested() const;

    QCommandLineParser parser_;
    QCommandLineOption help_;
    QCommandLineOption version_;
    QList<QCommandLineOption> actions_;
    QCommandLineOption clarity_;
    QCommandLineOption fromShortcut_;
    QString clarityError_;
};
