// The early reading takes every word after a single dash as one option name, so that Qt's
// "-reverse" is not read as the letters r, e, v (and so --version).
#include "app/CommandLine.h"

#include "files/PathRules.h"
#include "remote/Actions.h"
#include "settings/ClarityText.h"

#include <QCoreApplication>

// Options are registered in this order (help, version, each action of remote::kActions, clarity,
// from-shortcut), which is also the order --help lists them; help_ and version_ take whatever the
// parser's add calls return.
CommandLine::CommandLine()
    : help_(parser_.addHelpOption()), version_(parser_.addVersionOption()),
      clarity_(QStringLiteral("clarity"),
               QStringLiteral("Switches the running program's clarity filters, for example "
                              "speech-level=on,noise=on,low-cut=on,channel=left (all=on or "
                              "all=off switches the first three together)."),
               QStringLiteral("FILTERS")),
      fromShortcut_(QStringLiteral("from-shortcut"),
                    QStringLiteral("The actions come from a keyboard shortcut of the desktop, "
                                   "which runs them again while the key is held: a press acts "
                                   "once.")) {
    parser_.setApplicationDescription(QStringLiteral(
        "Horchwerk plays dictations for typing them out: foot pedal, "
        "system-wide function keys and typed position references. It plays WAV, "
        "MP3, WMA, M4A, AAC, MP4, MOV, 3GP, Opus, Ogg, WebM, FLAC, AMR, AIFF and MP2 "
        "files. Qt's standard options (-platform, -style, -display, -reverse, ...) "
        "work too."));
    parser_.addPositionalArgument(QStringLiteral("FILE"),
                                  QStringLiteral("The dictation to open (optional). While "
                                                 "Horchwerk runs, the running one opens it."));
    // actions_ receives one option per entry of remote::kActions, at the same index, so actions()
    // can map an option set back to its method by position.
    for (const remote::Action& action : remote::kActions) {
        actions_ << QCommandLineOption(QString::fromLatin1(action.option),
                                       QString::fromLatin1(action.description));
        parser_.addOption(actions_.back());
    }
    parser_.addOption(clarity_);
    parser_.addOption(fromShortcut_);
}

CommandLine::Request CommandLine::early(const QStringList& arguments) {
    // Long-option reading holds only for this one parse; its success is ignored, and the default
    // compacted reading is restored before parse() runs.
    parser_.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Unknown options are expected here: they are Qt's, or parse() reports them.
    parser_.parse(arguments);
    parser_.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    return requested();
}

CommandLine::Request CommandLine::parse(const QStringList& arguments) {
    if (!parser_.parse(arguments))
        return Request::Error;
    // Cleared first, so errorText() shows a clarity reason only when this call's clarity check
    // failed.
    clarityError_.clear();
    // A --clarity value that clarity::parse rejects makes the whole command line an Error, with
    // the reason kept for errorText().
    if (parser_.isSet(clarity_) && !clarity::parse(clarity(), {}, &clarityError_))
        return Request::Error;
    return requested();
}

bool CommandLine::fromShortcut() const {
    return parser_.isSet(fromShortcut_);
}

// parse() runs here, so a start asking for help, the version or with an error never counts;
// "--play" alone gives true, "--play a.mp3" gives false because of the file.
bool CommandLine::onlyForTheRunningProgram(const QStringList& arguments) {
    return parse(arguments) == Request::Open && parser_.positionalArguments().isEmpty() &&
           (!actions().isEmpty() || !clarity().isEmpty());
}

QString CommandLine::clarity() const {
    return parser_.isSet(clarity_) ? parser_.value(clarity_) : QString();
}

// Help is checked before version, so "--help --version" answers with help.
CommandLine::Request CommandLine::requested() const {
    // --help-all, which the parser adds, gets the same help; its description names Qt's options.
    if (parser_.isSet(help_) || parser_.isSet(QStringLiteral("help-all")))
        return Request::Help;
    if (parser_.isSet(version_))
        return Request::Version;
    return Request::Open;
}

QString CommandLine::file() const {
    // Only the first positional argument is used; any further file names are ignored.
    return files::absoluteCleanPath(parser_.positionalArguments().value(0));
}

QStringList CommandLine::actions() const {
    QStringList methods;
    // Index i of actions_ matches kActions[i], so the methods come out in the table's order, not
    // in the order typed.
    for (qsizetype i = 0; i < actions_.size(); ++i)
        if (parser_.isSet(actions_[i]))
            methods << QString::fromLatin1(remote::kActions[size_t(i)].method);
    return methods;
}

QString CommandLine::helpText() const {
    return parser_.helpText();
}

QString CommandLine::versionText() const {
    return QCoreApplication::applicationName() + QLatin1Char(' ') +
           QCoreApplication::applicationVersion() + QLatin1Char('\n');
}

QString CommandLine::errorText() const {
    // A clarity reason wins over the parser's own error text.
    const QString reason = clarityError_.isEmpty() ? parser_.errorText() : clarityError_;
    return QCoreApplication::applicationName() + QStringLiteral(": ") + reason + QLatin1Char('\n');
}
