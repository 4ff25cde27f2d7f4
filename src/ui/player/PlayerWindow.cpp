/*
 * Builds the player window on the first open and reuses it from then on. open turns the URL into a
 * sequence and either loads it into the existing player or calls build, which makes the player
 * first, since the view is constructed with a reference to it. The event filter and the theme
 * connection then work on that one window for as long as it lives.
 */
#include "ui/player/PlayerWindow.h"

#include "core/theme/ThemeNotifier.h"
#include "platform/text/Localization.h"
#include "ui/chrome/FrameWindow.h"
#include "ui/chrome/WindowCorners.h"
#include "ui/chrome/WindowDragArea.h"
#include "ui/player/PlayerView.h"
#include "ui/preview/FloatingWindows.h"
#include "ui/theme/ApplyAppearance.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

namespace tarnwick {

PlayerWindow& PlayerWindow::shared()
{
    // Never deleted, so no widget is torn down during static destruction, when the application
    // object may already be gone.
    static PlayerWindow* player = new PlayerWindow;
    return *player;
}

PlayerWindow::PlayerWindow(SequencePlayer::FrameLoader loader, QObject* parent)
    : QObject(parent), loader_(std::move(loader))
{
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] {
        if (!window_)
            return;
        window_->corners().refresh();
        window_->update();
    });
}

PlayerWindow::~PlayerWindow()
{
    // The view reads the player: it goes first.
    delete window_;
}

void PlayerWindow::open(const QUrl& url, AppState& app)
{
    closeFloatingWindows(FloatingWindowKind::sequencePlayer, &app);
    const ImageSequence sequence(url);
    // Loading into the same player keeps the view's reference valid; build would replace the
    // object under it.
    if (player_ && window_)
        player_->load(sequence);
    else
        build(sequence);
    // show alone would leave a minimized window minimized.
    if (window_->isMinimized())
        window_->showNormal();
    else
        window_->show();
    window_->raise();
    window_->activateWindow();
}

void PlayerWindow::build(const ImageSequence& sequence)
{
    player_ = std::make_unique<SequencePlayer>(sequence, loader_);
    window_ = new FrameWindow;
    Theme::takeAppearance(*window_);
    window_->setWindowTitle(localized(QStringLiteral("Player")));
    window_->setMinimumSize(720, 420);
    view_ = new PlayerView(*player_,
                           {[this] { close(); }, [this] { window_->showMinimized(); },
                            [this] { WindowDragArea::zoom(*window_); }},
                           window_);
    auto* fill = new QVBoxLayout(window_);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(view_);
    window_->resize(1280, 800);
    fitToScreen(*window_);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Centred only after the sizing above, because the top-left corner depends on the final
        // frame size.
        QRect frame = window_->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window_->move(frame.topLeft());
    }
    // Sends the window's events through eventFilter, which skips spontaneous hides: those come
    // from the window system, so they don't stop playback.
    window_->installEventFilter(this);
    window_->corners().refresh();
}

void PlayerWindow::close()
{
    if (window_ && window_->isVisible())
        window_->close();
}

bool PlayerWindow::eventFilter(QObject* watched, QEvent* event)
{
    // However the window is hidden (its button, Ctrl+W), playback pauses.
    if (event->type() == QEvent::Hide && !event->spontaneous() && player_)
        player_->stop();
    return QObject::eventFilter(watched, event);
}

} // namespace tarnwick
