// The reference for start-up and memory: a Qt Widgets window with one label, nothing else.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Horchwerk"));
    label.show();
    return app.exec();
}
