#pragma once

#include "checks/preflight/PreflightReport.h"

#include <QWidget>

class QVBoxLayout;

namespace tarnwick {

class PillSwitch;
class PreflightSheetState;
class SafeZoneFrameView;

// The result area of the preflight's files mode, shown only while the
// shown file (PreflightSheetState::selectedReport) has a report: the page
// switch ("Issues · N", "All checks · N", "File info"), the page, and on
// the first two pages the safe-zone frame card when the report has a
// snapshot.
//
// Pages: Issues, one card per issue (fails first), or the all-clear box
// when there is none; All checks, one row per item in report order; File
// info, one cell per item in a grid of two columns (one when compact), 28
// apart. Rebuilt when the shown report, the page, the profile or the
// compact flag change. Main thread; the state outlives it.
class PreflightResultArea : public QWidget {
    Q_OBJECT
public:
    explicit PreflightResultArea(PreflightSheetState& state, QWidget* parent = nullptr);

    // "Issues · 3", "All checks · 12", "File info"; localised.
    static QStringList pageTitles(const Preflight::Report& report);

    PillSwitch& pageSwitch() const { return *switch_; }
    // The page shown now; none while the area is hidden.
    QWidget* page() const { return page_; }
    SafeZoneFrameView* frameCard() const { return frame_; }

private:
    void rebuild();
    QWidget* issuesPage(const Preflight::Report& report) const;
    QWidget* checksPage(const Preflight::Report& report) const;
    QWidget* factsPage(const Preflight::Report& report) const;

    PreflightSheetState& state_;
    QVBoxLayout* column_;
    PillSwitch* switch_;
    QWidget* page_ = nullptr;
    SafeZoneFrameView* frame_ = nullptr;
    std::optional<Preflight::Report> shown_;
    int shownPage_ = -1;
    QString shownProfile_;
    bool shownCompact_ = false;
};

} // namespace tarnwick
