/*
 * Runs the floating video panel as a small state machine over the model's phase. A shown file is
 * loaded into the player and watched by a timer; a good answer leads to playing, while a bad
 * answer or a refused load goes to preparePreview, which has the copy made on the work pool and
 * comes back through showPrepared to the same load and watch. Late results are kept out by the
 * generation number for probe answers, by the cancel flag and requested file for preparations, and
 * by the phase.
 */
#include "ui/videopeek/VideoPeek.h"

#include "core/jobs/CancelFlag.h"
#include "media/convert/MediaTools.h"
#include "media/previews/VideoPreviewTranscode.h"
#include "platform/threads/WorkPool.h"
#include "platform/text/Localization.h"
#include "ui/panes/PageWebModule.h"
#include "ui/preview/ClosingPanel.h"
#include "ui/preview/FloatingWindows.h"
#include "ui/videopeek/PeekOverlay.h"
#include "ui/videopeek/PeekWebView.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QStackedLayout>
#include <QWidget>
#include <QtConcurrent>

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>

#include <variant>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using Prepared = std::variant<QUrl, QString>;

// Makes the preview beside the main thread; its result and progress are
// dropped once the peek has gone on to another file or the flag is raised.
QCoro::Task<> prepareJob(QPointer<VideoPeek> peek, QUrl requested, QUrl ffmpeg, QString folder,
                         std::shared_ptr<CancelFlag> flag)
{
    const auto current = [requested](const QPointer<VideoPeek>& who) { return who && who->url() == requested; };
    const auto progress = [peek, current](double fraction) {
        // Progress is queued to the main thread through qApp. By the time it runs the phase may
        // have moved on, and without the phase check a late fraction would turn loading or playing
        // back into preparing.
        QMetaObject::invokeMethod(qApp, [peek, current, fraction] {
            if (current(peek) && peek->model().phase().kind == PeekPhase::Kind::preparing)
                peek->model().setPhase(PeekPhase::preparing(fraction));
        }, Qt::QueuedConnection);
    };
    // Named, so the future outlives the wait on it.
    QFuture<Prepared> making = QtConcurrent::run(&workPool(), [requested, ffmpeg, folder, flag, progress]() -> Prepared {
        try {
            return VideoPreviewTranscode::prepare(requested, ffmpeg, folder, progress, *flag);
        } catch (const Error& error) {
            return error.message();
        }
    });
    const Prepared made = co_await making;
    // The file alone is not enough: showing the same file again gives an equal address, and just
    // the raised flag tells the older job apart.
    if (!current(peek) || flag->isCancelled())
        co_return;
    if (const QString* failure = std::get_if<QString>(&made)) {
        peek->model().setPhase(PeekPhase::failed(*failure));
        co_return;
    }
    peek->showPrepared(std::get<QUrl>(made));
}

} // namespace

VideoPeek& VideoPeek::shared()
{
    static auto* peek = new VideoPeek({});
    return *peek;
}

VideoPeek::VideoPeek(Seams seams) : seams_(std::move(seams)), cancel_(std::make_shared<CancelFlag>())
{
    if (!seams_.makeWeb)
        seams_.makeWeb = [](QWidget* parent) { return PageWebModule::makePeek(parent); };
    if (!seams_.findFfmpeg)
        seams_.findFfmpeg = [] { return MediaConvert::toolURL(u"ffmpeg"_s); };
    watch_.setInterval(kWatchEvery);
    // Each look at the player has to start the timer again, so within one load no second probe
    // begins while an answer is awaited.
    watch_.setSingleShot(true);
    connect(&watch_, &QTimer::timeout, this, &VideoPeek::watchOnce);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, &VideoPeek::applicationStateChanged);
}

VideoPeek::~VideoPeek()
{
    cancel_->cancel();
    // The overlay refers to model_, so the panel is deleted here while the members still exist,
    // and the player goes before the panel made to host it.
    web_.reset();
    delete panel_;
}

void VideoPeek::makePanel()
{
    auto* panel = new ClosingPanel(Qt::Tool | Qt::WindowStaysOnTopHint, [this] {
        stop();
        url_.clear();
    });
    panel->setAttribute(Qt::WA_ShowWithoutActivating);
    panel->resize(kWidth, kHeight);
    panel->setMinimumSize(kMinimumWidth, kMinimumHeight);
    panel->setAutoFillBackground(true);
    QPalette black = panel->palette();
    black.setColor(QPalette::Window, Qt::black);
    panel->setPalette(black);
    auto* stack = new QStackedLayout(panel);
    stack->setStackingMode(QStackedLayout::StackAll);
    stack->setContentsMargins(0, 0, 0, 0);
    auto* overlay = new PeekOverlay(model_, [this] { retryIfFFmpegInstalled(); });
    stack->addWidget(overlay);
    try {
        web_ = seams_.makeWeb(panel);
        web_->onClose = [this] { close(); };
        web_->failed = [this](int code) { loadFailed(code); };
        stack->addWidget(&web_->widget());
    } catch (const Error& error) {
        // Without the web engine the peek says why instead of playing.
        unavailable_ = error.message();
    }
    // The overlay lies over the player.
    overlay->raise();
    panel_ = panel;
}

void VideoPeek::show(const QUrl& url)
{
    if (!panel_)
        makePanel();
    stop();
    url_ = url;
    panel_->setWindowTitle(url.fileName());
    // Set before load, since loadFailed and watchOnce act only in the loading phase. Without a web
    // engine the failed phase makes the first timer tick end the watch.
    model_.setPhase(unavailable_.isEmpty() ? PeekPhase::loading() : PeekPhase::failed(unavailable_));
    load(url);
    presentFloating(*panel_);
}

void VideoPeek::stop()
{
    cancel_->cancel();
    watch_.stop();
    ++generation_;
    playsPrepared_ = false;
    // Cleared before the blank page loads, so that loadFailed ignores a failure reported for it.
    loaded_.clear();
    if (web_)
        web_->loadBlank();
}

void VideoPeek::close()
{
    if (panel_)
        panel_->hide();
    // Otherwise the next activation of the application would bring the closed panel back.
    hiddenByDeactivation_ = false;
    stop();
    url_.clear();
}

bool VideoPeek::isVisible() const
{
    return panel_ && panel_->isVisible();
}

void VideoPeek::load(const QUrl& url)
{
    loaded_ = url;
    if (web_)
        web_->loadFile(url);
    startWatch();
}

void VideoPeek::startWatch()
{
    ++generation_;
    attempts_ = 0;
    watch_.start();
}

bool VideoPeek::isShowing(const QUrl& url) const
{
    // Cleaned paths make /v/./a.mkv and /v/a.mkv equal. An empty address, as before the engine
    // commits, is not a local file and so never matches.
    return url.isLocalFile() && loaded_.isLocalFile()
           && QDir::cleanPath(url.toLocalFile()) == QDir::cleanPath(loaded_.toLocalFile());
}

void VideoPeek::watchOnce()
{
    // Looks spent waiting for the commit count as well: 100 go through and the 101st ends the
    // watch.
    if (++attempts_ > kWatchAttempts || model_.phase().kind != PeekPhase::Kind::loading || !web_)
        return;
    if (loaded_.isEmpty() || !isShowing(web_->currentURL())) {
        watch_.start();
        return;
    }
    const quint64 asked = generation_;
    web_->probe([this, asked, self = QPointer<VideoPeek>(this)](std::optional<PeekProbeAnswer> answer) {
        // self is tested first, because the other tests read members of an object that may be
        // gone.
        if (!self || asked != generation_ || model_.phase().kind != PeekPhase::Kind::loading)
            return;
        if (!answer) {
            watch_.start();
        } else if (answer->kind == u"ok") {
            model_.setPhase(PeekPhase::playing());
            // An absent size compares as less than 0, so the panel then keeps its geometry.
            if (answer->width > 0 && answer->height > 0)
                fitToVideo(int(*answer->width), int(*answer->height));
        } else if (answer->kind == u"error" || answer->kind == u"novideo") {
            preparePreview();
        } else {
            watch_.start();
        }
    });
}

void VideoPeek::loadFailed(int code)
{
    if (loaded_.isEmpty() || model_.phase().kind != PeekPhase::Kind::loading)
        return;
    if (code == PeekWebView::kCancelledLoad || code == PeekWebView::kInterruptedLoad
        || code == PeekWebView::kHandedToPlugin)
        return;
    preparePreview();
}

void VideoPeek::preparePreview()
{
    // A failure while the prepared copy is loading ends here; otherwise it would start another
    // preparation and could go round without end.
    if (url_.isEmpty() || playsPrepared_) {
        model_.setPhase(PeekPhase::failed(localized(u"This video can’t be played here."_s)));
        return;
    }
    watch_.stop();
    ++generation_;
    loaded_.clear();
    if (web_)
        web_->loadBlank();
    const std::optional<QUrl> ffmpeg = seams_.findFfmpeg();
    if (!ffmpeg) {
        model_.setPhase(PeekPhase::needsFFmpeg(QFileInfo(url_.fileName()).suffix().toUpper()));
        return;
    }
    model_.setPhase(PeekPhase::preparing(0));
    // Each run gets a fresh flag: the older job holds its own share of the old one, which stays
    // raised.
    cancel_->cancel();
    cancel_ = std::make_shared<CancelFlag>();
    // Nobody keeps the returned task; a QCoro task starts at once and runs on without its handle.
    prepareJob(this, url_, *ffmpeg,
               seams_.cacheFolder.isEmpty() ? VideoPreviewTranscode::cacheDirectory() : seams_.cacheFolder, cancel_);
}

void VideoPeek::showPrepared(const QUrl& preview)
{
    // Stays set through load and is cleared by stop, so the next show starts again with the file
    // itself.
    playsPrepared_ = true;
    model_.setPhase(PeekPhase::loading());
    load(preview);
}

void VideoPeek::retryIfFFmpegInstalled()
{
    if (model_.phase().kind == PeekPhase::Kind::needsFFmpeg && seams_.findFfmpeg())
        preparePreview();
}

void VideoPeek::fitToVideo(int width, int height)
{
    if (!panel_)
        return;
    const QScreen* screen = panel_->screen() ? panel_->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QSize content = peekContentSize({width, height}, screen->availableGeometry().size());
    const QPoint centre = panel_->geometry().center();
    QRect frame(QPoint(), content);
    frame.moveCenter(centre);
    panel_->setGeometry(frame);
}

void VideoPeek::applicationStateChanged(Qt::ApplicationState state)
{
    if (state == Qt::ApplicationActive) {
        if (hiddenByDeactivation_ && panel_)
            panel_->show();
        hiddenByDeactivation_ = false;
        return;
    }
    if (!isVisible())
        return;
    if (web_)
        web_->pause();
    // Hidden and not closed, so the file, the phase and a running preparation are kept. A further
    // inactive state finds the panel hidden and returns above, leaving the flag set.
    panel_->hide();
    hiddenByDeactivation_ = true;
}

} // namespace tarnwick
