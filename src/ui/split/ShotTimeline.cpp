/*
 * Stacks the strip, the sensitivity slider, the tiles and the hint over one shared model. The
 * slider writes the sensitivity into the model; strip and tiles listen to the model's changed
 * signal themselves, so nothing is passed between the widgets here. The follow method looks after
 * the slider alone.
 */
#include "ui/split/ShotTimeline.h"

#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/deck/DeckColors.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/ThemeSlider.h"
#include "ui/kit/ThemeText.h"
#include "ui/split/ShotStrip.h"
#include "ui/split/ShotTiles.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarnwick {

// The slider's two functions hold a reference to the model, which must therefore outlive it. The
// widgets are made without a parent and get one when the layout takes them.
ShotTimeline::ShotTimeline(SplitVideoModel& model, QWidget* parent)
    : QWidget(parent)
    , model_(model)
    , strip_(new ShotStrip(model))
    , slider_(new ThemeSlider({[&model] { return model.sensitivity(); },
                               [&model](double value) { model.setSensitivity(value); }},
                              0, 1, std::nullopt, ThemeSlider::Marks::none(), {}, signalOrange()))
    , tiles_(new ShotTiles(model))
    , hint_(new ThemeText({.size = 12, .tracking = true, .ink = DeckColors::role(Theme::textDim()), .wraps = true},
                          localized(u"Click a shot to leave it out; right-click to merge it with the one before."_s)))
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(16);
    stack->addWidget(strip_);

    auto* sensitivity = new QVBoxLayout;
    sensitivity->setSpacing(6);
    sensitivity->addWidget(slider_);
    auto* ends = new QHBoxLayout;
    ends->setSpacing(0);
    const auto end = [](const QString& text) {
        return new ThemeText({.size = 12, .ink = DeckColors::role(Theme::textDim())}, localized(text));
    };
    ends->addWidget(end(u"Fewer cuts"_s));
    // The stretch takes all spare width and so pushes the two labels to the slider's ends.
    ends->addStretch(1);
    ends->addWidget(end(u"More cuts"_s));
    sensitivity->addLayout(ends);
    stack->addLayout(sensitivity);

    stack->addWidget(tiles_);
    hint_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    stack->addWidget(hint_);
    connect(&model_, &SplitVideoModel::changed, this, &ShotTimeline::follow);
    follow();
}

void ShotTimeline::follow()
{
    slider_->setEnabled(model_.phase() != SplitVideoModel::Phase::splitting);
    // The slider was given a function that reads the sensitivity, so no value is handed over here,
    // only a repaint asked for.
    slider_->update();
}

} // namespace tarnwick
