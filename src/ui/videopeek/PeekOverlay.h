#pragma once

#include <QWidget>

#include <functional>

class QStackedLayout;

namespace tarnwick {

class PeekStatusModel;
class TerminalCommandField;
class ThemeText;
class ToolProgressBar;

// What lies over the video peek's player, white on its black, for each
// phase of the model:
// - loading: a small turning arc; playing: nothing. In both, clicks go
//   through to the player.
// - preparing: "Preparing preview with ffmpeg…", a bar 240 wide in the
//   accent and the whole percent done ("99 %" for 0.999).
// - needsFFmpeg: "Tarnwick can’t play <EXT> video.", how to install
//   ffmpeg and the command "sudo apt install ffmpeg" in a terminal command
//   field; each time the application comes to the front again `retry` is
//   called, which starts the preparation once ffmpeg is there.
// - failed: the message, wrapped, its lines centred.
// Main thread.
class PeekOverlay : public QWidget {
    Q_OBJECT
public:
    static inline const QString kInstallCommand = QStringLiteral("sudo apt install ffmpeg");

    PeekOverlay(PeekStatusModel& model, std::function<void()> retry, QWidget* parent = nullptr);

    ThemeText& preparingTitle() const { return *preparingTitle_; }
    ToolProgressBar& bar() const { return *bar_; }
    ThemeText& percent() const { return *percent_; }
    ThemeText& headline() const { return *headline_; }
    ThemeText& hint() const { return *hint_; }
    TerminalCommandField& command() const { return *command_; }
    ThemeText& failure() const { return *failure_; }
    // The page shown now.
    QWidget* currentPage() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showPhase();

    PeekStatusModel& model_;
    std::function<void()> retry_;
    QStackedLayout* pages_;
    QWidget* loading_;
    QWidget* playing_;
    QWidget* preparing_;
    QWidget* needsFFmpeg_;
    QWidget* failed_;
    ThemeText* preparingTitle_;
    ToolProgressBar* bar_;
    ThemeText* percent_;
    ThemeText* headline_;
    ThemeText* hint_;
    TerminalCommandField* command_;
    ThemeText* failure_;
};

} // namespace tarnwick
