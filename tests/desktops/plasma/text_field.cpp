// A text field to type into: each change of its text is written to the file given, one line each,
// and the line "shown" once the window is shown, so a test knows when it may type.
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
                     [&log](const QString& text) { log.write(text.toUtf8() + '\n'); });
    field.show();
    field.activateWindow();
    field.setFocus();
    QTimer::singleShot(300, [&log] { log.write("shown\n"); });
    return app.exec();
}
