#pragma once

#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>

class QShortcut;
class QTimer;

namespace tarnwick {

class AudioPlayer;
class GlyphImage;
class RoundPlayButton;
class ThemeSlider;
class ThemeText;

// The preview pane's player of one audio file: a waveform symbol, the
// file's name, a seek slider, the elapsed time, a round play/pause button
// and the duration. It plays while it is on screen.
//
// Contract:
// - Shown, it opens the file with a new player (`makePlayer`). Once the
//   player says it can play, playback starts from the beginning and the
//   slider (0 to the duration, at least 0.1 s; at most 320 points wide)
//   and the controls row appear. When it cannot, the name stays and "This
//   computer can't play this file." stands where the controls would; no
//   error text, no retry, and the preview stays failed.
// - Hidden or destroyed, the player is stopped and dropped at once; an
//   answer still pending is dropped with it. Shown again, it opens the
//   file afresh and plays from the beginning.
// - Every 0.1 s while shown, the position and the playing flag are read
//   from the player, so the button turns back to play within one tick of
//   the end. Every value the slider writes while dragged seeks at once.
// - The button, Alt+Space and Shift+Space (anywhere in the window, while
//   a player is open) pause and resume.
// - Times are "m:ss", whole minutes not folded into hours, seconds cut
//   toward zero; what is not a finite, non-negative time shows 0:00.
// Main thread.
class AudioPreview : public QWidget {
    Q_OBJECT
public:
    using MakePlayer = std::function<std::unique_ptr<AudioPlayer>()>;

    static constexpr int kTickMilliseconds = 100;
    static constexpr double kLeastRange = 0.1;
    static constexpr int kSliderWidth = 320;

    explicit AudioPreview(const QUrl& url, QWidget* parent = nullptr);
    AudioPreview(const QUrl& url, MakePlayer makePlayer, QWidget* parent = nullptr);
    ~AudioPreview() override;

    static QString timeText(double seconds);

    const QUrl& url() const { return url_; }
    AudioPlayer* player() const { return player_.get(); }
    bool isPlaying() const { return playing_; }
    double position() const { return position_; }
    bool hasFailed() const { return failed_; }

    void togglePlay();

    ThemeText& name() const { return *name_; }
    ThemeText& failure() const { return *failure_; }
    // The controls of an open player; none before it opens and after it
    // closes.
    ThemeSlider* slider() const { return slider_; }
    RoundPlayButton* playButton() const { return button_; }
    ThemeText* elapsed() const { return elapsed_; }
    ThemeText* total() const { return total_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void load();
    void opened(bool playable);
    enum class Drop { now, later };
    void close(Drop drop);
    void tick();
    void showPosition();
    void buildControls();
    void dropControls();

    QUrl url_;
    MakePlayer makePlayer_;
    std::unique_ptr<AudioPlayer> player_;
    bool open_ = false;
    bool playing_ = false;
    double position_ = 0;
    bool failed_ = false;

    GlyphImage* symbol_;
    ThemeText* name_;
    ThemeText* failure_;
    QWidget* controlsArea_;
    QPointer<QWidget> controls_;
    ThemeSlider* slider_ = nullptr;
    RoundPlayButton* button_ = nullptr;
    ThemeText* elapsed_ = nullptr;
    ThemeText* total_ = nullptr;
    QTimer* tick_;
    QList<QShortcut*> shortcuts_;
};

} // namespace tarnwick
