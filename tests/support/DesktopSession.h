// Drives the real program on the test X display: start it, find its window, click, close.
#pragma once

#include <QPoint>
#include <QProcess>
#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

namespace fixtures {

class DesktopSession {
public:
    // A fresh configuration folder, or the one given (kept by an earlier session).
    explicit DesktopSession(const QString& configFolder = QString());
    // True when the tests run with an X display (scripts/testenv).
    static bool available();
    // Runs `command` with `arguments`; returns its standard output, trimmed.
    static QString run(const QString& command, const QStringList& arguments, int timeoutMs = 10000);

    // Starts the program with a fresh configuration folder of its own; `environment` adds to or
    // replaces the test's own variables.
    bool start(const QStringList& arguments,
               const QProcessEnvironment& environment = QProcessEnvironment());
    // The program's main window id, waiting up to `timeoutMs` for it to appear.
    QString waitForWindow(int timeoutMs = 10000);
    // Waits up to `timeoutMs` until the bus names the length of the file the program was started
    // with (read ahead of the engine for an MP3, else once it is open): the window shows before
    // that, and what is clicked from then on waits for the file if it is not open yet.
    bool waitForFile(int timeoutMs = 10000);
    // A property of the running program's own bus interface (Position, Length, File, ...); an
    // invalid value where no program answers.
    static QVariant programProperty(const char* name);
    // A left click at window coordinates.
    void click(int x, int y);
    // A left click at the place `designed` has in a window designed `designedWindow` large: the
    // window and its places grow with the desktop's font.
    void clickDesigned(const QPoint& designed, const QSize& designedWindow);
    // Closes the program the way a session end does (SIGTERM) and waits for it.
    bool close();
    QString configFolder() const { return configFolder_; }
    // Leaves the configuration folder in place after the session, for a later one.
    void keepConfigFolder() { config_.setAutoRemove(false); }
    QProcess& process() { return program_; }

private:
    QTemporaryDir config_;
    QString configFolder_;
    QProcess program_;
    QString window_;
};

// Loads a keyboard layout on the test display and brings the one before back afterwards.
class LayoutOnDisplay {
public:
    explicit LayoutOnDisplay(const QString& layout) {
        const QString query =
            DesktopSession::run(QStringLiteral("setxkbmap"), {QStringLiteral("-query")});
        for (const QString& line : query.split(QLatin1Char('\n')))
            if (line.startsWith(QLatin1String("layout:")))
                previous_ = line.mid(7).trimmed();
        DesktopSession::run(QStringLiteral("setxkbmap"), {layout});
    }
    ~LayoutOnDisplay() {
        DesktopSession::run(QStringLiteral("setxkbmap"),
                            {previous_.isEmpty() ? QStringLiteral("us") : previous_});
    }

private:
    QString previous_;
};

} // namespace fixtures
