/*
 * Shows and controls the indexing of folders for visual search. build makes the whole group, and
 * render fills in what changes while it is up, so build ends by calling render. Handlers write the
 * setting and start or stop the indexer, and the change signals of both lead back to render. The
 * folder list is a copy in roots_, fetched again after a removal, which also queues a new build.
 */
#include "ui/settings/VisualIndexGroup.h"

#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"
#include "platform/text/Localization.h"
#include "search/index/VisualIndex.h"
#include "search/indexer/BackgroundIndexer.h"
#include "ui/kit/SettingsGroup.h"
#include "ui/kit/SettingsRow.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/SmallSwitch.h"
#include "ui/settings/SettingsControls.h"
#include "ui/theme/SegmentedChoice.h"
#include "ui/visualsearch/IndexScheduleEditor.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QVBoxLayout>

#include <algorithm>

namespace tarnwick {
namespace {

// Must stay in the order of the segment labels in build, as one index serves both.
const QList<qint64> kIntervals{10, 30, 60, 180};

QString shortTime(const QDateTime& date) { return QLocale().toString(date.time(), QLocale::ShortFormat); }

} // namespace

VisualIndexGroup::VisualIndexGroup(Defaults& settings, BackgroundIndexer& indexer, VisualIndex& index,
                                   QWidget* parent)
    : QWidget(parent), settings_(settings), indexer_(indexer), index_(index), roots_(index.roots()),
      openFailure_(index.openFailure())
{
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    // The rows must exist before the signals are connected, since render uses their pointers
    // unchecked.
    build();
    connect(&indexer_, &BackgroundIndexer::changed, this, &VisualIndexGroup::render);
    connect(&settings_, &Defaults::changed, this, [this](const QString& key) {
        if (key == QLatin1StringView(BackgroundIndexer::kEnabledKey)
            || key == QLatin1StringView(BackgroundIndexer::kIntervalKey))
            render();
    });
}

bool VisualIndexGroup::enabled() const
{
    return settings_.flag(QString::fromLatin1(BackgroundIndexer::kEnabledKey));
}

// Ends a pass under way and begins the loop again. Run Now, Stop and a change of interval all rest
// on this.
void VisualIndexGroup::restart()
{
    indexer_.stop();
    indexer_.start();
}

// The first state that applies wins: off, running, held, then the times of the passes. A last pass
// at 14:05 and a next one at 14:35 read "Last pass 14:05 · next 14:35" in a 24-hour locale; a
// summary is added only beside a last pass.
QString VisualIndexGroup::backgroundStatus(bool enabled, const BackgroundIndexer& indexer)
{
    if (!enabled)
        return localized(QStringLiteral("Off."));
    if (indexer.running())
        return pseudoMarked(localized(QStringLiteral("Indexing %1…"))
                                .arg(indexer.current() ? indexer.current()->fileName() : QString()));
    if (indexer.hold())
        return pseudoMarked(localized(QStringLiteral("Paused: %1. Retries every minute.")).arg(*indexer.hold()));
    QStringList parts;
    if (indexer.lastPass())
        parts << pseudoMarked(localized(QStringLiteral("Last pass %1")).arg(shortTime(*indexer.lastPass())))
                + (indexer.lastSummary() ? QStringLiteral(" — ") + *indexer.lastSummary() : QString());
    if (indexer.nextPass())
        parts << pseudoMarked(localized(QStringLiteral("next %1")).arg(shortTime(*indexer.nextPass())));
    return parts.isEmpty() ? localized(QStringLiteral("Waiting for the first pass."))
                           : parts.join(QStringLiteral(" · "));
}

// Runs again after a removal, so it overwrites the member pointers; the old controls go with the
// group replaced at the end.
void VisualIndexGroup::build()
{
    auto* fresh = new SettingsGroup(QStringLiteral("Visual search index"));
    if (openFailure_)
        fresh->addRow(new SettingsRow(localized(QStringLiteral("Index")), *openFailure_, nullptr, false));
    const QString enabledKey = QString::fromLatin1(BackgroundIndexer::kEnabledKey);
    background_ = SettingsControls::smallSwitch([this] { return enabled(); },
                                                [this, enabledKey](bool on) {
                                                    // Stored first, so enabled() already gives the new
                                                    // answer if the indexer reports a change.
                                                    settings_.set(enabledKey, on);
                                                    if (on)
                                                        indexer_.start();
                                                    else
                                                        indexer_.stop();
                                                });
    freshRow_ = fresh->addRow(SettingsControls::builtRow("Keep the index fresh in the background", QString(), background_));

    runNow_ = SettingsControls::button("Run Now", SheetButtonStyle::Weight::normal, [this] {
        // Checked at the click too: nothing happens while a pass runs or background indexing is
        // off.
        if (enabled() && !indexer_.running())
            restart();
    });
    // Stop ends the pass under way; background indexing stays on, so the
    // loop starts the next pass as soon as this one has ended.
    stop_ = SettingsControls::button("Stop", SheetButtonStyle::Weight::danger, [this] { restart(); });
    auto* buttons = new QWidget;
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(runNow_);
    row->addWidget(stop_);
    statusRow_ = fresh->addRow(SettingsControls::builtRow("Status", QString(), buttons));

    // A stored interval outside the list, such as 45, gives index -1 and matches no segment.
    interval_ = new SegmentedChoice({QStringLiteral("10"), QStringLiteral("30"), QStringLiteral("60"),
                                     QStringLiteral("180")},
                                    {[this] { return int(kIntervals.indexOf(indexer_.intervalMinutes())); },
                                     [this](int index) {
                                         // Index 2 stores 60. An index outside the list falls back
                                         // to 30 minutes, and 5 is the floor.
                                         settings_.set(QString::fromLatin1(BackgroundIndexer::kIntervalKey),
                                                       std::max<qint64>(kIntervals.value(index, 30), 5));
                                         if (enabled())
                                             restart();
                                     }});
    interval_->setFixedWidth(180);
    fresh->addRow(new SettingsRow(QStringLiteral("Interval"), QStringLiteral("Minutes between passes."), interval_));

    if (roots_.isEmpty()) {
        fresh->addRow(new SettingsRow(QStringLiteral("Indexed folders"),
                                      QStringLiteral("None yet — open a folder and choose Go ▸ Visual Search… ▸ Index "
                                                     "Current Folder."),
                                      nullptr));
    }
    for (const QUrl& folder : std::as_const(roots_)) {
        // The handler keeps its own copy of the folder, since roots_ is replaced while it runs.
        SheetButton* remove = SettingsControls::button("Remove", SheetButtonStyle::Weight::normal, [this, folder] {
            index_.removeRoot(folder);
            roots_ = index_.roots();
            // Made anew after this click has been handled, not inside it.
            QMetaObject::invokeMethod(this, &VisualIndexGroup::build, Qt::QueuedConnection);
        });
        const QString path = localPath(folder);
        // The title is the part after the last slash, so /data/Pictures reads "Pictures". Without
        // a slash the search gives -1, and the text is taken whole from 0.
        fresh->addRow(new SettingsRow(displayText(nativePath(folder).mid(nativePath(folder).lastIndexOf('/') + 1)),
                                      SettingsControls::homeAbbreviated(displayText(nativePath(folder), path)), remove,
                                      false));
    }

    schedule_ = new IndexScheduleEditor(indexer_, false);
    fresh->addRow(new SettingsRow(QStringLiteral("Schedule"),
                                  QStringLiteral("Every day at this time — a pass over all indexed folders, even with "
                                                 "the regular passes off. If Tarnwick is closed at that time, the pass "
                                                 "starts at the next launch."),
                                  schedule_));
    // The first call has nothing to replace. Later the new group takes the old one's place in the
    // column, and the old one is deleted from the event loop.
    if (group_) {
        column_->replaceWidget(group_, fresh);
        group_->deleteLater();
    } else {
        column_->addWidget(fresh);
    }
    group_ = fresh;
    // The notes were created empty and the buttons not yet shown or hidden to suit the indexer;
    // this does both.
    render();
}

void VisualIndexGroup::render()
{
    freshRow_->setNote(pseudoMarked(localized(QStringLiteral("Every %1 minutes an unhurried pass over the indexed "
                                                             "folders."))
                                        .arg(indexer_.intervalMinutes())));
    background_->update();
    statusRow_->setNote(backgroundStatus(enabled(), indexer_));
    // Run Now and Stop take turns: one shows while no pass runs, the other during a pass. With
    // background indexing off, Run Now is disabled, not hidden.
    runNow_->setVisible(!indexer_.running());
    runNow_->setEnabled(enabled());
    stop_->setVisible(indexer_.running());
    interval_->update();
}

} // namespace tarnwick
