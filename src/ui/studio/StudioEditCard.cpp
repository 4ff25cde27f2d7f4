/*
 * Turns marks at the playhead into cuts and speed changes and lists these for undoing. The buttons
 * and rows only change the model; its signals bring the card back in line. followMarks() answers
 * the marks and the playhead and shows the action buttons once there is a selection. followStyle()
 * answers the style and the project, refreshes the badge, and rebuilds the rows when the cuts or
 * speeds differ from those last shown.
 */
#include "ui/studio/StudioEditCard.h"

#include "capture/studio/StudioModel.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/deck/DeckBadge.h"
#include "ui/deck/DeckColors.h"
#include "ui/deck/DeckSecondaryButton.h"
#include "ui/meetings/PlainTextButton.h"
#include "ui/studio/FlowButtons.h"
#include "ui/studio/StudioEditRow.h"
#include "ui/studio/StudioEditTexts.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace tarnwick {

using namespace Qt::StringLiterals;

namespace {

constexpr int kGap = 14;

QVBoxLayout* stack(QWidget* widget, int spacing)
{
    auto* column = new QVBoxLayout(widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return column;
}

QList<FlowButtons::Item> actionsOf(StudioModel& model)
{
    QList<FlowButtons::Item> items{{u"Cut out"_s, [&model] { model.cutSelection(); }}};
    // Each button keeps its own copy of the rate, as the loop variable is gone by the time of a
    // click, but only refers to the model, which must outlive it.
    for (const double rate : StudioEditCard::kRates)
        items.append({rate == 1 ? u"Normal speed"_s : StudioEditTexts::rateTitle(rate),
                      [&model, rate] { model.setSpeed(rate); }});
    return items;
}

} // namespace

StudioEditCard::StudioEditCard(StudioModel& model, QWidget* parent)
    : StudioEditCard(model, new DeckBadge(QString()), parent)
{
}

StudioEditCard::StudioEditCard(StudioModel& model, DeckBadge* badge, QWidget* parent)
    : DeckCard(u"Cuts and speed"_s, badge, new QWidget, parent)
    , model_(model)
    , badge_(badge)
    , markStart_(new DeckSecondaryButton(u"Mark start"_s, true, [this] {
        // An end from an earlier stretch could lie before the new start: with 10–20 marked and the
        // playhead at 30, keeping the end would leave 30–20.
        model_.setMarkIn(model_.time());
        model_.setMarkOut(std::nullopt);
    }))
    , markEnd_(new DeckSecondaryButton(u"Mark end"_s, true, [this] { model_.setMarkOut(model_.time()); }))
    , clear_(new PlainTextButton({.size = 12, .ink = DeckColors::role(Theme::textDim())}, localized(u"Clear"_s)))
    , hint_(new ThemeText({.size = 11,
                           .tracking = true,
                           .ink = DeckColors::role(Theme::textDim()),
                           .wraps = true},
                          localized(u"Play to a moment and mark the start, then the end — or just mark the start "
                                    u"and move the playhead."_s)))
    , marked_(new QWidget)
    , markedText_(new ThemeText({.size = 12, .tracking = true}))
    , actions_(new FlowButtons(actionsOf(model)))
    , pauses_(new DeckSecondaryButton(u"Speed up pauses ×4"_s, true, [this] { model_.speedUpPauses(); }))
    , list_(new QWidget)
{
    hint_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    connect(clear_, &QAbstractButton::clicked, this, [this] {
        model_.setMarkIn(std::nullopt);
        model_.setMarkOut(std::nullopt);
    });
    pauses_->setToolTip(localized(u"Where nobody speaks for more than 1.5 seconds, the video plays four times faster."_s));

    auto* markRow = new QHBoxLayout;
    markRow->setContentsMargins(0, 0, 0, 0);
    markRow->setSpacing(8);
    markRow->addWidget(markStart_, 0, Qt::AlignVCenter);
    markRow->addWidget(markEnd_, 0, Qt::AlignVCenter);
    markRow->addStretch(1);
    markRow->addSpacing(4);
    markRow->addWidget(clear_, 0, Qt::AlignVCenter);

    QVBoxLayout* markedColumn = stack(marked_, kGap);
    markedColumn->addWidget(markedText_);
    markedColumn->addWidget(actions_);
    stack(list_, kGap);
    // With no cuts or speeds at first, followStyle() returns early, as the shown lists start empty
    // too, so the list has to be hidden here.
    list_->setVisible(false);

    QVBoxLayout* body = stack(content(), kGap);
    body->addLayout(markRow);
    body->addWidget(hint_);
    body->addWidget(marked_);
    body->addWidget(pauses_, 0, Qt::AlignLeft);
    body->addWidget(list_);

    for (auto changed : {&StudioModel::markInChanged, &StudioModel::markOutChanged, &StudioModel::timeChanged})
        connect(&model, changed, this, &StudioEditCard::followMarks);
    connect(&model, &StudioModel::transcriptChanged, this,
            [this] { pauses_->setVisible(!model_.transcript().isEmpty()); });
    connect(&model, &StudioModel::styleChanged, this, &StudioEditCard::followStyle);
    connect(&model, &StudioModel::projectChanged, this, &StudioEditCard::followStyle);
    // The signals report changes only, so the state the model already has is taken over here.
    pauses_->setVisible(!model_.transcript().isEmpty());
    followMarks();
    followStyle();
}

void StudioEditCard::followMarks()
{
    const bool started = model_.markIn().has_value();
    markStart_->setText(localized(started ? u"Move start here"_s : u"Mark start"_s));
    // The two captions differ in width, so the layout must ask for the button's size again.
    markStart_->updateGeometry();
    markEnd_->setEnabled(started);
    clear_->setVisible(started);
    const std::optional<TimeSpan> stretch = model_.selection();
    hint_->setVisible(!stretch);
    marked_->setVisible(stretch.has_value());
    if (stretch)
        markedText_->setText(StudioEditTexts::marked(*stretch));
}

void StudioEditCard::followStyle()
{
    // Comes before the early return because a project change can alter the length while the cuts
    // and speeds stay equal.
    badge_->setText(StudioEditTexts::lengthBadge(model_));
    const StudioStyle& style = model_.style();
    // The signal also comes for style changes that touch neither list, such as the caption size;
    // comparing first keeps the rows from being rebuilt each time.
    if (style.cuts == shownCuts_ && style.speeds == shownSpeeds_)
        return;
    shownCuts_ = style.cuts;
    shownSpeeds_ = style.speeds;
    // An undo button that changed the lists is still sending its click.
    for (StudioEditRow* row : std::as_const(rows_)) {
        row->hide();
        row->deleteLater();
    }
    rows_.clear();
    QList<TimeSpan> cuts = style.cuts;
    // The sort is stable, so spans with equal starts keep the style's order: 8–9, 2–5, 2–3 becomes
    // 2–5, 2–3, 8–9.
    std::ranges::stable_sort(cuts, {}, &TimeSpan::start);
    QList<SpeedSpan> speeds = style.speeds;
    std::ranges::stable_sort(speeds, {}, &SpeedSpan::start);
    auto* column = static_cast<QVBoxLayout*>(list_->layout());
    // Each undo holds a copy of its span, not a position, so neither the sorting nor a later
    // change of the list can make it mean another entry.
    for (const TimeSpan& cut : std::as_const(cuts))
        rows_.append(new StudioEditRow(u"scissors"_s, StudioEditTexts::cutRow(cut), [this, cut] { model_.removeCut(cut); }));
    for (const SpeedSpan& speed : std::as_const(speeds))
        rows_.append(
            new StudioEditRow(u"hare"_s, StudioEditTexts::speedRow(speed), [this, speed] { model_.removeSpeed(speed); }));
    for (StudioEditRow* row : std::as_const(rows_)) {
        column->addWidget(row);
        row->show();
    }
    // An empty list left visible would still take up one gap of the stack.
    list_->setVisible(!rows_.isEmpty());
}

} // namespace tarnwick
