#pragma once

#include <QWidget>

#include <functional>

class QAbstractButton;
class QBoxLayout;

namespace tarnwick {

class DownloadMessageRow;
class DownloadSheetModel;
class DownloadSignInOffer;
class DownloadSiteChips;
class DownloadTerminalRow;
class SheetButton;
class SheetTextField;
class ThemeText;
class ThemedPicker;
class ToolProgressBar;

// The download video sheet over the window: a form 560 wide. The title;
// while yt-dlp is missing, the setup panel (the warning and the Terminal
// row); the rows Link, From (the site chips), Quality, the format note,
// Audio (M4A or MP3) and Save to; the status area (the failure with the
// sign-in offer, the progress, or the saved file with its note); and the
// buttons: Close, then Cancel Download while running, else Download Audio
// and Download Video, in one row where they fit, else in two.
//
// Contract: every control shows what the model holds and writes through
// it; Return in the link field starts a video download; Download Video is
// the default button. Redrawn whenever the model or the theme changes,
// the progress whenever the job's does. Main thread.
class DownloadVideoForm : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 560;

    DownloadVideoForm(DownloadSheetModel& model, std::function<void()> copyCommand, QWidget* parent = nullptr);

    QWidget& setupPanel() const { return *setup_; }
    DownloadTerminalRow& terminalRow() const { return *terminal_; }
    SheetTextField& linkField() const { return *link_; }
    DownloadSiteChips& chips() const { return *chips_; }
    ThemedPicker& qualityPicker() const { return *quality_; }
    ThemedPicker& audioPicker() const { return *audio_; }
    ThemeText& folderPath() const { return *folder_; }
    DownloadMessageRow& failureRow() const { return *failure_; }
    DownloadSignInOffer& signInOffer() const { return *offer_; }
    QWidget& progressBlock() const { return *progress_; }
    ToolProgressBar& progressBar() const { return *bar_; }
    ThemeText& progressDetail() const { return *detail_; }
    QWidget& savedBlock() const { return *saved_; }
    DownloadMessageRow& savedRow() const { return *savedRow_; }
    DownloadMessageRow& noteRow() const { return *note_; }
    SheetButton& closeButton() const { return *close_; }
    SheetButton& cancelButton() const { return *cancel_; }
    SheetButton& audioButton() const { return *audioButton_; }
    SheetButton& videoButton() const { return *videoButton_; }
    // The buttons stand in one row.
    bool buttonsInRow() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildButtons();
    void placeButtons();
    void follow();
    void followProgress();

    DownloadSheetModel& model_;
    QWidget* setup_;
    DownloadTerminalRow* terminal_;
    SheetTextField* link_;
    DownloadSiteChips* chips_;
    ThemedPicker* quality_;
    ThemedPicker* audio_;
    ThemeText* folder_;
    QWidget* failureBlock_;
    DownloadMessageRow* failure_;
    DownloadSignInOffer* offer_;
    QWidget* progress_;
    ToolProgressBar* bar_;
    ThemeText* detail_;
    QWidget* saved_;
    DownloadMessageRow* savedRow_;
    DownloadMessageRow* note_;
    QWidget* buttons_ = nullptr;
    QWidget* actions_ = nullptr;
    QBoxLayout* buttonRows_ = nullptr;
    QBoxLayout* actionRow_ = nullptr;
    QBoxLayout* closeRow_ = nullptr;
    SheetButton* close_ = nullptr;
    SheetButton* cancel_ = nullptr;
    SheetButton* audioButton_ = nullptr;
    SheetButton* videoButton_ = nullptr;
    bool inRow_ = true;
};

} // namespace tarnwick
