// What the desktop does for us: web pages, outside programs, the trash.
#pragma once

#include <QString>
#include <QStringList>

class Shell {
public:
    virtual ~Shell() = default;
    // Opens a web page in the user's browser; the outcome is not reported.
    virtual void openUrl(const QString& address) = 0;
    // Moves a file to the desktop's trash; false when it could not be moved.
    virtual bool moveToTrash(const QString& path) = 0;
};
