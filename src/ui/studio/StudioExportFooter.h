#pragma once

#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>

namespace tarnwick {

class DeckFooter;
class DeckMainButton;
class DeckSecondaryButton;
class StudioSheetState;
class ThemeText;
class ToolProgressBar;

// The studio sheet's footer (a DeckFooter) over the model's phase:
// - exporting: the progress bar in the signal orange (at most 220 wide)
//   over "Exporting… 42%", then Stop; the export button disabled;
// - done: the written file's name in green, cut in the middle, then Close;
//   "Show file", which reveals the file;
// - otherwise: "The recording stays untouched" while a project is loaded,
//   then Close; "Export MP4" or "Export GIF" after the shared setting,
//   enabled only with a project.
//
// Contract: the parts follow the phase, the progress, the project and the
// setting as they change; the failure's sentence is the sheet's to show.
// The export button runs `start`, Stop `stop`, Close `close`, "Show file"
// `reveal` with the file. Main thread; the state outlives the footer.
class StudioExportFooter : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBarWidth = 220;
    // The file's name is cut past this width rather than push the button
    // under it.
    static constexpr int kNameWidth = 360;

    struct Actions {
        std::function<void()> start;
        std::function<void()> stop;
        std::function<void()> close;
        std::function<void(const QUrl& file)> reveal;
    };

    StudioExportFooter(StudioSheetState& state, Actions actions, QWidget* parent = nullptr);

    // "Exporting… 99%": the whole percent, cut toward zero.
    static QString progressText(double progress);
    static QString exportTitle(bool gif);

    DeckFooter& footer() const { return *footer_; }
    DeckMainButton& mainButton() const { return *main_; }
    // Stop while exporting, else Close.
    DeckSecondaryButton& secondary() const { return *secondary_; }
    // The status, the file's name or the resting line.
    ThemeText& line() const { return *line_; }
    // Only while exporting.
    ToolProgressBar* bar() const { return bar_; }

private:
    enum class Form { exporting, done, resting };

    Form form() const;
    void follow();
    void rebuild(Form form);

    StudioSheetState& state_;
    Actions actions_;
    Form form_ = Form::resting;
    DeckFooter* footer_ = nullptr;
    DeckMainButton* main_ = nullptr;
    DeckSecondaryButton* secondary_ = nullptr;
    ThemeText* line_ = nullptr;
    ToolProgressBar* bar_ = nullptr;
};

} // namespace tarnwick
