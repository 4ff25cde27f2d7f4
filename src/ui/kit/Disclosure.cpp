/*
 * Builds a foldable section from a self-painted header button and a body that exists only while
 * open. The caller's binding holds the flag: a click writes the opposite value to it, and
 * refresh() reads it back, turns the triangle and builds or deletes the body. shown_ remembers the
 * state last applied, so a refresh without a change neither rebuilds nor emits toggled. Code that
 * changes the flag by itself has to call refresh() afterwards.
 */
#include "ui/kit/Disclosure.h"

#include "core/theme/Theme.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "platform/text/Localization.h"

#include <QBoxLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace tarnwick {
namespace {

constexpr double kTriangle = 6;
constexpr double kGap = 6;

} // namespace

// The null label makes the shared constructor return before it lays out a row, which leaves the
// title to paintEvent.
DisclosureHeader::DisclosureHeader(const QString& title, QWidget* parent) : DisclosureHeader(static_cast<QWidget*>(nullptr), parent)
{
    setText(title);
}

DisclosureHeader::DisclosureHeader(QWidget* label, QWidget* parent) : QAbstractButton(parent), label_(label)
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    // The tracking in the title's font comes from the theme, so a change can alter the width and
    // not just the colour.
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] {
        updateGeometry();
        update();
    });
    if (!label_)
        return;
    // The label is part of the button: a click on its words opens too.
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* row = new QHBoxLayout(this);
    // The margin of 6 + 6 = 12 keeps the label clear of the triangle, which paintEvent draws
    // there.
    row->setContentsMargins(int(kTriangle + kGap), 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(label_);
}

void DisclosureHeader::setOpen(bool open)
{
    open_ = open;
    update();
}

QFont DisclosureHeader::titleFont() const
{
    QFont font = Typography::contentFont(13);
    font.setLetterSpacing(QFont::AbsoluteSpacing, Theme::resolved().tracking);
    return font;
}

QSize DisclosureHeader::sizeHint() const
{
    // With a label the size comes from the row layout, its left margin included.
    if (label_)
        return QWidget::sizeHint();
    const QFontMetricsF metrics(titleFont());
    // Rounded up so the title is not cut: a text 57.2 wide gives 69.2, then 70.
    return {int(std::ceil(kTriangle + kGap + metrics.horizontalAdvance(text()))), int(std::ceil(metrics.height()))};
}

void DisclosureHeader::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = Theme::textDim().resolve();
    // The triangle points right while closed and down while open.
    const QPointF centre(kTriangle / 2, height() / 2.0);
    QPainterPath triangle;
    if (open_) {
        // In a header 16 high the centre is (3, 8) and the corners are (0, 6), (6, 6) and (3, 11).
        triangle.moveTo(centre + QPointF(-kTriangle / 2, -kTriangle / 3));
        triangle.lineTo(centre + QPointF(kTriangle / 2, -kTriangle / 3));
        triangle.lineTo(centre + QPointF(0, kTriangle / 2));
    } else {
        triangle.moveTo(centre + QPointF(-kTriangle / 3, -kTriangle / 2));
        triangle.lineTo(centre + QPointF(kTriangle / 2, 0));
        triangle.lineTo(centre + QPointF(-kTriangle / 3, kTriangle / 2));
    }
    triangle.closeSubpath();
    painter.fillPath(triangle, ink);
    if (label_)
        return;
    painter.setFont(titleFont());
    painter.setPen(ink);
    painter.drawText(QRectF(kTriangle + kGap, 0, width() - kTriangle - kGap, height()),
                     Qt::AlignLeft | Qt::AlignVCenter, text());
}

Disclosure::Disclosure(const QString& title, SmallSwitch::Binding open, Body body, QWidget* parent)
    : Disclosure(new DisclosureHeader(localized(title)), std::move(open), std::move(body), parent)
{
}

Disclosure::Disclosure(QWidget* label, SmallSwitch::Binding open, Body body, QWidget* parent)
    : Disclosure(new DisclosureHeader(label), std::move(open), std::move(body), parent)
{
}

Disclosure::Disclosure(DisclosureHeader* header, SmallSwitch::Binding open, Body body, QWidget* parent)
    : QWidget(parent), open_(std::move(open)), build_(std::move(body)), column_(new QVBoxLayout(this)),
      header_(header)
{
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(9);
    column_->addWidget(header_, 0, Qt::AlignLeft);
    connect(header_, &QAbstractButton::clicked, this, [this] {
        open_.set(!open_.get());
        refresh();
    });
    // Applies the starting flag: an open section gets its body here, a closed one builds nothing.
    refresh();
}

void Disclosure::setTitle(const QString& title)
{
    header_->setText(localized(title));
    header_->updateGeometry();
}

void Disclosure::refresh()
{
    const bool open = open_.get();
    header_->setOpen(open);
    // Compares with shown_ and not with body_, so a builder that returned null still counts as
    // open and is not called again.
    if (open == isOpen())
        return;
    // Set before the builder runs, so a refresh from inside it finds the state applied and
    // returns.
    shown_ = open;
    if (open) {
        body_ = build_();
        if (body_)
            column_->addWidget(body_);
    } else {
        // Deleting the body also takes it out of the column. Whatever state its widgets held goes
        // with it, and the next opening calls the builder anew.
        delete body_;
        body_ = nullptr;
    }
    Q_EMIT toggled(open);
}

} // namespace tarnwick
