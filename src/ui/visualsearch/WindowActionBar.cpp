/*
 * Builds the bottom row of the visual search window: indexing progress and its text, then the
 * buttons to stop, close and search. Clicks go straight to the job, the close callback or the
 * state. Signals from the job and the state both lead to refresh, which sets the whole row anew
 * from their current values, so the bar keeps no copy that could go stale.
 */
#include "ui/visualsearch/WindowActionBar.h"

#include "core/files/FolderPaths.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "search/indexer/VisualIndexJob.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/ThemeText.h"
#include "ui/strips/ProgressTrack.h"
#include "ui/visualsearch/VisualSearchState.h"

#include <QHBoxLayout>

namespace tarnwick {

// The state is held by reference and must outlive the bar's use of it; `close` must be callable,
// as it is invoked unchecked.
WindowActionBar::WindowActionBar(VisualSearchState& state, std::function<void()> close, QWidget* parent)
    : QWidget(parent), state_(state)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    progress_ = new ProgressTrack;
    progress_->setFixedWidth(160);
    row->addWidget(progress_);
    jobText_ = new ThemeText({.size = 10, .tracking = true, .ink = [] { return Theme::textDim().resolve(); },
                              .elide = Qt::ElideMiddle});
    // The text's own width is ignored, so a long file name is elided instead of widening the
    // window.
    jobText_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(jobText_, 1);
    auto* stop = new SheetButton(localized(QStringLiteral("Stop")), SheetButtonStyle::Weight::danger);
    stop_ = stop;
    connect(stop_, &QAbstractButton::clicked, this, [this] { state_.job().cancel(); });
    row->addWidget(stop_);
    auto* closeButton = new SheetButton(localized(QStringLiteral("Close")), SheetButtonStyle::Weight::normal);
    close_ = closeButton;
    connect(close_, &QAbstractButton::clicked, this, [close = std::move(close)] { close(); });
    row->addWidget(close_);
    auto* search = new SheetButton(localized(QStringLiteral("Search")), SheetButtonStyle::Weight::primary);
    search_ = search;
    connect(search_, &QAbstractButton::clicked, this, [this] { state_.run(); });
    row->addWidget(search_);

    connect(&state_.job(), &VisualIndexJob::changed, this, &WindowActionBar::refresh);
    connect(&state_, &VisualSearchState::changed, this, &WindowActionBar::refresh);
    // Signals report only later changes, so the first state is drawn here.
    refresh();
}

void WindowActionBar::refresh()
{
    const VisualIndexJob& job = state_.job();
    progress_->setVisible(job.running());
    stop_->setVisible(job.running());
    if (job.running()) {
        progress_->setFraction(job.progress());
        // A running job may have no current file yet; the name is then empty.
        const QString name = job.current() ? displayName(*job.current()) : QString();
        jobText_->setText(pseudoMarked(localized(QStringLiteral("Indexing %1…")).arg(name)));
    } else {
        // Without a summary the text is emptied, which removes the last "Indexing" line.
        jobText_->setText(job.summary().value_or(QString()));
    }
    search_->setEnabled(state_.canSearch());
}

} // namespace tarnwick
