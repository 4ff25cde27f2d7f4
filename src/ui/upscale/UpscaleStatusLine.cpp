/*
 * Shows one of four states of the upscale sheet: a missing model, a running job, a summary or
 * nothing. All rows are built once in the constructor; follow() picks the state, shows the
 * matching row, refreshes the summary texts and ends with progressed(). progressed() touches only
 * the bar and the current file's name, so it can be called alone between state changes. The sheet
 * is held by reference and must outlive the line.
 */
#include "ui/upscale/UpscaleStatusLine.h"

#include "core/files/FolderPaths.h"
#include "core/theme/ControlInk.h"
#include "core/theme/ThemeRoles.h"
#include "media/upscaler/UpscalerFailure.h"
#include "platform/text/Localization.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ToolProgressBar.h"
#include "ui/upscale/UpscaleSheetState.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cmath>
#include <functional>

using namespace Qt::StringLiterals;

namespace tarnwick {
// Hands back the row and writes the text's pointer through the reference. The ink is called once
// right here for the glyph and passed on as a function to the text, so it must be callable
// already. The row has no parent until the caller places it.
QWidget* UpscaleStatusLine::symbolLine(const QString& symbol, std::function<QColor()> ink, ThemeText*& text)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    auto* glyph = new GlyphImage(symbol, 12, ink());
    text = new ThemeText({.size = 12, .tracking = true, .ink = ink});
    line->addWidget(glyph);
    line->addWidget(text);
    line->addStretch(1);
    return row;
}

QWidget* UpscaleStatusLine::missingModelLine(ThemeText*& text)
{
    QWidget* row =
        symbolLine(u"exclamationmark.triangle.fill"_s, [] { return Theme::warningInk().resolve(); }, text);
    text->setText(Upscaler::Failure::noModel().message());
    return row;
}

// The row initializers also write warning_, upscaled_ and failed_ through their reference
// parameter. Those members are declared after their rows and have no default value; adding "=
// nullptr" in the class would run later and wipe the pointers.
UpscaleStatusLine::UpscaleStatusLine(const UpscaleSheetState& sheet, QWidget* parent)
    : QWidget(parent)
    , sheet_(sheet)
    , warningRow_(missingModelLine(warning_))
    , running_(new QWidget)
    , overall_(new ToolProgressBar([] { return Theme::accent(); }))
    , current_(new ThemeText({.size = 10, .tracking = true, .ink = [] { return Theme::textDim().resolve(); },
                              .elide = Qt::ElideMiddle}))
    , summary_(new QWidget)
    , upscaledRow_(symbolLine(u"checkmark.circle.fill"_s, [] { return Theme::accentText(); }, upscaled_))
    , failedRow_(symbolLine(u"xmark.circle.fill"_s, [] { return Theme::dangerText(); }, failed_))
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addWidget(warningRow_);

    auto* running = new QVBoxLayout(running_);
    running->setContentsMargins(0, 0, 0, 0);
    running->setSpacing(4);
    running->addWidget(overall_);
    running->addWidget(current_);
    current_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    stack->addWidget(running_);

    auto* summary = new QHBoxLayout(summary_);
    summary->setContentsMargins(0, 0, 0, 0);
    summary->setSpacing(8);
    // The stretch on both sides centres the summary, also when only one of its two rows shows.
    summary->addStretch(1);
    summary->addWidget(upscaledRow_);
    summary->addWidget(failedRow_);
    summary->addStretch(1);
    stack->addWidget(summary_);
    follow();
}

// For example, 12 pictures in 2.5 seconds give "12 upscaled in 3 s", and 0.4 seconds give "0 s".
QString UpscaleStatusLine::upscaledText(qsizetype count, double seconds)
{
    return localizedNumbers(u"%lld upscaled in %lld s"_s, {count, qint64(std::llround(seconds))});
}

void UpscaleStatusLine::follow()
{
    const UpscaleJob& job = sheet_.job();
    // The order of the tests is the priority: a missing model wins over a running job, and a
    // running job hides results it already has until it stops.
    if (!sheet_.modelAvailable())
        shown_ = Shown::missingModel;
    else if (job.running())
        shown_ = Shown::running;
    else if (job.outcomes().isEmpty() && job.failures().isEmpty())
        shown_ = Shown::nothing;
    else
        shown_ = Shown::summary;
    warningRow_->setVisible(shown_ == Shown::missingModel);
    running_->setVisible(shown_ == Shown::running);
    summary_->setVisible(shown_ == Shown::summary);
    // Hidden whole, so its row takes no spacing; a line not placed yet
    // must not become a window of its own.
    if (parentWidget())
        setVisible(shown_ != Shown::nothing);

    // Set in every state, since the hidden summary_ hides both rows with it. Five outcomes and no
    // failure leave just the first row.
    upscaledRow_->setVisible(!job.outcomes().isEmpty());
    upscaled_->setText(upscaledText(job.outcomes().size(), job.seconds()));
    failedRow_->setVisible(!job.failures().isEmpty());
    failed_->setText(localizedNumbers(u"%lld failed"_s, {job.failures().size()}));
    progressed();
}

void UpscaleStatusLine::progressed()
{
    const UpscaleJob& job = sheet_.job();
    overall_->setFraction(job.overall());
    // The job may have no current file; the name is then empty.
    current_->setText(localized(u"Upscaling %1…"_s).arg(job.current() ? lastPathComponent(*job.current()) : QString()));
}

} // namespace tarnwick
