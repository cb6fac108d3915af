// Each choice takes effect at once: the format for the next F5, the offset saved with the marker.
#include "ui/ReferenceStyleBox.h"

#include "files/Markers.h"
#include "i18n/Texte.h"
#include "settings/ReferenceFormat.h"
#include "settings/SettingsChoices.h"
#include "state/Zustand.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <algorithm>

namespace {

// Ten days: past any recording, and a time of day fits.
constexpr int kLargestOffset = 864000;
// 4512 s is 1 h 15 min 12 s, so the examples in the format box show hours, minutes and seconds all
// nonzero.
constexpr int kExampleSecond = 4512;
// The gap in pixels round the row and between its controls.
constexpr int kMargin = 8;

} // namespace

ReferenceStyleBox::ReferenceStyleBox(SettingsChoices& choices, Markers* markers, const Texte& texte,
                                     QWidget* parent)
    : QGroupBox(parent), choices_(choices), markers_(markers), texte_(texte),
      format_(new QComboBox(this)), offsetCaption_(new QLabel(this)), offset_(new QSpinBox(this)) {
    setObjectName(QStringLiteral("referenceStyle"));
    format_->setObjectName(QStringLiteral("referenceFormat"));
    offset_->setObjectName(QStringLiteral("referenceOffset"));
    // The examples show the format better than a name could.
    for (int number = 0; number < reference::kFormatCount; ++number)
        format_->addItem(reference::text(reference::Format(number), kExampleSecond));
    offset_->setRange(0, kLargestOffset);
    offset_->setSuffix(QStringLiteral(" s"));
    // activated fires only on a user's choice, not on setCurrentIndex, so fill() never stores
    // back; the index is taken as the format number.
    connect(format_, &QComboBox::activated, this,
            [this](int index) { choices_.setVerweisformat(index); });
    // editingFinished comes on Enter or on leaving the box, so the offset is saved once per edit;
    // without markers the value goes nowhere.
    connect(offset_, &QSpinBox::editingFinished, this, [this] {
        if (markers_)
            markers_->setVersatz(offset_->value());
    });
}

void ReferenceStyleBox::fill() {
    // Blocked so that putting in the stored values is not taken for a user's edit.
    const QSignalBlocker quietFormat(format_);
    const QSignalBlocker quietOffset(offset_);
    format_->setCurrentIndex(int(reference::formatFromNumber(choices_.zustand().Verweisformat)));
    offset_->setValue(markers_ ? markers_->versatz() : 0);
    // The offset is editable only when markers exist and hold an entry; without markers it shows
    // 0.
    offset_->setEnabled(markers_ && markers_->hasEntry());
}

void ReferenceStyleBox::applyTexts() {
    setTitle(texte_.txt_Gruppe_Verweis);
    offsetCaption_->setText(texte_.txt_Verweis_Versatz);
}

int ReferenceStyleBox::placeBelow(int top, int width) {
    const int rowHeight = std::max(format_->sizeHint().height(), offset_->sizeHint().height());
    const int rowTop = fontMetrics().height() + kMargin / 2;
    const int formatWidth = format_->sizeHint().width();
    format_->setGeometry(kMargin, rowTop, formatWidth, rowHeight);
    // Example: a 150 px format box spans 8 to 158, so the caption starts at 174, two margins to
    // its right.
    const int captionLeft = kMargin * 3 + formatWidth;
    offsetCaption_->setGeometry(captionLeft, rowTop, offsetCaption_->sizeHint().width(), rowHeight);
    const int offsetLeft = captionLeft + offsetCaption_->sizeHint().width() + kMargin;
    offset_->setGeometry(offsetLeft, rowTop, std::max(90, offset_->sizeHint().width()), rowHeight);
    setGeometry(kMargin, top, width, rowTop + rowHeight + kMargin);
    // QRect::bottom is top + height - 1: with top 100 and height 60 the caller gets 159.
    return geometry().bottom();
}
