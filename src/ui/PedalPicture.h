// The picture of the pedal search button: a foot pedal with a serial plug on its cable.
#pragma once

#include <QIcon>

namespace Pictures {

QIcon pedalWithPlug();

} // namespace Pictures
