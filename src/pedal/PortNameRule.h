// The port names the user may choose: "COM1" to "COM8", typed in any case.
#pragma once

#include <QString>

// The name in ASCII capitals when it is one of "COM1" to "COM8"; empty for anything else.
QString portNameOrEmpty(const QString& text);
