/*
 * Builds the footer for the model's phase and keeps its contents current. The make method picks
 * the widgets: bar and "Stop" while running, a line and "Close" otherwise, and a main button that
 * splits or shows the files. It keeps pointers to them, through which refresh updates texts,
 * progress and enabled state. As refresh swaps no widgets, a step between running, resting and
 * done needs a new make.
 */
#include "ui/split/SplitFooter.h"

#include "core/theme/Theme.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/deck/DeckColors.h"
#include "ui/deck/DeckFooter.h"
#include "ui/deck/DeckMainButton.h"
#include "ui/deck/DeckProgressColumn.h"
#include "ui/deck/DeckSecondaryButton.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ToolProgressBar.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick {

namespace {

using Phase = SplitVideoModel::Phase;

constexpr int kBarWidth = 220;

} // namespace

SplitFooter::SplitFooter(const SplitVideoModel& model, Actions actions) : model_(model), actions_(std::move(actions)) {}

QString SplitFooter::progressText(const SplitVideoModel& model)
{
    if (model.phase() == Phase::analyzing)
        return localized(u"Finding shots…"_s);
    const qint64 count = model.kept().size();
    // With 4 shots kept, a progress of 0.5 gives trunc(2) + 1 = 3, "shot 3 of 4". At 1.0 the sum
    // would be 5, so it is capped at the count; with none kept the cap gives 0 of 0.
    const qint64 current =
        std::min(qint64(std::trunc(model.progress() * double(std::max<qint64>(count, 1)))) + 1, count);
    return localizedNumbers(u"Saving shot %lld of %lld…"_s, {current, count});
}

QString SplitFooter::mainTitle(const SplitVideoModel& model)
{
    if (!model.analysis())
        return localized(u"Split into shots"_s);
    const qint64 kept = model.kept().size();
    // Covers none as well as one; with none kept, refresh disables the button under this title.
    if (kept < 2)
        return localized(u"Save the shot"_s);
    return localizedNumbers(u"Split into %lld shots"_s, {kept});
}

QString SplitFooter::restingText(const SplitVideoModel& model)
{
    // The empty text makes refresh hide the line until there is an analysis.
    if (!model.analysis())
        return {};
    if (!model.leftOut().isEmpty())
        return localizedNumbers(u"%lld left out"_s, {qint64(model.leftOut().size())});
    return localized(u"Original stays untouched"_s);
}

DeckMainButton* SplitFooter::mainButton() const { return main_; }
DeckSecondaryButton* SplitFooter::secondary() const { return secondary_; }
ThemeText* SplitFooter::line() const { return line_; }
ToolProgressBar* SplitFooter::bar() const { return bar_; }

bool SplitFooter::running() const { return model_.phase() == Phase::analyzing || model_.phase() == Phase::splitting; }

DeckFooter* SplitFooter::make()
{
    auto* leading = new QWidget;
    auto* row = new QHBoxLayout(leading);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    // The resting footer has no bar; a pointer left from an earlier make would have refresh write
    // to that footer's bar.
    bar_ = nullptr;
    if (running()) {
        const DeckProgressColumn progress = deckProgressColumn(kBarWidth);
        bar_ = progress.bar;
        line_ = progress.line;
        row->addWidget(progress.column, 0, Qt::AlignVCenter);
        secondary_ = new DeckSecondaryButton(u"Stop"_s, false, actions_.stop);
    } else {
        const bool done = model_.phase() == Phase::done;
        line_ = new ThemeText({.size = 12,
                               .tracking = true,
                               .ink = done ? std::function<QColor()>(sentGreen) : DeckColors::role(Theme::textDim()),
                               .elide = Qt::ElideMiddle});
        row->addWidget(line_, 0, Qt::AlignVCenter);
        secondary_ = new DeckSecondaryButton(u"Close"_s, false, actions_.close);
    }
    row->addWidget(secondary_, 0, Qt::AlignVCenter);
    row->addStretch(1);
    main_ = model_.phase() == Phase::done
                ? new DeckMainButton(u"Show files"_s, true, u"folder"_s, false, actions_.showFiles)
                : new DeckMainButton(mainTitle(model_), false, u"scissors"_s, false, actions_.split);
    // Runs once all pointers are set, so the footer starts with its texts and states filled in.
    refresh();
    return new DeckFooter(leading, main_);
}

void SplitFooter::refresh()
{
    if (bar_)
        bar_->setFraction(model_.progress());
    const Phase phase = model_.phase();
    if (line_) {
        line_->setText(running() ? progressText(model_) : phase == Phase::done ? model_.doneText() : restingText(model_));
        line_->setVisible(!line_->text().isEmpty());
    }
    // When done, the button reads "Show files" and stays enabled; mainTitle would overwrite that.
    if (main_ && phase != Phase::done) {
        const QString title = mainTitle(model_);
        // A new title changes the button's width, so the layout is told, but only when the title
        // really differs.
        if (main_->text() != title) {
            main_->setText(title);
            main_->updateGeometry();
        }
        // Splitting can start only from the ready phase with at least one shot kept, so the button
        // is off during analysis and saving.
        main_->setActionEnabled(model_.phase() == Phase::ready && !model_.kept().isEmpty());
    }
}

} // namespace tarnwick
