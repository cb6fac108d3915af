// Builds the form; the components are connected here.
#include "MainWindow.h"

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
    ui_.setupUi(this);
}
