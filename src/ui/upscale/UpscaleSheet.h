#pragma once

#include "media/upscale/UpscaleJob.h"

#include <QWidget>

namespace tarnwick {

class AppState;
class ToolTab;
class ToolTabJob;
class UpscaleDeckPage;
class UpscaleSheetForm;
class UpscaleSheetState;

// The upscale tool, made by the window's sheet router (no tool tab) or by a
// tool tab (its tab): one state, shown by the sheet form in a sheet and by
// the deck page in a tab.
//
// Contract:
// - The first time it is shown it takes its pictures and their sizes
//   (UpscaleSheetState::loadSources), never again.
// - In a tool tab the tab is busy while the job runs, the tab's stop raises
//   the job's flag, and a run that ends with a result and no failure closes
//   the tab (SheetDismissKey); a sheet never closes by itself.
// Main thread; the state and the tool tab outlive it.
class UpscaleSheet : public QWidget {
    Q_OBJECT
public:
    UpscaleSheet(AppState& app, ToolTab* tool, QWidget* parent = nullptr);
    // With the work of one picture given, as tests do.
    UpscaleSheet(AppState& app, ToolTab* tool, UpscaleJob::Worker work, QWidget* parent = nullptr);
    ~UpscaleSheet() override;

    UpscaleSheetState& sheet() const { return *sheet_; }
    // The sheet's form; none in a tab.
    UpscaleSheetForm* form() const { return form_; }
    // The tab's page; none in a sheet.
    UpscaleDeckPage* deck() const { return deck_; }
    bool inTab() const { return tool_ != nullptr; }

private:
    void follow();
    void progressed();

    ToolTab* const tool_;
    UpscaleSheetState* sheet_;
    ToolTabJob* tabJob_;
    UpscaleSheetForm* form_ = nullptr;
    UpscaleDeckPage* deck_ = nullptr;
};

} // namespace tarnwick
