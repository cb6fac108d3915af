// Case folding of A to Z only, so names and extensions compare alike in every locale.
#pragma once

#include <QString>

QString asciiLower(const QString& text);
QString asciiUpper(const QString& text);
