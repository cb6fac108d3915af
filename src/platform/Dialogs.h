// Modal message boxes and the open-file dialog, behind a seam so that tests answer from a script.
#pragma once

#include <QString>

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // A plain message box with OK.
    virtual void ShowMessage(const QString& text) = 0;
    // A message dialog of type error with OK.
    virtual void showError(const QString& text) = 0;
    // A message dialog of type error with Yes and No; true for Yes.
    virtual bool askErrorYesNo(const QString& text) = 0;
    // A confirmation with OK and Cancel; true for OK.
    virtual bool confirm(const QString& text) = 0;
    // The open-file dialog with a filter of "description|patterns|..." pairs; the chosen path,
    // or empty when the user cancelled.
    virtual QString openFile(const QString& filter) = 0;
};
