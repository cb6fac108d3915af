// uname(2) stands in for the version record of the original platform.
#include "SystemVersion.h"

#include <optional>
#include <sys/utsname.h>

namespace {

// The decimal number at `at`, which moves past it; none when no digit is there.
std::optional<int> numberAt(QStringView text, qsizetype& at) {
    const qsizetype from = at;
    while (at < text.size() && text[at] >= u'0' && text[at] <= u'9')
        ++at;
    if (at == from)
        return std::nullopt;
    return text.sliced(from, at - from).toInt();
}

} // namespace

// The "major.minor" a release such as "6.1.0-28-amd64" starts with.
SystemVersion parseKernelRelease(const QString& release) {
    qsizetype at = 0;
    const std::optional<int> major = numberAt(release, at);
    if (!major || at >= release.size() || release[at] != u'.')
        return {};
    ++at;
    const std::optional<int> minor = numberAt(release, at);
    if (!minor)
        return {};
    return {*major, *minor};
}

SystemVersion Windowsversion_lesen() {
    utsname name{};
    if (::uname(&name) != 0)
        return {};
    return parseKernelRelease(QString::fromLatin1(name.release));
}
