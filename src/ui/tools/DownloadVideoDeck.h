#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QPropertyAnimation;

namespace tarnwick {

class AppState;
class DeckCardBackground;
class DeckField;
class DeckMainButton;
class DeckOptionCard;
class DeckSecondaryButton;
class DeckSwitchRow;
class Disclosure;
class DownloadMessageRow;
class DownloadSheetModel;
class DownloadSignInOffer;
class DownloadTerminalRow;
class Motion;
class PillSwitch;
class ThemeText;
class ToolDeckScaffold;
class ToolProgressBar;
class ToolTab;

// The download video sheet in a tool tab: a deck page over the sheet's
// model. Under the head (the status word, in the signal orange while setup
// is needed or a download runs): the hero line; the engine setup card while
// yt-dlp is missing; the link card (the field, the site line, the signed-in
// row); the failure with the sign-in offer, or a finished download's note;
// "DOWNLOAD AS" with its two cards; the video quality or the audio format;
// the Save-to row; the split switch (video only); and the footer: the
// status line and Close, or the progress and Stop, beside the download
// button.
//
// Contract: every control shows what the model holds and writes through
// it; the page redraws whenever the model or the theme changes, and the
// progress whenever the job's does. Main thread.
class DownloadVideoDeck : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> copyCommand;
        std::function<void()> openSettings;
    };

    static constexpr double kInitialPaneWidth = 800;
    static constexpr int kPathMilliseconds = 200;
    // The widest the footer's status line grows.
    static constexpr int kStatusWidth = 300;

    DownloadVideoDeck(AppState& app, ToolTab& tool, DownloadSheetModel& model, Actions actions, Motion& motion,
                      QWidget* parent = nullptr);

    double paneWidth() const { return paneWidth_; }
    ToolDeckScaffold& scaffold() const { return *scaffold_; }
    DeckCardBackground& setupCard() const { return *setupCard_; }
    Disclosure& details() const { return *details_; }
    QAbstractButton& setUpButton() const { return *setUp_; }
    // The Terminal row, while the details are open.
    DownloadTerminalRow* terminalRow() const;
    DeckField& linkField() const { return *link_; }
    ThemeText& siteLine() const { return *siteLine_; }
    QWidget& signedInRow() const { return *signedIn_; }
    ThemeText& signedInText() const { return *signedInText_; }
    QAbstractButton& forgetButton() const { return *forget_; }
    DownloadMessageRow& failureRow() const { return *failure_; }
    DownloadSignInOffer& signInOffer() const { return *offer_; }
    DownloadMessageRow& noteRow() const { return *note_; }
    DeckOptionCard& videoCard() const { return *videoCard_; }
    DeckOptionCard& audioCard() const { return *audioCard_; }
    QWidget& qualitySection() const { return *quality_; }
    PillSwitch& qualitySwitch() const { return *qualitySwitch_; }
    QWidget& audioSection() const { return *audio_; }
    PillSwitch& audioSwitch() const { return *audioSwitch_; }
    ThemeText& audioNote() const { return *audioNote_; }
    ThemeText& folderName() const { return *folderName_; }
    ThemeText& folderPath() const { return *folderPath_; }
    QAbstractButton& pathButton() const { return *pathButton_; }
    bool pathAnimating() const;
    DeckSwitchRow& splitRow() const { return *split_; }
    QWidget& progressBlock() const { return *progress_; }
    ToolProgressBar& progressBar() const { return *bar_; }
    ThemeText& progressText() const { return *progressText_; }
    DeckSecondaryButton& stopButton() const { return *stop_; }
    QWidget& idleBlock() const { return *idle_; }
    ThemeText& statusLine() const { return *status_; }
    DeckSecondaryButton& closeButton() const { return *close_; }
    DeckMainButton& downloadButton() const { return *download_; }

private:
    QWidget* buildSetupCard();
    QWidget* buildLinkCard();
    QWidget* buildFormats();
    QWidget* buildSaveRow();
    QWidget* buildFooter();
    void follow();
    void followProgress();
    void followPath();

    DownloadSheetModel& model_;
    Actions actions_;
    Motion& motion_;
    double paneWidth_ = kInitialPaneWidth;
    bool shownPath_ = false;
    ToolDeckScaffold* scaffold_;
    DeckCardBackground* setupCard_ = nullptr;
    Disclosure* details_ = nullptr;
    QAbstractButton* setUp_ = nullptr;
    DeckField* link_ = nullptr;
    ThemeText* siteLine_ = nullptr;
    QWidget* signedIn_ = nullptr;
    ThemeText* signedInText_ = nullptr;
    QAbstractButton* forget_ = nullptr;
    QWidget* failureBlock_ = nullptr;
    DownloadMessageRow* failure_ = nullptr;
    DownloadSignInOffer* offer_ = nullptr;
    DownloadMessageRow* note_ = nullptr;
    DeckOptionCard* videoCard_ = nullptr;
    DeckOptionCard* audioCard_ = nullptr;
    QWidget* quality_ = nullptr;
    PillSwitch* qualitySwitch_ = nullptr;
    QWidget* audio_ = nullptr;
    PillSwitch* audioSwitch_ = nullptr;
    ThemeText* audioNote_ = nullptr;
    ThemeText* folderName_ = nullptr;
    ThemeText* folderPath_ = nullptr;
    QAbstractButton* pathButton_ = nullptr;
    QPointer<QPropertyAnimation> pathMotion_;
    DeckSwitchRow* split_ = nullptr;
    QWidget* progress_ = nullptr;
    ToolProgressBar* bar_ = nullptr;
    ThemeText* progressText_ = nullptr;
    DeckSecondaryButton* stop_ = nullptr;
    QWidget* idle_ = nullptr;
    ThemeText* status_ = nullptr;
    DeckSecondaryButton* close_ = nullptr;
    DeckMainButton* download_ = nullptr;
};

} // namespace tarnwick
