#pragma once

#include "checks/preflight/PreflightReport.h"

#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace tarnwick {

class PillSwitch;
class PreflightSheetState;
class SafeZoneFrameView;

// The report area of the preflight sheet, shown only while there is a
// report to show: in files mode the shown file's
// (PreflightSheetState::selectedReport), in the folder-against-sheet mode
// the opened row's, as its owner's `shown` answers. It has the page
// switch ("Issues · N", "All checks · N", "File info"), the page, and on
// the first two pages the safe-zone frame card when the report has a
// snapshot.
//
// Pages: Issues, one card per issue (fails first), or the all-clear box
// when there is none; All checks, one row per item in report order; File
// info, one cell per item in a grid of two columns (one when compact), 28
// apart. The page is the state's, shared by both modes. Rebuilt when the
// shown report, the page, the profile or the compact flag change; the
// Issues page's all-clear line names the profile of the files mode. Main
// thread; the state outlives it.
class PreflightResultArea : public QWidget {
    Q_OBJECT
public:
    // The report to show now; none hides the area.
    using Shown = std::function<std::optional<Preflight::Report>()>;

    // Without `shown`, the report of the state's shown file.
    explicit PreflightResultArea(PreflightSheetState& state, Shown shown = {}, QWidget* parent = nullptr);

    // Asks `shown` again, for an owner whose source changed.
    void refresh();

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
    Shown shownReport_;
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
