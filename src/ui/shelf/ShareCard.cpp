/*
 * Draws a rounded card with a badge, a title above a one-line value, and an optional trailing
 * widget. setLook() is the one way in for content: it stores the look, then hands tint, symbol,
 * progress and title to the child widgets. The value line keeps no copy of its text but reads the
 * card's stored look whenever it measures or paints. Colours come from functions called while
 * painting, so they follow the theme in force at that moment.
 */
#include "ui/shelf/ShareCard.h"

#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeSpec.h"
#include "core/theme/Typography.h"
#include "ui/kit/ThemeText.h"
#include "ui/shelf/ShareBadge.h"
#include "ui/shelf/ShelfLook.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace tarnwick {
namespace {

// The value: its parts side by side on one line.
class ValueLine : public QWidget {
public:
    explicit ValueLine(const ShareCard& card) : card_(card)
    {
        // The width hint is ignored so that a long value is cut instead of widening the card; the
        // height stays that of the font.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }

    QFont font() const
    {
        QFont font = Typography::contentFont(card_.look().valueSize, card_.look().valueWeight);
        font.setLetterSpacing(QFont::AbsoluteSpacing, Theme::resolved().tracking);
        return font;
    }
    QSize sizeHint() const override
    {
        const QFontMetricsF metrics(font());
        return QSize(int(std::ceil(metrics.horizontalAdvance(card_.valueText()))), int(std::ceil(metrics.height())));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setFont(font());
        const QFontMetricsF metrics(font());
        const QList<ShareCard::Part>& parts = card_.look().value;
        // Only the first part gives way: at width 200 with 30 taken by the later parts, it is cut
        // to fit 170. The floor of zero covers later parts that alone exceed the line.
        double rest = 0;
        for (qsizetype index = 1; index < parts.size(); ++index)
            rest += metrics.horizontalAdvance(parts[index].text);
        double x = 0;
        for (qsizetype index = 0; index < parts.size(); ++index) {
            QString text = parts[index].text;
            if (index == 0)
                text = metrics.elidedText(text, Qt::ElideMiddle, std::max(0.0, width() - rest));
            painter.setPen(parts[index].ink ? parts[index].ink() : Theme::sidebarText(1).resolve());
            const double advance = metrics.horizontalAdvance(text);
            // The rectangle has one spare unit against clipping, but x moves by the plain advance
            // so the parts stay joined.
            painter.drawText(QRectF(x, 0, advance + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, text);
            x += advance;
        }
    }

private:
    const ShareCard& card_;
};

} // namespace

// The children are made without a parent and get one through the layouts, the trailing widget
// included. The closing setLook() supplies the title and accessible name, which the initialisers
// leave unset.
ShareCard::ShareCard(const Look& look, QWidget* trailing, QWidget* parent)
    : QWidget(parent)
    , look_(look)
    , badge_(new ShareBadge(look.tint, look.symbol, look.progress, look.done))
    , title_(new ThemeText({.size = 9.5, .tracking = true, .ink = sidebarDimInk(), .elide = Qt::ElideRight}))
    , value_(new ValueLine(*this))
    , trailing_(trailing)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 5, 8, 5);
    row->setSpacing(8);
    row->addWidget(badge_, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    title_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(title_);
    texts->addWidget(value_);
    row->addLayout(texts, 1);
    if (trailing_)
        row->addWidget(trailing_, 0, Qt::AlignVCenter);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setLook(look);
}

void ShareCard::setLook(const Look& look)
{
    // Stored first, because valueText() and the value line read look_, not the argument.
    look_ = look;
    badge_->setTint(look.tint);
    badge_->setSymbol(look.symbol);
    if (badge_->progress() != look.progress)
        badge_->setProgress(look.progress);
    if (badge_->done() != look.done)
        badge_->setDone(look.done);
    title_->setText(look.title);
    value_->setAccessibleName(valueText());
    // A new size or weight changes the line's height, so the layout must ask for its hint again.
    value_->updateGeometry();
    value_->update();
}

QString ShareCard::valueText() const
{
    QString text;
    for (const Part& part : look_.value)
        text += part.text;
    return text;
}

std::function<QColor()> ShareCard::sidebarInk()
{
    return [] { return Theme::sidebarText(1).resolve(); };
}

std::function<QColor()> ShareCard::sidebarDimInk()
{
    return [] { return Theme::sidebarTextDim(0.9).resolve(); };
}

void ShareCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = ShelfLook::shareRadius();
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(shape, Theme::sidebarCard().resolve());
}

} // namespace tarnwick
