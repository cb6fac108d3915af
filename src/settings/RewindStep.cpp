// One rule for the status panel and the settings window alike.
#include "settings/RewindStep.h"

namespace rewind_step {

QString label(int halfSeconds) {
    QString text = QString::number(halfSeconds / 2);
    if (halfSeconds % 2 != 0)
        text += QStringLiteral(",5");
    return text;
}

} // namespace rewind_step
