// The system's version as one number, major × 10 + minor (the kernel release 6.1 gives 61).
#pragma once

#include <QString>

struct SystemVersion {
    int major = 0;
    int minor = 0;
    int combined() const { return major * 10 + minor; }
};

// Reads the running kernel's release.
SystemVersion Windowsversion_lesen();
// Parses a release text such as "6.1.0-28-amd64"; zeros for what it cannot read.
SystemVersion parseKernelRelease(const QString& release);
