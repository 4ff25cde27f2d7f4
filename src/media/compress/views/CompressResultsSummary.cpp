/*
 * Sums up a job in one row of up to three parts: bytes before and after, results that missed the
 * target, and failures. The constructor builds all three once, and follow then refills them from
 * the job and hides those with nothing to tell. The look decides the text colours and how the
 * percentage is rounded.
 */
#include "media/compress/views/CompressResultsSummary.h"

#include "core/files/FileFormatting.h"
#include "core/theme/ThemeRoles.h"
#include "media/compressor/CompressionJob.h"
#include "platform/text/Localization.h"
#include "ui/deck/DeckColors.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/ThemeText.h"

#include <QHBoxLayout>

#include <cmath>
#include <functional>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// Returns a row without a parent; the layout it is added to gives it one. The row in turn takes
// over `text`.
QWidget* labelled(const QString& symbol, const QColor& ink, ThemeText* text)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    line->addWidget(new GlyphImage(symbol, 12, ink), 0, Qt::AlignVCenter);
    line->addWidget(text, 0, Qt::AlignVCenter);
    return row;
}

// The ink is passed on as a function, not as a fixed colour. Only the sheet look uses it;
// otherwise the text is dim whatever its meaning.
ThemeText* summaryText(CompressResultsSummary::Look look, std::function<QColor()> sheetInk)
{
    if (look == CompressResultsSummary::Look::sheet)
        return new ThemeText({.size = 12, .tracking = true, .ink = std::move(sheetInk)});
    return new ThemeText({.size = 12, .tracking = true, .ink = DeckColors::role(Theme::textDim())});
}

} // namespace

CompressResultsSummary::CompressResultsSummary(Look look, QWidget* parent)
    : QWidget(parent)
    , look_(look)
    , totals_(summaryText(look, [] { return Theme::accent(); }))
    , missed_(summaryText(look, [] { return Theme::warning(); }))
    , failed_(summaryText(look, [] { return Theme::danger(); }))
{
    totalsRow_ = labelled(u"checkmark.circle.fill"_s, look == Look::sheet ? Theme::accent() : matchGreen(), totals_);
    missedRow_ = labelled(u"exclamationmark.triangle.fill"_s, Theme::warning(), missed_);
    failedRow_ = labelled(u"xmark.circle.fill"_s, Theme::danger(), failed_);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(totalsRow_, 0, Qt::AlignVCenter);
    row->addWidget(missedRow_, 0, Qt::AlignVCenter);
    row->addWidget(failedRow_, 0, Qt::AlignVCenter);
    row->addStretch(1);
}

// Counts from zero over all outcomes, so it can be called repeatedly without adding anything
// twice.
void CompressResultsSummary::follow(const CompressionJob& job)
{
    qint64 before = 0;
    qint64 after = 0;
    qint64 missed = 0;
    for (const CompressionJob::Result& result : job.outcomes()) {
        before += result.second.before;
        after += result.second.after;
        missed += result.second.hitTarget ? 0 : 1;
    }
    totalsRow_->setVisible(before >= 1);
    // Also keeps the division below from a zero total.
    if (before >= 1) {
        const double share = (1.0 - double(after) / double(before)) * 100;
        // From 1000 to 334 bytes saves 66.6 percent, shown as 66 in the sheet look and 67
        // otherwise.
        const qint64 saving = qint64(look_ == Look::sheet ? std::trunc(share) : std::round(share));
        totals_->setText(formatBytes(before) + u" → "_s + formatBytes(after) + u" (−"_s + QString::number(saving) +
                         u"%)"_s);
    }
    missedRow_->setVisible(missed > 0);
    missed_->setText(localizedNumbers(u"%lld could not reach the target"_s, {missed}));
    const qint64 failures = job.failures().size();
    failedRow_->setVisible(failures > 0);
    failed_->setText(localizedNumbers(u"%lld failed"_s, {failures}));
}

} // namespace tarnwick
