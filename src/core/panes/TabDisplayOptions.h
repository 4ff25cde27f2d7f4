#pragma once

#include "core/files/FileItemSort.h"
#include "core/listing/MediaFilter.h"

#include <QList>
#include <QObject>
#include <QString>

namespace tarnwick {

// The options that shape a tab's rows. Each setter answers whether the
// value changed, so that the tab rebuilds its rows only then.
//
// Observable: every field notifies only when a write changes it. Main
// thread only.
class TabDisplayOptions : public QObject {
    Q_OBJECT
public:
    bool showParentLink() const { return showParentLink_; }
    bool setShowParentLink(bool show);
    const QList<SortDescriptor>& sortOrder() const { return sortOrder_; }
    bool setSortOrder(QList<SortDescriptor> order);
    bool showHidden() const { return showHidden_; }
    bool setShowHidden(bool show);
    bool collapseSequences() const { return collapseSequences_; }
    bool setCollapseSequences(bool collapse);
    bool foldersFirst() const { return foldersFirst_; }
    bool setFoldersFirst(bool first);
    MediaFilter mediaFilter() const { return mediaFilter_; }
    bool setMediaFilter(MediaFilter filter);
    const QString& filter() const { return filter_; }
    bool setFilter(const QString& text);

Q_SIGNALS:
    void showParentLinkChanged();
    void sortOrderChanged();
    void showHiddenChanged();
    void collapseSequencesChanged();
    void foldersFirstChanged();
    void mediaFilterChanged();
    void filterChanged();

private:
    bool showParentLink_ = true;
    QList<SortDescriptor> sortOrder_{SortDescriptor{}};
    bool showHidden_ = false;
    bool collapseSequences_ = false;
    bool foldersFirst_ = true;
    MediaFilter mediaFilter_ = MediaFilter::none;
    QString filter_;
};

} // namespace tarnwick
