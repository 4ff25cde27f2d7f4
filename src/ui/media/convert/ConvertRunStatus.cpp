/*
 * Shows how many files a job has created and how many failed, as two parts with a symbol and a
 * text each. Both signals of the job lead to refresh(), which reads the two counts afresh and
 * hides a part whose count is zero. No count is stored here.
 */
#include "ui/media/convert/ConvertRunStatus.h"

#include "core/theme/ThemeRoles.h"
#include "media/convert/ConversionJob.h"
#include "media/convert/ConvertNotes.h"
#include "ui/deck/DeckSymbol.h"
#include "ui/kit/ThemeText.h"

#include <QHBoxLayout>

namespace tarnwick {
namespace {

QWidget* part(const QString& symbol, ThemeText* text, std::function<QColor()> ink)
{
    auto* holder = new QWidget;
    auto* line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    line->addWidget(new DeckSymbol(symbol, 12, ink));
    line->addWidget(text);
    return holder;
}

} // namespace

ConvertRunStatus::ConvertRunStatus(ConversionJob& job, QWidget* parent)
    : QWidget(parent)
    , job_(job)
    , created_(new ThemeText({.size = 12, .ink = [] { return Theme::accentInk().resolve(); }}))
    , failed_(new ThemeText({.size = 12, .ink = [] { return Theme::danger(); }}))
{
    createdPart_ = part(QStringLiteral("checkmark.circle.fill"), created_, [] { return Theme::accent(); });
    failedPart_ = part(QStringLiteral("xmark.circle.fill"), failed_, [] { return Theme::danger(); });
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(createdPart_);
    row->addWidget(failedPart_);
    connect(&job_, &ConversionJob::outputsChanged, this, [this] { refresh(); });
    connect(&job_, &ConversionJob::failuresChanged, this, [this] { refresh(); });
    // The job may already hold results when the view is made. The parts are in the row by now;
    // showing a widget that has no parent would open it as a window.
    refresh();
}

void ConvertRunStatus::refresh()
{
    const qsizetype outputs = job_.outputs().size();
    const qsizetype failures = job_.failures().size();
    created_->setText(ConvertNotes::createdText(outputs));
    failed_->setText(ConvertNotes::failedText(failures));
    createdPart_->setVisible(outputs > 0);
    failedPart_->setVisible(failures > 0);
}

bool ConvertRunStatus::showsCreated() const
{
    // isHidden() tells whether this part itself was hidden, so the answer holds even before the
    // view is on screen, when isVisible() would be false.
    return !createdPart_->isHidden();
}

bool ConvertRunStatus::showsFailed() const
{
    return !failedPart_->isHidden();
}

} // namespace tarnwick
