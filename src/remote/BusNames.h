// The session-bus names of one program name: the own interface's and the MPRIS player's.
#pragma once

#include <QString>

namespace remote {

inline const QString kObjectPath = QStringLiteral("/de/quellmark/Horchwerk");
inline const QString kInterface = QStringLiteral("de.quellmark.Horchwerk");
inline const QString kMprisPath = QStringLiteral("/org/mpris/MediaPlayer2");

struct BusNames {
    QString service; // de.quellmark.Horchwerk
    QString mpris;   // org.mpris.MediaPlayer2.horchwerk

    // The names follow the instance rule, one program per program name. The program's own name
    // ("horch" as the instance lock spells it, in any case) gets the plain names; any other name is
    // appended as one more element, lower case, every character outside a-z, 0-9 and _ turned into
    // _, with a _ in front of a leading digit: "horch-test" gives de.quellmark.Horchwerk.horch_test
    // and org.mpris.MediaPlayer2.horchwerk.horch_test.
    static BusNames forProgram(const QString& lockName);
};

} // namespace remote
