// Dialogs that answer from a script and remember what they showed.
#pragma once

#include "platform/Dialogs.h"
#include "platform/Shell.h"

#include <QStringList>

class FakeDialogs : public Dialogs {
public:
    QStringList shown;      // "message: ...", "error: ...", "yesno: ...", "confirm: ..."
    bool answerYes = false; // for askErrorYesNo
    bool answerOk = true;   // for confirm
    QString fileToOpen;     // empty: the user cancels the open-file dialog
    QString lastFilter;
    int openDialogs = 0;

    void ShowMessage(const QString& text) override { shown << QStringLiteral("message: ") + text; }
    void showError(const QString& text) override { shown << QStringLiteral("error: ") + text; }
    bool askErrorYesNo(const QString& text) override {
        shown << QStringLiteral("yesno: ") + text;
        return answerYes;
    }
    bool confirm(const QString& text) override {
        shown << QStringLiteral("confirm: ") + text;
        return answerOk;
    }
    QString openFile(const QString& filter) override {
        ++openDialogs;
        lastFilter = filter;
        return fileToOpen;
    }
};

class FakeShell : public Shell {
public:
    QStringList opened;
    QStringList trashed;
    bool trashWorks = true;

    void openUrl(const QString& address) override { opened << address; }
    bool moveToTrash(const QString& path) override {
        trashed << path;
        return trashWorks;
    }
};
