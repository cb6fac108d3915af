// The dialogs as Qt shows them, parented to the main window.
#pragma once

#include "platform/Dialogs.h"

#include <QString>

class QWidget;

class QtDialogs : public Dialogs {
public:
    // The title of every message box: the program's name, as the user knows it.
    static inline const QString kTitle = QStringLiteral("Horchwerk");

    explicit QtDialogs(QWidget* parent) : parent_(parent) {}
    void ShowMessage(const QString& text) override;
    void showError(const QString& text) override;
    bool askErrorYesNo(const QString& text) override;
    bool confirm(const QString& text) override;
    QString openFile(const QString& filter) override;

private:
    QWidget* parent_;
};
