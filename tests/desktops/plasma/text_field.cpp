// A text field to type into: writes to the file given, one line each, "shown" once the window is
// shown (a test knows when it may type), "text:" with its text at each change, and "inactive" or
// "active" when another window takes the keyboard or gives it back.
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    QFile log(QString::fromLocal8Bit(argv[1]));
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text |
                  QIODevice::Unbuffered))
        return 1;
    QLineEdit field;
    field.setWindowTitle(QStringLiteral("Text field"));
    field.resize(400, 40);
    QObject::connect(&field, &QLineEdit::textChanged,
                     [&log](const QString& text) { log.write("text:" + text.toUtf8() + '\n'); });
    field.show();
    field.activateWindow();
    field.setFocus();
    QTimer::singleShot(300, [&log, &app] {
        log.write("shown\n");
        QObject::connect(&app, &QGuiApplication::applicationStateChanged,
                         [&log](Qt::ApplicationState state) {
                             log.write(state == Qt::ApplicationActive ? "active\n" : "inactive\n");
                         });
    });
    return app.exec();
}
