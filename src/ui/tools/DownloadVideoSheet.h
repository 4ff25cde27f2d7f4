#pragma once

#include "media/download/DownloadSheetModel.h"

#include <QWidget>

#include <memory>

namespace tarnwick {

class AppState;
class DownloadVideoDeck;
class DownloadVideoForm;
class Motion;
class ToolTab;
class ToolTabJob;

// What the download tool stands on besides the state.
struct DownloadVideoSetup {
    // The programs and the store; the process's own when left empty.
    DownloadSheet::Services services;
    // The deck's path toggle asks it; the desktop's when none.
    Motion* motion = nullptr;
};

// The download video tool: its model over the application's panes and
// the form of the place that shows it, the compact form over the window
// (no tool) or the deck page of a tool tab.
//
// Contract:
// - The destination, the split-video tool's side and the selection of a
//   finished file come from the state's panes, asked at each use; the
//   model's dismiss runs the SheetDismissKey action that reaches the view.
// - The first time the view is shown, the clipboard's text is offered to
//   the model as the link (once per view). Each time it is shown, and
//   each time the focus comes into it, whether yt-dlp and the sign-in
//   browsers are installed is asked again.
// - In a tool tab a running download marks the tab busy, the tab's stop
//   hook cancels it, and a download that ends done without a note closes
//   the tab.
// - Copy puts the shown install command on the clipboard as plain text;
//   Set up opens the Settings window at "tools".
// Main thread; the state outlives the view.
class DownloadVideoSheet : public QWidget {
    Q_OBJECT
public:
    using Setup = DownloadVideoSetup;

    DownloadVideoSheet(AppState& app, ToolTab* tool, Setup setup = {}, QWidget* parent = nullptr);
    ~DownloadVideoSheet() override;

    DownloadSheetModel& model() const { return *model_; }
    // Exactly one of them.
    DownloadVideoForm* form() const { return form_; }
    DownloadVideoDeck* deck() const { return deck_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void dismiss();
    void copyInstallCommand() const;

    std::unique_ptr<DownloadSheetModel> model_;
    ToolTabJob* tabJob_ = nullptr;
    DownloadVideoForm* form_ = nullptr;
    DownloadVideoDeck* deck_ = nullptr;
};

} // namespace tarnwick
