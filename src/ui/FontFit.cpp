// Scales a fixed-place form by what its captions need in the font they are shown in.
#include "FontFit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// A "font-size: <n>px" in a style sheet, found by hand: the window's first frame would otherwise
// wait for a regular expression's compiler.
struct PixelFontSize {
    qsizetype start = 0;
    qsizetype length = 0;
    int pixels = 0;
};

std::optional<PixelFontSize> pixelFontSize(const QString& sheet, qsizetype from = 0) {
    static const QString kProperty = QStringLiteral("font-size:");
    for (qsizetype at = sheet.indexOf(kProperty, from); at >= 0;
         at = sheet.indexOf(kProperty, at + 1)) {
        qsizetype digits = at + kProperty.size();
        while (digits < sheet.size() && sheet[digits].isSpace())
            ++digits;
        qsizetype end = digits;
        while (end < sheet.size() && sheet[end] >= u'0' && sheet[end] <= u'9')
            ++end;
        if (end > digits && QStringView(sheet).sliced(end).startsWith(u"px"))
            return PixelFontSize{at, end + 2 - at,
                                 QStringView(sheet).sliced(digits, end - digits).toInt()};
    }
    return std::nullopt;
}

// Only the form's own containers are entered; composite controls keep their inner parts.
bool isContainer(const QWidget& widget) {
    return qobject_cast<const QGroupBox*>(&widget) ||
           widget.metaObject() == &QWidget::staticMetaObject;
}

QString withoutTrailingSpace(QString text) {
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

// The size a control's caption needs to show whole, or an empty size for one without a caption.
QSize captionNeed(QWidget& control) {
    control.ensurePolished();
    const QFontMetrics metrics = control.fontMetrics();
    if (auto* label = qobject_cast<QLabel*>(&control)) {
        const QString text = withoutTrailingSpace(label->text());
        if (text.isEmpty() || label->textFormat() == Qt::RichText)
            return {};
        const QMargins margins = label->contentsMargins();
        return {metrics.horizontalAdvance(text) + margins.left() + margins.right(),
                metrics.height() + margins.top() + margins.bottom()};
    }
    if (auto* box = qobject_cast<QGroupBox*>(&control)) {
        if (box->title().trimmed().isEmpty())
            return {};
        return {box->minimumSizeHint().width(), metrics.height()};
    }
    if (qobject_cast<QCheckBox*>(&control) || qobject_cast<QRadioButton*>(&control)) {
        if (static_cast<QAbstractButton&>(control).text().trimmed().isEmpty())
            return {};
        return {control.sizeHint().width(), metrics.height()};
    }
    if (auto* button = qobject_cast<QPushButton*>(&control)) {
        // The text and the frame around it; a style's least button width is no need of the text.
        const QString text = button->text().trimmed();
        if (text.isEmpty())
            return {};
        const QStyle* style = control.style();
        const int frame = style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &control) +
                          2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &control);
        return {metrics.horizontalAdvance(text) + frame, metrics.height()};
    }
    return {};
}

} // namespace

FontFit::FontFit(QWidget& surface) : surface_(surface) {
    note(surface);
}

void FontFit::note(QWidget& parent) {
    for (QObject* child : parent.children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget || widget->isWindow())
            continue;
        const QString sheet = widget->styleSheet();
        controls_.push_back({widget, widget->geometry(), pixelFontSize(sheet) ? sheet : QString()});
        if (isContainer(*widget))
            note(*widget);
    }
}

void FontFit::fit() {
    scaleFontSizes();
    measure();
    for (const Control& control : controls_)
        if (control.widget)
            control.widget->setGeometry(rect(control.designed));
    if (surfaceSize_)
        surface_.setFixedSize(size(*surfaceSize_));
}

void FontFit::setSurfaceSize(const QSize& designed) {
    surfaceSize_ = designed;
    surface_.setFixedSize(size(designed));
}

// A style sheet's pixel size keeps its proportion to the form's font.
void FontFit::scaleFontSizes() {
    const double grow = double(QFontInfo(surface_.font()).pixelSize()) / kDesignedPixels;
    for (const Control& control : controls_) {
        if (!control.widget || control.styleSheet.isEmpty())
            continue;
        QString sheet = control.styleSheet;
        qsizetype from = 0;
        while (const std::optional<PixelFontSize> size = pixelFontSize(sheet, from)) {
            const int pixels = std::max(1, int(std::lround(size->pixels * grow)));
            const QString replaced = QStringLiteral("font-size: %1px").arg(pixels);
            sheet.replace(size->start, size->length, replaced);
            from = size->start + replaced.size();
        }
        if (control.widget->styleSheet() != sheet)
            control.widget->setStyleSheet(sheet);
    }
}

void FontFit::measure() {
    sx_ = 1.0;
    sy_ = 1.0;
    std::vector<std::pair<QRect, QSize>> needs;
    for (const Control& control : controls_) {
        // A control hidden on purpose shows no caption.
        if (!control.widget || control.designed.isEmpty() || control.widget->isHidden())
            continue;
        const QSize need = captionNeed(*control.widget);
        if (need.isEmpty())
            continue;
        needs.emplace_back(control.designed, need);
        sx_ = std::max(sx_, double(need.width()) / control.designed.width());
        sy_ = std::max(sy_, double(need.height()) / control.designed.height());
    }
    // Scaled edges fall on whole pixels and can take one from an extent: that pixel is added.
    for (const auto& [designed, need] : needs) {
        const QRect placed = rect(designed);
        if (placed.width() < need.width())
            sx_ = std::max(sx_, (need.width() + 1.0) / designed.width());
        if (placed.height() < need.height())
            sy_ = std::max(sy_, (need.height() + 1.0) / designed.height());
    }
}

int FontFit::x(int designed) const {
    return int(std::ceil(designed * sx_ - 1e-9));
}

int FontFit::y(int designed) const {
    return int(std::ceil(designed * sy_ - 1e-9));
}

QSize FontFit::size(const QSize& designed) const {
    return {x(designed.width()), y(designed.height())};
}

QRect FontFit::rect(const QRect& designed) const {
    const int left = x(designed.x());
    const int top = y(designed.y());
    return {left, top, x(designed.x() + designed.width()) - left,
            y(designed.y() + designed.height()) - top};
}

QRect FontFit::designed(const QWidget* control) const {
    for (const Control& noted : controls_)
        if (noted.widget == control)
            return noted.designed;
    return {};
}
