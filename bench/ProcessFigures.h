// What a running process costs, read from /proc while it runs.
#pragma once

#include <QtGlobal>
#include <map>

// Nanoseconds each of the process's threads has run so far (from their schedstat), by thread id.
std::map<qint64, qint64> threadRunNs(qint64 pid);
// The run time since `before` (an earlier threadRunNs), threads started since then included.
qint64 runNsSince(qint64 pid, const std::map<qint64, qint64>& before);
// Voluntary and involuntary context switches of all the process's threads so far.
qint64 contextSwitches(qint64 pid);
// The process's peak resident set (VmHWM), in kB; -1 when it cannot be read.
qint64 peakRssKb(qint64 pid);
// The sound server of the test environment (its socket in PULSE_SERVER), or -1.
qint64 testSoundServerPid();
