#pragma once

#include "ui/sidebar/SidebarRowSpec.h"

#include <QList>
#include <QWidget>

class QVBoxLayout;

namespace tarnwick {

class AppState;
class SidebarRow;

// The rows of one sidebar section, top to bottom, each inset 1 point above
// and below and 6 points at the sides (kSideInset; the sidebar sets another
// where the section's area pads it itself). Rows keep their identity by their
// URL's standardized path: a spec for a URL already shown updates that row
// (its hover and drag state stay), rows for URLs no longer given go.
// Main thread.
class SidebarRowList : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSideInset = 6;

    explicit SidebarRowList(AppState& app, QWidget* parent = nullptr);

    void setSideInset(int inset);

    void setRows(const QList<SidebarRowSpec>& specs);
    const QList<SidebarRow*>& rows() const { return rows_; }
    // The row of a URL (any form of its path); null when none shows it.
    SidebarRow* row(const QUrl& url) const;

Q_SIGNALS:
    // After every setRows, with the rows in place.
    void rowsPlaced();

protected:
    AppState& app() const { return app_; }
    QVBoxLayout* layout() const { return layout_; }

private:
    AppState& app_;
    QVBoxLayout* layout_;
    QList<SidebarRow*> rows_;
};

} // namespace tarnwick
