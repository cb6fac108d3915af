// The freedesktop implementations of the shell services.
#pragma once

#include "Shell.h"

class DesktopShell : public Shell {
public:
    void openUrl(const QString& address) override;
    bool moveToTrash(const QString& path) override;
};
