/*
 * Shows the outcome of a preflight run as a number, two lines of text and an end mark. The card
 * keeps no results itself: on each signal of the state, follow() asks PreflightSummary for all the
 * parts again, from the same reports. The compact flag changes only the spacing, through
 * relayout().
 */
#include "ui/preflight/PreflightSummaryCard.h"

#include "checks/preflight/PreflightSheetState.h"
#include "checks/preflight/PreflightSummary.h"
#include "core/theme/ControlInk.h"
#include "core/theme/ThemeRoles.h"
#include "ui/deck/DeckHeroNumber.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/preflight/PreflightCard.h"
#include "ui/preflight/PreflightIndicator.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace tarnwick {

PreflightSummaryCard::PreflightSummaryCard(const PreflightSheetState& state, QWidget* parent)
    : QWidget(parent), state_(state), row_(new QHBoxLayout(this))
{
    // The colour is a function over the state, not a fixed value, so it can be worked out again
    // from the current reports: green at 0, orange from 1 on.
    hero_ = new DeckHeroNumber(QString(), std::nullopt, [this] {
        // The signal colours darkened where the light grounds would leave
        // them under 4.5:1.
        return Theme::readable(PreflightSummary::heroCount(state_.reports()) >= 1 ? signalOrange() : matchGreen());
    });
    headline_ = new ThemeText({.size = 22, .weight = QFont::Medium, .tracking = true, .wraps = true, .lines = 2});
    detail_ = new ThemeText({.size = 12,
                             .tracking = true,
                             .ink = [] { return Theme::textDim().resolve(); },
                             .wraps = true,
                             .lines = 2});
    indicator_ = new PreflightIndicator;

    auto* words = new QVBoxLayout;
    words->setContentsMargins(0, 0, 0, 0);
    words->setSpacing(6);
    words->addWidget(headline_);
    words->addWidget(detail_);
    row_->addWidget(hero_, 0, Qt::AlignVCenter);
    row_->addLayout(words, 1);
    row_->addSpacing(8);
    row_->addWidget(indicator_, 0, Qt::AlignVCenter);

    // The current file is followed too, because the detail line is made from it during a run.
    for (const auto signal : {&PreflightSheetState::runningChanged, &PreflightSheetState::reportsChanged,
                              &PreflightSheetState::currentChanged})
        connect(&state_, signal, this, &PreflightSummaryCard::follow);
    ViewEnvironment::follow<FormCompactKey>(*this, [this] { relayout(); });
    relayout();
    follow();
}

void PreflightSummaryCard::follow()
{
    const QList<Preflight::Report>& reports = state_.reports();
    // Pads to two digits without cutting longer numbers: 0 gives "00", 7 gives "07", 123 gives
    // "123". The cast makes the argument fit %lld whatever type the count has.
    hero_->setValue(QString::asprintf("%02lld", qint64(PreflightSummary::heroCount(reports))));
    // The hero's colour hangs on the reports as well, so a repaint is asked for along with the new
    // value.
    hero_->update();
    headline_->setText(PreflightSummary::headline(state_.running(), reports));
    detail_->setText(PreflightSummary::detail(state_.running(), state_.current(), reports));
    indicator_->setKind(PreflightSummary::indicator(state_.running(), reports));
}

// Compact gives 16 of padding with gaps of 14; otherwise both are 24.
void PreflightSummaryCard::relayout()
{
    const bool compact = ViewEnvironment::value<FormCompactKey>(*this);
    const int padding = compact ? 16 : 24;
    row_->setContentsMargins(padding, padding, padding, padding);
    row_->setSpacing(compact ? 14 : 24);
}

void PreflightSummaryCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PreflightCard::paint(painter, rect());
}

} // namespace tarnwick
