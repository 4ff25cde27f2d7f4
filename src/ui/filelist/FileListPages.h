#pragma once

#include "core/panes/PaneSide.h"
#include "ui/filelist/FileListLayout.h"
#include "ui/filelist/FileListController.h"
#include "ui/filelist/FileListState.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QUuid>
#include <QWidget>

namespace tarnwick {

class AppState;
class TabModel;
class ShadingView;
class TableColumnMemory;

// The host of a pane's file list and its cache of pages: one controller
// with its table per (tab, layout), the last eight shown kept alive as
// hidden child widgets, so that going back to a tab or layout shows its
// table as it was, scrolled where it was, instead of building one.
//
// Contract:
// - `update` makes the page of the state's tab and layout when it is not
//   cached, hands it the state and shows it. Then the least recently
//   updated pages beyond eight are torn down; the one shown never is.
// - A page that takes the place of another of the same layout takes over
//   its column widths; when the page it replaces had the keyboard focus,
//   the new page's table gets it; AppNotifier tells of every swap.
// - One TableColumnMemory serves the page on screen, named after its
//   layout: it restores and stores the column widths, fits the columns to
//   the list's width and styles the header.
// - One ShadingView paints behind the page on screen: the tab's shading
//   values for the state's mode, its selected rows, the row of its drop
//   folder and the pane's focus, keyed by the tab, folder, row count,
//   layout and visibility.
// - `setListVisible(false)` hides the host, first clearing the focus from
//   a widget inside it, so an invisible list takes no keys; pages are
//   still made and updated while it is hidden.
// - Main thread only.
class FileListPages : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMostPages = 8;

    struct Key {
        QUuid tab;
        FileListLayout layout;

        bool operator==(const Key&) const = default;
    };

    explicit FileListPages(QWidget* parent = nullptr);
    ~FileListPages() override;

    void update(AppState& app, TabModel& tab, PaneSide side, FileListLayout layout, const FileListState& state);
    void setListVisible(bool visible);

    // The page on screen; none before the first update.
    FileListController* current() const { return current_; }
    // The cached pages' keys, least recently used first.
    const QList<Key>& recent() const { return recent_; }
    FileListController* page(const Key& key) const { return pages_.value(key); }
    // None before the first update.
    TableColumnMemory* columnMemory() const { return memory_; }
    ShadingView* shading() const { return shading_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void swap(FileListController& next);
    void updateShading(const AppState& app, const TabModel& tab, FileListLayout layout, const FileListState& state);
    bool hasFocus(const FileListController& page) const;

    QHash<Key, FileListController*> pages_;
    QList<Key> recent_;
    QPointer<FileListController> current_;
    TableColumnMemory* memory_ = nullptr;
    ShadingView* shading_ = nullptr;
};

size_t qHash(const FileListPages::Key& key, size_t seed = 0);

} // namespace tarnwick
