// The Philips units' fourth pedal (bit 3) does nothing: there is no fourth command, and a foot
// resting on it must not disturb playback.
#include "HidPedalModels.h"

#include <QRegularExpression>
#include <array>

namespace {

// Left is bit 0, middle is bit 1 and right is bit 2 of the first byte. No mask covers bit 3, so
// decodePedalReport ignores it.
constexpr quint8 kBit0 = 0x01;
constexpr quint8 kBit1 = 0x02;
constexpr quint8 kBit2 = 0x04;

// The table is built once, on first call, and shared by every later lookup.
const std::array<HidPedalModel, 3>& listedModels() {
    static const std::array<HidPedalModel, 3> models{{
        {{0x05f3, 0x00ff}, QStringLiteral("VEC Infinity IN-USB"), kBit0, kBit1, kBit2},
        {{0x0911, 0x1844}, QStringLiteral("Philips ACC23x0"), kBit0, kBit1, kBit2},
        {{0x0911, 0x091a}, QStringLiteral("Philips ACC23x0"), kBit0, kBit1, kBit2},
    }};
    return models;
}

} // namespace

std::optional<HidPedalModel> findHidPedalModel(UsbId id, const QList<UsbId>& extra) {
    // Listed models are searched first. An ID in both the list and extra keeps its listed name.
    for (const HidPedalModel& model : listedModels())
        if (model.id == id)
            return model;
    if (!extra.contains(id))
        return std::nullopt;
    // Hex digits come out lowercase and padded to four. Vendor 0x05f3 and product 0x00ff give "USB
    // 05f3:00ff".
    const QString name = QStringLiteral("USB %1:%2")
                             .arg(id.vendor, 4, 16, QLatin1Char('0'))
                             .arg(id.product, 4, 16, QLatin1Char('0'));
    return HidPedalModel{id, name, kBit0, kBit1, kBit2};
}

HeldPedals decodePedalReport(const HidPedalModel& model, quint8 firstByte, bool swapLeftRight) {
    const bool left = firstByte & model.left;
    const bool right = firstByte & model.right;
    // With the usual masks, 0x05 holds rewind and forward, while 0x08 holds nothing. With
    // swapLeftRight, bit 0 becomes forward and bit 2 becomes rewind; middle never moves.
    return {swapLeftRight ? right : left, bool(firstByte & model.middle),
            swapLeftRight ? left : right};
}

QList<UsbId> parseUsbIds(const QStringList& entries) {
    // The match is anchored to exactly four hex digits on each side, in either case. "05F3:00FF"
    // is accepted; "5f3:ff" and "05f3:00ff:1" are skipped.
    static const QRegularExpression pair(QStringLiteral("^([0-9a-fA-F]{4}):([0-9a-fA-F]{4})$"));
    static const QRegularExpression separators(QStringLiteral("[\\s,]+"));
    QList<UsbId> ids;
    for (const QString& entry : entries) {
        // "05f3:00ff, 0911:1844" gives two IDs. Duplicates are kept.
        for (const QString& word : entry.split(separators, Qt::SkipEmptyParts)) {
            const QRegularExpressionMatch match = pair.match(word);
            if (match.hasMatch())
                ids.append({quint16(match.captured(1).toUInt(nullptr, 16)),
                            quint16(match.captured(2).toUInt(nullptr, 16))});
        }
    }
    return ids;
}
