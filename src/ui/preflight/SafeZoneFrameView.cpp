/*
 * Builds a card as one column of header, picture, caption and legend, all made once in the
 * constructor. Later changes of the compact flag or of the card's place run through relayout(),
 * which sets the margins and the picture's height cap together. Theme changes need only a repaint
 * here, since swatches and picture read their colours while painting.
 */
#include "ui/preflight/SafeZoneFrameView.h"

#include "checks/safezone/SafeZoneTexts.h"
#include "core/theme/ControlInk.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/FlowLayout.h"
#include "ui/kit/Mono.h"
#include "ui/kit/PlacementWatch.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/preflight/PreflightCard.h"
#include "ui/preflight/SafeZoneFramePicture.h"

#include <QHBoxLayout>
#include <QPainterPath>
#include <QVBoxLayout>

#include <functional>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// The colours of the legend's keys, in order, as drawn in the picture.
const QList<std::function<QColor()>>& keyColours()
{
    // Functions instead of colours, so that a swatch asks for the theme's present colour at each
    // paint. Their order must match the labels in the card's constructor, which pairs the two by
    // index.
    static const QList<std::function<QColor()>> colours{
        [] { return matchGreen(); }, [] { return Theme::danger(); }, [] { return signalOrange(); }};
    return colours;
}

// A key's swatch: a rounded outline 2 points wide inside a 14 × 10 frame.
class Swatch : public QWidget {
public:
    Swatch(std::function<QColor()> colour, QWidget* parent) : QWidget(parent), colour_(std::move(colour))
    {
        setFixedSize(14, 10);
        // With `this` as context the connection ends with the swatch, so the lambda never runs on
        // a deleted one.
        connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { update(); });
    }
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath outline;
        // Pulled in by half the pen's 2 points: the path measures 12 × 8 and its stroke reaches
        // exactly to the edges of the 14 × 10 frame instead of being cut there.
        outline.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 1, 1);
        painter.strokePath(outline, QPen(Theme::outlineInk(colour_()), 2));
    }

private:
    std::function<QColor()> colour_;
};

ThemeText* dimText(double size, bool wraps, const QString& text, QWidget* parent)
{
    return new ThemeText(
        ThemeText::Style{
            .size = size,
            .tracking = true,
            .ink = [] { return Theme::textDim().resolve(); },
            .wraps = wraps,
        },
        text, parent);
}

} // namespace

SafeZoneFrameView::SafeZoneFrameView(const SafeZoneSnapshot& shot, QWidget* parent)
    : QWidget(parent), shot_(shot), column_(new QVBoxLayout(this))
{
    column_->setSpacing(int(kSpacing));
    column_->addWidget(new Mono(header(shot_), std::nullopt, this));

    const QImage frame = QImage::fromData(shot_.jpeg, "JPEG");
    // Data that does not decode gives a null image; picture_ then stays null, which relayout() and
    // callers of picture() have to allow for.
    if (!frame.isNull()) {
        picture_ = new SafeZoneFramePicture(shot_, frame, this);
        column_->addWidget(picture_);
    }

    ThemeText* caption = dimText(12, true, shot_.caption, this);
    caption->setObjectName(u"caption"_s);
    column_->addWidget(caption);

    auto* legend = new QWidget(this);
    legend->setObjectName(u"legend"_s);
    auto* keys = new FlowLayout(kLegendSpacing, legend);
    keys->setContentsMargins(0, 0, 0, 0);
    const QStringList labels{u"inside the zone"_s, u"enters the zone"_s, u"zone edge"_s};
    // A label added here needs a colour at the same index in keyColours(), as at() does not accept
    // an index past the end.
    for (qsizetype index = 0; index < labels.size(); ++index) {
        auto* key = new QWidget(legend);
        auto* row = new QHBoxLayout(key);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(int(kKeySpacing));
        row->addWidget(new Swatch(keyColours().at(index), key), 0, Qt::AlignVCenter);
        row->addWidget(dimText(11, false, localized(labels.at(index)), key), 0, Qt::AlignVCenter);
        keys->addWidget(key);
    }
    column_->addWidget(legend);

    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { update(); });
    ViewEnvironment::follow<FormCompactKey>(*this, [this] { relayout(); });
    followPlacement(*this, [this] { relayout(); });
    // Sets the first margins and cap; it comes last because it needs the column and picture_ in
    // place.
    relayout();
}

QString SafeZoneFrameView::header(const SafeZoneSnapshot& shot)
{
    if (!shot.time)
        return localized(u"SAFE ZONE / PICTURE"_s);
    return localized(u"SAFE ZONE / FRAME %1"_s).arg(SafeZoneCheck::timeLabel(*shot.time));
}

bool SafeZoneFrameView::compact() const { return ViewEnvironment::value<FormCompactKey>(*this); }

void SafeZoneFrameView::relayout()
{
    // Compact gives margins of 16 and a cap of 300, otherwise 22 and 420. A cap equal to the
    // present one costs nothing, as setMaxHeight() returns early.
    const int inset = int(padding(compact()));
    column_->setContentsMargins(inset, inset, inset, inset);
    if (picture_)
        picture_->setMaxHeight(pictureCap(compact()));
    update();
}

void SafeZoneFrameView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PreflightCard::paint(painter, QRectF(rect()));
}

} // namespace tarnwick
