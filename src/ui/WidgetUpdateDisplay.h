// The update's display on plain widgets, so the settings window needs only to name its own.
#pragma once

#include "update/UpdateDisplay.h"

class QAbstractButton;
class QProgressBar;
class QWidget;

class WidgetUpdateDisplay : public UpdateDisplay {
public:
    WidgetUpdateDisplay(QWidget& window, QProgressBar& gauge, QAbstractButton& start);

    void setCaption(const QString& text) override;
    void setProgress(int percent) override;
    void disableStart() override;

private:
    QWidget& window_;
    QProgressBar& gauge_;
    QAbstractButton& start_;
};
