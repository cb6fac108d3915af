// What the update shows in the settings window: its caption as the status line, the progress
// bar and the "jetzt" button.
#pragma once

#include <QString>

class UpdateDisplay {
public:
    virtual ~UpdateDisplay() = default;
    virtual void setCaption(const QString& text) = 0;
    // 0 to 100.
    virtual void setProgress(int percent) = 0;
    // Nothing enables it again during the run.
    virtual void disableStart() = 0;
};
