/*
 * Shows a listing's title and item count beside a button that runs the caller's way back.
 * setListing stores the raw title and asks for a repaint; the translated text and the dot's colour
 * are derived from it at each paint. Only the button is a child widget, and the painted text ends
 * just before it, so placeButton has to run whenever the row's size or the button's font changes.
 */
#include "ui/pathbar/VirtualListingRow.h"

#include "core/files/FinderTags.h"
#include "core/theme/ThemePalette.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "platform/text/Localization.h"
#include "ui/kit/ThemedInk.h"
#include "ui/strips/StripText.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace tarnwick {
namespace {

constexpr double kSpacing = 5;

// A borderless text button in the accent colour.
class TextButton : public QAbstractButton {
public:
    TextButton(const QString& title, QWidget* parent) : QAbstractButton(parent)
    {
        setText(localized(title));
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::PointingHandCursor);
    }

    static QFont buttonFont() { return Typography::contentFont(12); }

    QSize sizeHint() const override
    {
        return {int(std::ceil(QFontMetricsF(buttonFont()).horizontalAdvance(text()))) + 4, 22};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setFont(buttonFont());
        QColor ink = Theme::accent();
        if (isDown())
            ink.setAlphaF(0.6f);
        painter.setPen(ink);
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
};

} // namespace

VirtualListingRow::VirtualListingRow(std::function<void()> back, QWidget* parent)
    : QWidget(parent), back_(new TextButton(QStringLiteral("Back to Folder"), this))
{
    connect(back_, &QAbstractButton::clicked, this, [back = std::move(back)] {
        if (back)
            back();
    });
}

void VirtualListingRow::setListing(const QString& title, qsizetype found)
{
    if (title == title_ && found == found_)
        return;
    title_ = title;
    found_ = found;
    update();
}

QString VirtualListingRow::shownTitle() const { return localized(title_); }

QString VirtualListingRow::foundText() const
{
    return localizedNumbers(QStringLiteral("· %lld found"), {qint64(found_)});
}

// Works on the raw title, as a translated one need not hold the prefix. "Tag: Red" gives "Red",
// and a title without the prefix is looked up whole. The copy is needed because remove changes the
// string in place.
QColor VirtualListingRow::dotColor() const { return tagColor(QString(title_).remove(QStringLiteral("Tag: "))); }

void VirtualListingRow::placeButton()
{
    const QSize hint = back_->sizeHint();
    // Right-aligned and centred in height: in a row of 300 by 28, a hint of 80 by 22 gives x 220
    // and y 3.
    back_->setGeometry(width() - hint.width(), (height() - hint.height()) / 2, hint.width(), hint.height());
}

void VirtualListingRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeButton();
}

void VirtualListingRow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange)
        placeButton();
}

void VirtualListingRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double middle = height() / 2.0;
    painter.setPen(Qt::NoPen);
    painter.setBrush(dotColor());
    painter.drawEllipse(QRectF(0, middle - kDot / 2, kDot, kDot));

    double left = kDot + kSpacing;
    // With the button at x 220 the text may run to 215, which leaves the title 199 from its start
    // at 16.
    const double right = back_->x() - kSpacing;
    const QFont titleFont = StripText::tracked(Typography::contentFont(12, QFont::Medium));
    const QFontMetricsF titleMetrics(titleFont);
    const QString title = titleMetrics.elidedText(shownTitle(), Qt::ElideRight, std::max(0.0, right - left));
    painter.setFont(titleFont);
    painter.setPen(Theme::text().resolve());
    painter.drawText(QRectF(left, 0, std::max(0.0, right - left), height()), Qt::AlignVCenter | Qt::AlignLeft,
                     title);
    // Measures the elided text, so the count follows what was drawn: a title 60 wide moves left
    // from 16 to 81. A title that fills its space moves it past right, which is why the widths
    // below are held at 0 or more.
    left += titleMetrics.horizontalAdvance(title) + kSpacing;

    const QFont countFont = StripText::tracked(Typography::contentFont(12));
    painter.setFont(countFont);
    painter.setPen(themedInk(&ThemePalette::pathTextDim, Theme::textDim().resolve()));
    const QString found = QFontMetricsF(countFont).elidedText(foundText(), Qt::ElideRight, std::max(0.0, right - left));
    painter.drawText(QRectF(left, 0, std::max(0.0, right - left), height()), Qt::AlignVCenter | Qt::AlignLeft, found);
}

} // namespace tarnwick
