// The rewind step: stored in half seconds, held to a range, shown in seconds with ",5".
#pragma once

#include <QString>

namespace rewind_step {

inline constexpr int kMin = 1;  // half seconds
inline constexpr int kMax = 20; // half seconds

// 6 gives "3", 7 gives "3,5".
QString label(int halfSeconds);

} // namespace rewind_step
