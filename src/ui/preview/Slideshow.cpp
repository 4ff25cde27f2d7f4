/*
 * Runs one full-screen slideshow over a list of URLs. start puts up the window, the application's
 * event filter, the blank pointer and the timer, and stop takes them all down again. The timer and
 * the keys both move through show, which sets index_ and the label and has loadPicture read the
 * picture on the work pool. A null window_ means that no slideshow runs, and the other methods
 * test for that.
 */
#include "ui/preview/Slideshow.h"

#include "core/panes/TabModel.h"
#include "core/theme/ThemeRoles.h"
#include "platform/files/NativePath.h"
#include "platform/threads/WorkPool.h"
#include "platform/thumbnails/ThumbnailGenerator.h"
#include "ui/preview/SlideshowWindow.h"

#include <QApplication>
#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QKeyEvent>
#include <QScreen>
#include <QtConcurrent>

namespace tarnwick {
namespace {

// An alpha of 178 out of 255 is the label's 70 %.
const QColor kPlaying(255, 255, 255, 178);

QCoro::Task<> readPicture(QPointer<Slideshow> slideshow, QString path, int edge,
                          std::function<void(const QImage&)> apply)
{
    QFuture<QImage> reading = QtConcurrent::run(&workPool(), [path, edge] {
        ThumbnailGenerator::Result result = ThumbnailGenerator::system()->generate(path, edge);
        // Any other outcome becomes a null image, which is passed on like a picture and leaves the
        // screen black.
        return result.outcome == ThumbnailGenerator::Outcome::thumbnail ? result.image : QImage();
    });
    const QImage picture = co_await reading;
    if (slideshow)
        apply(picture);
}

} // namespace

Slideshow& Slideshow::shared()
{
    // Never deleted, so the timer isn't destroyed during static destruction, after the application
    // object has gone.
    static Slideshow* instance = new Slideshow;
    return *instance;
}

Slideshow::Slideshow()
{
    timer_.setInterval(kInterval);
    connect(&timer_, &QTimer::timeout, this, [this] {
        // The window can go without stop being called, and a tick after that must do nothing.
        if (isShowing())
            show(index_ + 1);
    });
}

QList<QUrl> Slideshow::picturesOf(const TabModel& tab)
{
    QList<QUrl> selected;
    for (const FileItem& item : tab.selectedItems())
        if (item.isImage)
            selected.append(item.url);
    // Only pictures count: one picture selected together with three documents still gives all
    // pictures of the listing.
    if (selected.size() >= 2)
        return selected;
    QList<QUrl> all;
    for (const FileItem& item : tab.fileItems())
        if (item.isImage)
            all.append(item.url);
    return all;
}

QString Slideshow::labelText(qsizetype index, qsizetype count, const QUrl& url)
{
    // The file name is filled in last. Put in earlier, a name that contains %2 or %3 would have
    // that part replaced by a later arg.
    return QStringLiteral("%1 / %2  \u00B7  %3").arg(index + 1).arg(count).arg(url.fileName());
}

void Slideshow::start(const QList<QUrl>& images, QWidget* over)
{
    if (images.isEmpty())
        return;
    QScreen* screen = over && over->window() ? over->window()->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen && !QGuiApplication::screens().isEmpty())
        screen = QGuiApplication::screens().first();
    if (!screen)
        return;
    // Comes after the checks above, so a start that can't show anything leaves a running slideshow
    // alone.
    stop();

    images_ = images;
    // Must be reset before show, which first looks up the picture at the old index_; an index left
    // from a longer list would lie outside this one.
    index_ = 0;
    window_ = new SlideshowWindow;
    window_->setScreen(screen);
    window_->setGeometry(screen->geometry());
    window_->setLabelColor(kPlaying);
    qApp->installEventFilter(this);
    window_->showFullScreen();
    window_->raise();
    window_->activateWindow();
    QGuiApplication::setOverrideCursor(Qt::BlankCursor);
    pointerHidden_ = true;

    show(0);
    startStepping();
}

// Also runs with no slideshow showing, as start calls it every time; each step then changes
// nothing.
void Slideshow::stop()
{
    timer_.stop();
    qApp->removeEventFilter(this);
    showPointer();
    if (SlideshowWindow* window = window_) {
        // Cleared before the window is hidden, so events caused by hiding it find no slideshow.
        // The deletion is put off because stop can run while the window's own key or close event
        // is being handled.
        window_.clear();
        window->hide();
        window->deleteLater();
    }
}

void Slideshow::show(qsizetype i)
{
    const qsizetype count = images_.size();
    if (count == 0)
        return;
    const QUrl before = images_.at(index_);
    // The remainder of a negative number is negative in C++, hence the added count. With three
    // pictures, −1 gives −1, then 2, the last one; 3 gives 0.
    index_ = ((i % count) + count) % count;
    if (window_) {
        // While the next picture is read, the screen stays black rather
        // than show the one before under the next one's name.
        if (images_.at(index_) != before)
            window_->setPicture({});
        window_->setLabelText(labelText(index_, count, images_.at(index_)));
        loadPicture();
    }
}

// Needs window_, which show has tested.
void Slideshow::loadPicture()
{
    const qint64 load = ++load_;
    const QScreen* screen = window_->screen();
    // The longer side in device pixels: a screen of 1920 × 1080 with a ratio of 2 gives 3840.
    const int edge = screen ? int(std::max(screen->geometry().width(), screen->geometry().height())
                                  * screen->devicePixelRatio())
                            : 2048;
    QPointer<Slideshow> self(this);
    readPicture(self, localPath(images_.at(index_)), edge, [this, load](const QImage& picture) {
        // A later step or another slideshow has taken the screen since.
        if (load == load_ && window_)
            window_->setPicture(picture);
    });
}

void Slideshow::togglePause()
{
    if (!window_)
        return;
    // The timer is the only record of the pause, and isPaused reads it too.
    if (timer_.isActive()) {
        timer_.stop();
        window_->setLabelColor(Theme::signalYellow());
    } else {
        startStepping();
        window_->setLabelColor(kPlaying);
    }
}

void Slideshow::startStepping()
{
    timer_.start();
}

// Modifiers aren't looked at, so Shift+Space pauses as well.
bool Slideshow::handleKey(const QKeyEvent& event)
{
    if (!window_)
        return false;
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Right: show(index_ + 1); return true;
    case Qt::Key_Left: show(index_ - 1); return true;
    case Qt::Key_Space: togglePause(); return true;
    case Qt::Key_Escape: stop(); return true;
    default: return false;
    }
}

void Slideshow::showPointer()
{
    // Override cursors form a stack and restoring takes one off. The flag pairs the one set in
    // start with a single restore, however often the mouse moves.
    if (!pointerHidden_)
        return;
    pointerHidden_ = false;
    QGuiApplication::restoreOverrideCursor();
}

bool Slideshow::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // Taken here, the key comes back as a key press instead of firing a
        // shortcut of another window.
        auto* key = static_cast<QKeyEvent*>(event);
        // These keys must match those in handleKey; one missing here could still set off a
        // shortcut.
        switch (key->key()) {
        case Qt::Key_Return: case Qt::Key_Enter: case Qt::Key_Right: case Qt::Key_Left:
        case Qt::Key_Space: case Qt::Key_Escape:
            if (window_) {
                event->accept();
                return true;
            }
            break;
        default: break;
        }
        break;
    }
    case QEvent::KeyPress:
        if (handleKey(*static_cast<QKeyEvent*>(event)))
            return true;
        break;
    // Seen for the whole application and passed on, as the pointer only has to come back.
    case QEvent::MouseMove:
        showPointer();
        break;
    case QEvent::Close:
        // Covers a close that comes from outside, such as from the window system. The event still
        // goes on to the window, which lives until its deferred deletion.
        if (watched == window_)
            stop();
        break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tarnwick
