#pragma once

#include "remote/workcopies/WorkCopy.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace tarnwick {

class AppState;
class GlyphImage;
class PhaseIcon;
class TabModel;
class ThemeText;
class ThemedMenuButton;

// The slim strip over a pane whose folder lies inside a work copy: it names
// the cloud folder, sums up what changed locally in the whole copy, sends it
// back with "Sync" and offers the option to also trash removed files in the
// cloud, opening the cloud folder and no longer tracking the copy.
//
// Contract:
// - The changes are worked out on the work pool when the bar appears and
//   whenever the refresh key changes: the tab's listing (its count, and each
//   item's size and date) or the copy's last sync. A result for an older
//   key is dropped. Until the first one the bar reads as in sync.
// - "Sync" is enabled while something counts and no sync runs. It runs the
//   sync on the work pool with the option as it was when pressed, stores the
//   renewed copy, works the changes out once more and only then ends,
//   posting the "Sync" notice (4 s); a sync that cannot start posts its
//   sentence as a failed one. The store gets the renewed copy even when the
//   bar is gone meanwhile.
// - The option lives as long as the bar. Main thread.
class WorkCopyBar : public QWidget {
    Q_OBJECT
public:
    // The signal orange of the icon and the Sync button.
    static constexpr QRgb kSignalOrange = 0xFF4F18;

    WorkCopyBar(AppState& app, WorkCopy copy, TabModel& tab, QWidget* parent = nullptr);
    ~WorkCopyBar() override;

    const WorkCopy& copy() const { return copy_; }
    TabModel& tab() const { return tab_; }
    // The store's newer record of the same copy; a new last sync refreshes.
    void setCopy(const WorkCopy& copy);

    const WorkCopy::Changes& changes() const { return changes_; }
    bool syncing() const { return syncing_; }
    bool deleteRemoved() const { return deleteRemoved_; }
    void setDeleteRemoved(bool on);

    // added + modified + deleted; conflicts are among the first two.
    qsizetype total() const;
    QString title() const;
    QString statusLine() const;
    QString syncToolTip() const;
    bool canSync() const;
    // "In sync · last sync 14:05": the time in the user's short form.
    static QString lastSyncText(const QDateTime& lastSync);
    // The count of the tab's items plus each one's date hash and size,
    // wrapping on overflow.
    static quint64 listingSignature(const TabModel& tab);

    // The button's action.
    void sync();

    // The "Synchronize Folder" command: the folder of the active pane (its
    // one selected folder, else its own) is opened where a copy of it
    // exists; otherwise the chooser asks where the copy goes, a place inside
    // the folder is refused, and the chosen one is remembered under
    // "workcopy.parent" before the copy starts.
    static QCoro::Task<> synchronizeFolder(AppState& app);

    // Parts for tests.
    QWidget& syncButton() const;
    ThemedMenuButton& menuButton() const { return *menuButton_; }
    QColor statusColor() const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void changesChanged();
    void syncingChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    class SyncButton;

    void restyle();
    void render();
    void refreshIfKeyChanged();
    QString refreshKey() const;
    void startRefresh();
    static QCoro::Task<> refreshing(QPointer<WorkCopyBar> bar, quint64 run, WorkCopy copy);
    static QCoro::Task<> syncing(QPointer<WorkCopyBar> bar, QPointer<AppState> app, WorkCopy copy, bool deleteRemoved);
    void setChanges(const WorkCopy::Changes& changes);
    void setSyncing(bool on);

    AppState& app_;
    WorkCopy copy_;
    TabModel& tab_;
    WorkCopy::Changes changes_;
    bool syncing_ = false;
    bool deleteRemoved_ = false;
    QString key_;
    quint64 run_ = 0;
    GlyphImage* icon_;
    ThemeText* title_;
    ThemeText* status_;
    ThemedMenuButton* menuButton_;
    GlyphImage* menuGlyph_;
    SyncButton* syncButton_;
};

} // namespace tarnwick
