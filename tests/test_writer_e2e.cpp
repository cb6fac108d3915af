// A real word processor gets every key of the typed reference: LibreOffice Writer with a German
// document language has the focus under the German layout, and F5 is pressed at three seconds.
#include "control/PositionReference.h"
#include "hotkeys/Hotkeys.h"
#include "platform/x11/X11HotkeyService.h"
#include "platform/x11/XTestKeyInjector.h"
#include "state/Zustand.h"
#include "support/DesktopSession.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <unistd.h>

namespace {

void xdotool(const QStringList& arguments) {
    fixtures::DesktopSession::run(QStringLiteral("xdotool"), arguments);
}

// Writer with a new text document, in a process group of its own so that the office's helper
// processes end with it.
class WriterDocument {
public:
    static QString program() { return QStandardPaths::findExecutable(QStringLiteral("soffice")); }

    bool start() {
        const QString user = profile_.filePath(QStringLiteral("user"));
        QDir().mkpath(user);
        // A profile of its own: no tip-of-the-day dialog to take the focus, German as the
        // document language (which brings Writer's German AutoCorrect table).
        if (!QFile::copy(QStringLiteral(HORCH_WRITER_PROFILE),
                         user + QStringLiteral("/registrymodifications.xcu")))
            return false;
        office_.setChildProcessModifier([] { ::setsid(); });
        office_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        office_.setStandardOutputFile(QProcess::nullDevice());
        office_.start(program(), {QStringLiteral("-env:UserInstallation=file://") + profile_.path(),
                                  QStringLiteral("--writer"), QStringLiteral("--norestore"),
                                  QStringLiteral("--nologo")});
        return office_.waitForStarted(10000);
    }

    // Its first start on a busy machine takes a while.
    bool focus(int timeoutMs) {
        QElapsedTimer clock;
        clock.start();
        while (window_.isEmpty() && clock.elapsed() < timeoutMs) {
            window_ = fixtures::DesktopSession::run(
                          QStringLiteral("xdotool"),
                          {"search", "--onlyvisible", "--name", "LibreOffice Writer"})
                          .split(QLatin1Char('\n'))
                          .last();
            if (window_.isEmpty())
                QTest::qWait(500);
        }
        if (window_.isEmpty())
            return false;
        xdotool({"windowfocus", "--sync", window_});
        return fixtures::DesktopSession::run(QStringLiteral("xdotool"), {"getwindowfocus"}) ==
                   window_ &&
               acceptsTyping(clock, timeoutMs);
    }

    // Copied to the clipboard by Writer itself, as the user would.
    QString text(int timeoutMs = 10000) {
        QApplication::clipboard()->clear();
        xdotool({"key", "ctrl+a", "ctrl+c"});
        QString copied;
        QElapsedTimer clock;
        clock.start();
        while (copied.isEmpty() && clock.elapsed() < timeoutMs) {
            QTest::qWait(200);
            copied = QApplication::clipboard()->text();
        }
        return copied;
    }

    ~WriterDocument() {
        if (office_.state() == QProcess::NotRunning)
            return;
        ::kill(-pid_t(office_.processId()), SIGTERM);
        if (!office_.waitForFinished(5000))
            ::kill(-pid_t(office_.processId()), SIGKILL);
        office_.waitForFinished(5000);
    }

private:
    // The document view comes a while after the window, longer on a busy machine: a probe key is
    // typed until it shows in the document, then taken out again.
    bool acceptsTyping(const QElapsedTimer& clock, int timeoutMs) {
        while (clock.elapsed() < timeoutMs) {
            xdotool({"key", "x"});
            if (text(2000).contains(QLatin1Char('x'), Qt::CaseInsensitive)) {
                xdotool({"key", "ctrl+a", "BackSpace"});
                return true;
            }
        }
        return false;
    }

    QTemporaryDir profile_;
    QProcess office_;
    QString window_;
};

} // namespace

class WriterEndToEndTest : public QObject {
    Q_OBJECT

private slots:
    void everyKeyArrives() {
        if (!fixtures::DesktopSession::available())
            QSKIP("needs the test display (source scripts/testenv)");
        if (WriterDocument::program().isEmpty())
            QSKIP("needs LibreOffice Writer (scripts/deps test)");
        fixtures::LayoutOnDisplay german(QStringLiteral("de"));
        XTestKeyInjector injector;
        QString seconds;
        PositionReference reference(
            injector, [&] { return seconds; }, nullptr);
        X11HotkeyService service({}, false);
        Zustand zustand;
        Hotkeys hotkeys(zustand, service);
        hotkeys.Taste_Index = [&] { reference.typeReference(); };
        hotkeys.Hotkey_initialisieren();
        WriterDocument writer;
        QVERIFY(writer.start());
        QVERIFY2(writer.focus(240000),
                 "Writer did not come up with the focus and a document that takes keys");

        // "<<" and two taps of one key in a row are where a key went missing.
        for (const char* second : {"0", "83", "1100"}) {
            seconds = QString::fromLatin1(second);
            xdotool({"key", "F5"});
            QTest::qWait(1500);
            xdotool({"key", "space"});
        }

        // « and » are Writer's AutoCorrect at work; no key may be missing.
        QString typed = writer.text().trimmed();
        typed.replace(QStringLiteral("«"), QStringLiteral("<<"));
        typed.replace(QStringLiteral("»"), QStringLiteral(">>"));
        QCOMPARE(typed, QStringLiteral("<<0>> <<83>> <<1100>>"));
    }
};

int main(int argc, char** argv) {
    // Without a display the test says so instead of failing to start.
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    WriterEndToEndTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_writer_e2e.moc"
