/*
 * Adds up a job's outcomes and shows them in one of two layouts, chosen once at construction. The
 * constructor builds just the widgets of its look and leaves the other look's pointers null, so
 * follow() handles the shared totals first and then branches. follow() recounts from the job's
 * lists on each call and keeps no running sums, so it can be repeated freely.
 */
#include "ui/compress/CompressResultsSummary.h"

#include "core/files/FileFormatting.h"
#include "core/theme/ControlInk.h"
#include "core/theme/ThemeRoles.h"
#include "media/compressor/CompressionJob.h"
#include "platform/text/Localization.h"
#include "ui/deck/DeckColors.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/ThemeText.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cmath>
#include <functional>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// The row's layout takes the text in as a child, so the caller's pointer stays valid as long as
// the row does.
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

ThemeText* sheetText(std::function<QColor()> ink)
{
    return new ThemeText({.size = 12, .tracking = true, .ink = std::move(ink)});
}

} // namespace

CompressResultsSummary::CompressResultsSummary(Look look, QWidget* parent) : QWidget(parent), look_(look)
{
    if (look == Look::deck) {
        tally_ = new ThemeText({.size = 12, .tracking = true, .ink = DeckColors::role(Theme::text())});
        totals_ = new ThemeText({.size = 11, .tracking = true, .ink = DeckColors::role(Theme::textDim())});
        // The deck has no symbol beside its totals, so the text is its own row and follow() can
        // show or hide either form through totalsRow_.
        totalsRow_ = totals_;
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(2);
        column->addWidget(tally_);
        column->addWidget(totals_);
        return;
    }
    totals_ = sheetText([] { return Theme::accent(); });
    missed_ = sheetText([] { return Theme::warningInk().resolve(); });
    failed_ = sheetText([] { return Theme::dangerText(); });
    totalsRow_ = labelled(u"checkmark.circle.fill"_s, Theme::accent(), totals_);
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

// Missed copies are counted within done, not beside it: 5 outcomes of which 2 missed, plus 1
// failure, read "5 done · 2 missed the target · 1 failed" for 6 results. With failures alone the
// done part is dropped.
QString CompressResultsSummary::tally(qint64 done, qint64 missed, qint64 failed)
{
    QStringList parts;
    if (done > 0 || (missed == 0 && failed == 0))
        parts.append(localizedNumbers(u"%lld done"_s, {done}));
    if (missed > 0)
        parts.append(localizedNumbers(u"%lld missed the target"_s, {missed}));
    if (failed > 0)
        parts.append(localizedNumbers(u"%lld failed"_s, {failed}));
    return parts.join(u" · "_s);
}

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
    const qint64 failures = job.failures().size();
    // A total of 0 before hides the row and skips the text, which also keeps the division below
    // from having a zero divisor.
    totalsRow_->setVisible(before >= 1);
    if (before >= 1) {
        const double share = (1.0 - double(after) / double(before)) * 100;
        // The two looks can differ by one percent. From 3000 bytes to 1000 the share is 66.67,
        // which the sheet shows as 66 and the deck as 67.
        const qint64 saving = qint64(look_ == Look::sheet ? std::trunc(share) : std::round(share));
        totals_->setText(formatBytes(before) + u" → "_s + formatBytes(after) + u" (−"_s + QString::number(saving) +
                         u"%)"_s);
    }
    // The deck has to return here, since the missed and failed widgets used below are null in its
    // form.
    if (look_ == Look::deck) {
        tally_->setText(tally(job.outcomes().size(), missed, failures));
        return;
    }
    missedRow_->setVisible(missed > 0);
    missed_->setText(localizedNumbers(u"%lld could not reach the target"_s, {missed}));
    failedRow_->setVisible(failures > 0);
    failed_->setText(localizedNumbers(u"%lld failed"_s, {failures}));
}

} // namespace tarnwick
