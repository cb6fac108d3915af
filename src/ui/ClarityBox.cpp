// The group holds no state of its own: it shows the menu's filters and hands each click to it.
#include "ui/ClarityBox.h"

#include "engine/ClaritySettings.h"
#include "i18n/Texte.h"
#include "settings/ClarityText.h"
#include "ui/ClarityMenu.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <algorithm>

namespace {

// Pieces on one row are kMargin * 2 apart, rows are kMargin / 2 apart, and the group keeps kMargin
// free at its edges.
constexpr int kMargin = 8;

// The menu's texts without their accelerator marks, which belong to the menu.
QString withoutAccelerator(const QString& text) {
    return QString(text).remove(QLatin1Char('&'));
}

} // namespace

ClarityBox::ClarityBox(ClarityMenu& menu, const Texte& texte, QWidget* parent)
    : QGroupBox(parent), menu_(menu), texte_(texte), channelCaption_(new QLabel(this)),
      channel_(new QComboBox(this)) {
    setObjectName(QStringLiteral("clarity"));
    // The names follow the order of switches_, and switch i stands for menu entry All + i, so this
    // order must match ClarityMenu's entries.
    static const std::array<const char*, 4> names = {"clarityAll", "claritySpeechLevel",
                                                     "clarityNoise", "clarityLowCut"};
    for (size_t i = 0; i < switches_.size(); ++i) {
        switches_[i] = new QCheckBox(this);
        switches_[i]->setObjectName(QLatin1String(names[i]));
        connect(switches_[i], &QCheckBox::clicked, this, [this, i](bool on) {
            // The box sets no check itself: chosenBy builds the settings from the player's current
            // ones, and the menu's changed signal then runs fill.
            menu_.setClarity(menu_.chosenBy(ClarityMenu::Entry(ClarityMenu::All + int(i)), on));
        });
    }
    channelCaption_->setObjectName(QStringLiteral("clarityChannelCaption"));
    channel_->setObjectName(QStringLiteral("clarityChannel"));
    // Three empty items give indices 0 to 2 before applyTexts names them; index i stands for menu
    // entry Both + i.
    channel_->addItems({QString(), QString(), QString()});
    // activated comes only from the user, so the setCurrentIndex in fill does not lead back here.
    connect(channel_, &QComboBox::activated, this, [this](int index) {
        menu_.setClarity(menu_.chosenBy(ClarityMenu::Entry(ClarityMenu::Both + index), true));
    });
    connect(&menu_, &ClarityMenu::changed, this, &ClarityBox::fill);
    fill();
}

void ClarityBox::fill() {
    const audio::ClaritySettings settings = menu_.clarity();
    // "All" shows as checked only when turning every filter on would change nothing.
    const std::array<bool, 4> on = {clarity::allOn(settings) == settings, settings.speechLevel,
                                    settings.noise, settings.lowCut};
    for (size_t i = 0; i < switches_.size(); ++i) {
        // The blockers keep mirroring the menu from sending any signal of these widgets back to
        // it.
        const QSignalBlocker quiet(switches_[i]);
        switches_[i]->setChecked(on[i]);
    }
    const QSignalBlocker quiet(channel_);
    // The channel's value is the combo index: Both is item 0, Left 1, Right 2.
    channel_->setCurrentIndex(int(settings.channel));
}

void ClarityBox::applyTexts() {
    setTitle(texte_.txt_Gruppe_Klang);
    const std::array<const QString*, 4> captions = {
        &texte_.txt_Klang_alle, &texte_.txt_Klang_Sprachpegel, &texte_.txt_Klang_Rauschminderung,
        &texte_.txt_Klang_Tiefensperre};
    for (size_t i = 0; i < switches_.size(); ++i)
        switches_[i]->setText(withoutAccelerator(*captions[i]));
    channelCaption_->setText(texte_.txt_Klang_Kanal);
    const std::array<const QString*, 3> channels = {
        &texte_.txt_Klang_beide, &texte_.txt_Klang_links, &texte_.txt_Klang_rechts};
    for (int i = 0; i < 3; ++i)
        channel_->setItemText(i, withoutAccelerator(*channels[size_t(i)]));
}

int ClarityBox::placeBelow(int top, int width) {
    const int rowHeight =
        std::max(switches_[0]->sizeHint().height(), channel_->sizeHint().height());
    // The first row starts below the title's line height.
    int rowTop = fontMetrics().height() + kMargin / 2;
    int left = kMargin;
    // Each piece goes on the row while it fits, else starts the next one.
    auto place = [&](int pieceWidth) {
        // A piece wraps only when it is not first on its row, so a piece wider than the group
        // still gets a row of its own. For example, with width 300 and two pieces 120 wide, the
        // first sits at 8 and left becomes 144; the second fits, since 264 ≤ 292, and left becomes
        // 280; a third piece 100 wide gives 380 > 292 and moves to the next row.
        if (left > kMargin && left + pieceWidth > width - kMargin) {
            left = kMargin;
            rowTop += rowHeight + kMargin / 2;
        }
        const QPoint at(left, rowTop);
        left += pieceWidth + kMargin * 2;
        return at;
    };
    for (QCheckBox* box : switches_)
        box->setGeometry(
            QRect(place(box->sizeHint().width()), box->sizeHint().expandedTo(QSize(0, rowHeight))));
    const int captionWidth = channelCaption_->sizeHint().width();
    int channelWidth = 0;
    for (int i = 0; i < channel_->count(); ++i)
        channelWidth = std::max(channelWidth,
                                channel_->fontMetrics().horizontalAdvance(channel_->itemText(i)));
    // Room is left for the widest item text plus the arrow, taken as rowHeight, and margins, but
    // never less than the combo's own size hint.
    channelWidth = std::max(channel_->sizeHint().width(), channelWidth + rowHeight + kMargin * 2);
    const QPoint at = place(captionWidth + kMargin + channelWidth);
    channelCaption_->setGeometry(at.x(), at.y(), captionWidth, rowHeight);
    channel_->setGeometry(at.x() + captionWidth + kMargin, at.y(), channelWidth, rowHeight);
    // The height ends one margin below the last row; QRect::bottom() is top + height - 1.
    setGeometry(kMargin, top, width, rowTop + rowHeight + kMargin);
    return geometry().bottom();
}
