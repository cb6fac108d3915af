// Caption, progress bar and button, each set as the update reaches it.
#include "ui/WidgetUpdateDisplay.h"

#include <QAbstractButton>
#include <QProgressBar>
#include <QWidget>

WidgetUpdateDisplay::WidgetUpdateDisplay(QWidget& window, QProgressBar& gauge,
                                         QAbstractButton& start)
    : window_(window), gauge_(gauge), start_(start) {}

void WidgetUpdateDisplay::setCaption(const QString& text) {
    window_.setWindowTitle(text);
}

void WidgetUpdateDisplay::setProgress(int percent) {
    gauge_.setValue(percent);
}

void WidgetUpdateDisplay::disableStart() {
    start_.setEnabled(false);
}
