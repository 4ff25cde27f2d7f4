/*
 * Shows one scene file at a time: load empties the view, takes a new load id and hands the file to
 * a reading on the work pool or, for files that need an outside program, to a coroutine. Workers
 * get copies of what they need and return plain values; the widgets are touched back on the main
 * thread, after a check that the load id is still the present one. A result ends in showScene,
 * showCard, showStill or fail, and settled follows once the spinner is off. Caption, button and
 * picture share the space over the scene view, so changes to them end in layoutChildren.
 */
#include "ui/scene/ScenePreviewView.h"

#include "core/artwork/IconCache.h"
#include "core/jobs/CancelFlag.h"
#include "core/theme/ThemeRoles.h"
#include "media/convert/MediaTools.h"
#include "media/formats/EPSInfo.h"
#include "media/formats/EPSRender.h"
#include "media/formats/EmbeddedPreview.h"
#include "media/formats/HipScene.h"
#include "media/formats/MayaAscii.h"
#include "media/formats/MayaInfo.h"
#include "media/models/ModelConvert.h"
#include "media/scene/MayaSceneBuilder.h"
#include "media/scene/SceneCamera.h"
#include "media/scene/SceneConverter.h"
#include "media/scene/SceneLoader.h"
#include "media/scene/SceneSummary.h"
#include "platform/PosixError.h"
#include "platform/files/NativeFile.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "platform/threads/WorkPool.h"
#include "ui/scene/SceneCaption.h"
#include "ui/scene/SceneSummaryCard.h"
#include "ui/scene/SceneView.h"

#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QLocale>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QtConcurrent>

#include <QCoro/QCoroFuture>

#include <cmath>

#include <variant>

namespace tarnwick {
namespace {

const QString kSeparator = QStringLiteral("  ·  ");

struct Failure {
    QString message;
};
// What a Maya file gives when no graph is drawn: a binary file, or an ASCII one that was read but
// could not be built. The flag goes on to SceneSummary::maya.
struct MayaCard {
    MayaInfo info;
    bool binary = false;
};
using Outcome = std::variant<Failure, std::shared_ptr<const SceneGraph>, MayaCard, HipScene,
                             std::pair<std::shared_ptr<const SceneGraph>, MayaInfo>>;

// Only the part after the last dot counts: "shot.v2.MB" gives "mb", and a name without a dot gives
// an empty string.
QString extension(const QUrl& url)
{
    return QFileInfo(url.fileName()).suffix().toLower();
}

QString messageOf(const std::exception& error)
{
    return QString::fromUtf8(error.what());
}

// Runs on a worker. The exception becomes a Failure here, so the finished handlers have a value to
// look at and never a throwing result.
Outcome readScene(const QUrl& url)
{
    try {
        return std::make_shared<const SceneGraph>(loadScene(url));
    } catch (const std::exception& error) {
        return Failure{messageOf(error)};
    }
}

// A Maya scene: drawn when the ASCII reader can build one, else its card;
// binary files are summed up only.
Outcome readMaya(const QUrl& url)
{
    // The view in bytes owns nothing, so file and copy are declared out here to outlive both
    // parsers below.
    QFile file;
    QByteArray copy;
    std::optional<QByteArrayView> bytes;
    if (openRegularFile(file, nativePath(url)) == ContentOpen::opened) {
        // The readers keep what they read: a file past the model limit is
        // refused like every other model file.
        if (file.size() > kMostModelFileBytes)
            return Failure{errorReason(EFBIG)};
        bytes = mappedContent(file, copy);
    }
    // A file that could not be opened or mapped goes on as empty data, so the readers decide and
    // the user gets their "Not a Maya scene".
    const QByteArrayView data = bytes.value_or(QByteArrayView());
    // The folder keeps its trailing slash: "/a/b/rig.ma" gives "/a/b/".
    const QUrl folder = url.adjusted(QUrl::RemoveFilename);
    if (extension(url) == u"mb") {
        if (std::optional<MayaInfo> info = MayaInfo::fromBinary(data, folder))
            return MayaCard{std::move(*info), true};
        return Failure{localized(QStringLiteral("Not a Maya scene"))};
    }
    try {
        const MayaAscii scene = MayaAscii::read(data, folder);
        // Two levels of try tell two cases apart: text that was read but cannot be built into a
        // graph still has its info and becomes a card, while text that cannot be read at all is a
        // failure.
        try {
            return std::pair{std::make_shared<const SceneGraph>(MayaScene::build(scene)), scene.info};
        } catch (const std::exception&) {
            return MayaCard{scene.info, false};
        }
    } catch (const std::exception&) {
        return Failure{localized(QStringLiteral("Not a Maya scene"))};
    }
}

// The picture a file shows while nothing better is there: the one saved in
// it, else (on the main thread) its icon.
std::optional<QImage> savedPicture(const QUrl& url)
{
    return EmbeddedPreview::image(nativePath(url));
}

// Goes through a QPixmap, which belongs to the main thread; that is why the coroutines call it
// after their co_await and not inside the worker's lambda.
QImage iconPicture(const QUrl& url)
{
    constexpr int kIconSide = 256;
    return IconCache::shared().icon(url, kIconSide).pixmap(kIconSide).toImage();
}

// A picture scaled up or down to fill its place, keeping its proportions,
// centred in it.
class StillView : public QWidget {
public:
    using QWidget::QWidget;
    void setPicture(const QImage& picture)
    {
        picture_ = picture;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Without a picture, as after setPicture({}), or without room there is nothing to scale.
        if (picture_.isNull() || width() <= 0 || height() <= 0)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // A 400 × 200 picture in a 300 × 300 place becomes 300 × 150 and is drawn at (0, 75).
        const QSize shown = picture_.size().scaled(size(), Qt::KeepAspectRatio);
        const QRect place(QPoint((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown);
        painter.drawImage(place, picture_);
    }

private:
    QImage picture_;
};

// Cuts the fraction off: 612.8 gives "612". NaN, infinity and magnitudes from 1e15 up give an
// empty string, because converting a double that qint64 cannot hold is undefined.
QString wholeNumber(double value)
{
    return std::isfinite(value) && std::abs(value) < 1e15 ? QString::number(qint64(value)) : QString();
}

// The caption of an EPS file: its name, size and creator, and how it is
// shown.
QString epsCaption(const QUrl& url, const EPSPreview::Info& info, bool rendered,
                   const std::optional<QImage>& saved, bool ghostscript)
{
    // The parts stand in a fixed order and missing ones are left out, separator included: a 612 ×
    // 792 file without a creator reads "logo.eps  ·  612 × 792 pt  ·  rendering…" while
    // Ghostscript works and no picture is saved in it.
    QStringList parts{url.fileName()};
    if (info.size) {
        // Both numbers must be usable; one alone would leave a gap in the "%1 × %2" text.
        const QString width = wholeNumber(info.size->width()), height = wholeNumber(info.size->height());
        if (!width.isEmpty() && !height.isEmpty())
            parts.append(localized(QStringLiteral("%1 × %2 pt")).arg(width, height));
    }
    if (info.creator)
        parts.append(*info.creator);
    if (rendered) {
        parts.append(localized(QStringLiteral("rendered with Ghostscript")));
    } else if (saved && !saved->isNull()) {
        parts.append(localized(QStringLiteral("preview saved in the file, %1 × %2 px"))
                         .arg(saved->width())
                         .arg(saved->height()));
        if (!ghostscript)
            parts.append(localized(QStringLiteral("install Ghostscript for full resolution")));
    } else {
        parts.append(ghostscript ? localized(QStringLiteral("rendering…"))
                                 : localized(QStringLiteral("no preview in the file — install Ghostscript to render it")));
    }
    return parts.join(kSeparator);
}

// A rendered page is transparent where nothing is drawn; on a dark ground
// its black ink would vanish, so it is shown on white paper.
QImage onPaper(const QImage& page)
{
    // The format has no alpha channel and a new QImage starts with undefined pixels, so the white
    // fill must come before the page is drawn over it.
    QImage sheet(page.size(), QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    painter.drawImage(0, 0, page);
    return sheet;
}

Outcome readHoudini(const QUrl& url)
{
    try {
        return HipScene::read(url);
    } catch (const std::exception& error) {
        return Failure{messageOf(error)};
    }
}

} // namespace

ScenePreviewView::ScenePreviewView(QWidget* parent) : QWidget(parent), background_(Theme::base().resolve())
{
    // The caption, spinner, picture and button are children of the scene view, not of this widget,
    // so they lie over the scene and layoutChildren places them in the scene view's coordinates.
    view_ = new SceneView(this);
    view_->setBackground(background_);
    view_->onReframe = [this] { frameScene(); };
    // Looks onClose up when it is called, so the owner may set or replace it after construction.
    view_->onClose = [this] {
        if (onClose)
            onClose();
    };

    caption_ = new SceneCaption(view_);
    spinner_ = new QProgressBar(view_);
    // An equal minimum and maximum of 0 makes the bar a busy indicator without a percentage.
    spinner_->setRange(0, 0);
    spinner_->setTextVisible(false);
    spinner_->setFixedSize(64, 6);
    spinner_->hide();
    stillView_ = new StillView(view_);
    stillView_->hide();
    rotateButton_ = new QPushButton(localized(QStringLiteral("Rotate in 3D")), view_);
    rotateButton_->hide();
    connect(rotateButton_, &QPushButton::clicked, this, &ScenePreviewView::rotateIn3D);
    // The starting value only; setToolFolders replaces it for loads started afterwards.
    toolFolders_ = MediaConvert::toolFolders();
}

ScenePreviewView::~ScenePreviewView() = default;

bool ScenePreviewView::canPreview(const QUrl& url)
{
    // Goes by the name alone and opens nothing, so a file accepted here can still end in a failure
    // caption.
    const QString ext = extension(url);
    return isModelFile(url) || ext == u"mb" || HipScene::extensions().contains(ext) || SceneConverter::tool(url)
        || EPSPreview::extensions().contains(ext);
}

// Null once the view is destroyed (the QPointer clears itself) or another load or reset has
// changed loadID_. The answer holds only until the next co_await, so the coroutines ask again
// after each one.
ScenePreviewView* ScenePreviewView::Load::current() const
{
    return view && view->loadID_ == id ? view.data() : nullptr;
}

ScenePreviewView::Load ScenePreviewView::currentLoad() const
{
    // A snapshot: later changes to the tool folders or the URL do not reach a running load. The
    // cancel flag is shared, so clearShown can still stop the work through it. The const_cast is
    // there because the coroutines change the view through this pointer.
    return {const_cast<ScenePreviewView*>(this), loadID_, url_, cancel_, toolFolders_};
}

QString ScenePreviewView::caption() const
{
    return caption_->text();
}

bool ScenePreviewView::isSpinning() const
{
    // Asks for the explicit hidden state, since isVisible would also be false while the window
    // itself is not shown.
    return !spinner_->isHidden();
}

void ScenePreviewView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A new appearance comes as a new palette.
    if (event->type() == QEvent::PaletteChange && themedBackground_) {
        background_ = Theme::base().resolve();
        view_->setBackground(background_);
    }
}

void ScenePreviewView::setBackground(QColor colour)
{
    // Nothing turns this back on: once a colour is set, palette changes no longer replace it.
    themedBackground_ = false;
    background_ = colour;
    view_->setBackground(colour);
}

void ScenePreviewView::setCaption(const QString& text)
{
    caption_->setText(text);
    // The plate's width and height follow its words, and the picture above ends where the plate
    // begins.
    layoutChildren();
}

void ScenePreviewView::setSpinning(bool on)
{
    spinner_->setVisible(on);
}

void ScenePreviewView::clearShown()
{
    // The replaced load's outside program stops; its result would not be
    // shown anyway.
    if (cancel_)
        cancel_->cancel();
    // Each load needs its own flag: the old one stays cancelled for the workers that still hold
    // it, and the next currentLoad hands out this one.
    cancel_ = std::make_shared<CancelFlag>();
    view_->setScene(nullptr);
    if (card_)
        card_->deleteLater();
    still_.reset();
    // stillView_ is declared as a plain QWidget because StillView exists only in this file; the
    // constructor always puts a StillView there, which makes the cast valid.
    static_cast<StillView*>(stillView_)->setPicture({});
    stillView_->hide();
    rotateButton_->hide();
    // Left in place, the old file's camera would be tried by frameScene on the next file's scene.
    fileCamera_.reset();
    layoutChildren();
}

void ScenePreviewView::load(const QUrl& url)
{
    url_ = url;
    setCaption(localized(QStringLiteral("Loading…")));
    // Must come before startLoad, which copies the cancel flag made here into the load. The URL
    // and the raised id also have to be in place by then, since currentLoad reads both.
    clearShown();
    setSpinning(true);
    startLoad(url, ++loadID_);
}

void ScenePreviewView::reset()
{
    // Raising the id without starting a load makes the running one stale, so its result is dropped
    // and it emits no settled. The cleared URL also turns rotateIn3D into a no-op.
    ++loadID_;
    clearShown();
    setSpinning(false);
    url_.clear();
}

void ScenePreviewView::showStill(const QImage& picture)
{
    still_ = picture;
    static_cast<StillView*>(stillView_)->setPicture(picture);
    stillView_->show();
    layoutChildren();
}

void ScenePreviewView::startLoad(const QUrl& url, quint64 id)
{
    const QString ext = extension(url);
    // These two kinds run in coroutines of several steps and leave early; the remaining kinds need
    // a single reading, chosen below.
    if (SceneConverter::tool(url)) {
        convertScene(currentLoad());
        return;
    }
    if (EPSPreview::extensions().contains(ext)) {
        showEPS(currentLoad());
        return;
    }
    // The readers capture only the URL, never the view, so the view may be destroyed while a
    // worker is still reading.
    std::function<Outcome()> work;
    if (ext == u"ma" || ext == u"mb")
        work = [url] { return readMaya(url); };
    else if (HipScene::extensions().contains(ext))
        work = [url] { return readHoudini(url); };
    else
        work = [url] { return readScene(url); };
    // The watcher is a child of the view and the view is the connection's context, so the handler
    // cannot run after the view is gone.
    auto* reading = new QFutureWatcher<Outcome>(this);
    connect(reading, &QFutureWatcher<Outcome>::finished, this, [this, reading, id, url] {
        // Comes before the id check so that the watcher of a stale load is freed too.
        reading->deleteLater();
        if (id != loadID_)
            return;
        const Outcome outcome = reading->result();
        const QString name = url.fileName();
        // Stops the spinner for every outcome, so fail and the show methods need not do it. The
        // cards are built here because widgets may only be made on the main thread.
        setSpinning(false);
        if (const auto* failure = std::get_if<Failure>(&outcome))
            fail(failure->message);
        else if (const auto* scene = std::get_if<std::shared_ptr<const SceneGraph>>(&outcome))
            showScene(*scene, name, {});
        else if (const auto* drawn = std::get_if<std::pair<std::shared_ptr<const SceneGraph>, MayaInfo>>(&outcome))
            showScene(drawn->first, name, SceneSummary::mayaCaptionParts(drawn->second));
        else if (const auto* maya = std::get_if<MayaCard>(&outcome))
            showCard(new SceneSummaryCard(SceneSummary::maya(maya->info, name, maya->binary), view_));
        else if (const auto* hip = std::get_if<HipScene>(&outcome))
            showCard(new SceneSummaryCard(SceneSummary::houdini(*hip, name), view_));
        Q_EMIT settled();
    });
    // The future is set after the handler is connected, so a reading that ends at once is not
    // missed.
    reading->setFuture(QtConcurrent::run(&workPool(), std::move(work)));
}

// Reads a converted model for a load already running, so it keeps that load's id. A given failure
// text replaces the reader's own message, which would speak of the converted file and not of the
// one the user opened.
void ScenePreviewView::startScene(const QUrl& model, quint64 id, const QString& name,
                                  const std::optional<QString>& failure)
{
    auto* reading = new QFutureWatcher<Outcome>(this);
    connect(reading, &QFutureWatcher<Outcome>::finished, this, [this, reading, id, name, failure] {
        reading->deleteLater();
        if (id != loadID_)
            return;
        const Outcome outcome = reading->result();
        setSpinning(false);
        // readScene returns either a graph or a Failure, so the other branch may take the Failure
        // without testing for it. value_or evaluates its argument even when a text was given.
        if (const auto* scene = std::get_if<std::shared_ptr<const SceneGraph>>(&outcome))
            showScene(*scene, name, {});
        else
            fail(failure.value_or(std::get<Failure>(outcome).message));
        Q_EMIT settled();
    });
    reading->setFuture(QtConcurrent::run(&workPool(), [model] { return readScene(model); }));
}

QCoro::Task<> ScenePreviewView::convertScene(Load load)
{
    // Needs a file with a tool; startLoad has checked that. The function is static and takes the
    // load by value, so the coroutine's frame owns all it uses and does not depend on the view
    // staying alive.
    const SceneConverter::Tool tool = *SceneConverter::tool(load.url);
    const QString name = load.url.fileName();
    auto reading = QtConcurrent::run(&workPool(), [url = load.url] { return savedPicture(url); });
    const std::optional<QImage> saved = co_await reading;
    if (ScenePreviewView* view = load.current()) {
        // Something is shown before the slow step begins: the saved picture, else the icon.
        view->showStill(saved ? *saved : iconPicture(load.url));
        view->setCaption(tool == SceneConverter::Tool::blender
                             ? name + kSeparator
                                   + localized(QStringLiteral("rendering a frame from the file’s camera with Blender…"))
                             : name + kSeparator
                                   + localized(QStringLiteral("building 3D preview with %1…"))
                                         .arg(SceneConverter::displayName(tool)));
    }
    const SceneConverter::Request request{load.cancel, load.toolFolders};
    if (tool == SceneConverter::Tool::blender) {
        auto rendering = QtConcurrent::run(&workPool(), [url = load.url, request] {
            const SceneConverter::FrameOutcome outcome = SceneConverter::renderFrame(url, 120, request);
            QImage picture;
            // The picture is decoded here on the worker, not on the main thread. It stays null
            // when no frame was made or the image cannot be read, and both cases lead to the
            // conversion below.
            if (outcome.kind == SceneConverter::FrameOutcome::Kind::frame)
                picture.load(localPath(outcome.info.image));
            return std::pair{outcome, picture};
        });
        const auto [frame, picture] = co_await rendering;
        ScenePreviewView* view = load.current();
        if (!view)
            co_return;
        if (!picture.isNull()) {
            // Kept beyond this step: after "Rotate in 3D", frameScene uses it to open the model
            // from the viewpoint of this picture.
            view->fileCamera_ = frame.info;
            view->showStill(picture);
            view->setSpinning(false);
            // Shown before the caption is set, because the layout that setCaption runs shortens
            // the caption to make room for a visible button.
            view->rotateButton_->show();
            view->setCaption(name + kSeparator
                             + localized(QStringLiteral("frame %1 from camera “%2”"))
                                   .arg(QString::number(frame.info.frame), frame.info.camera));
            Q_EMIT view->settled();
            co_return;
        }
    }
    // Reached by tools other than Blender, and by Blender files that gave no readable frame.
    auto converting = QtConcurrent::run(&workPool(), [url = load.url, request] {
        return SceneConverter::convert(url, 120, request);
    });
    const SceneConverter::Outcome outcome = co_await converting;
    if (ScenePreviewView* view = load.current())
        view->showOutcome(load, outcome,
                          saved ? localized(QStringLiteral("Showing the preview saved in the file. ")) : QString());
}

void ScenePreviewView::rotateIn3D()
{
    // The URL is empty after reset and before the first load.
    const std::optional<SceneConverter::Tool> tool = url_.isEmpty() ? std::nullopt : SceneConverter::tool(url_);
    if (!tool)
        return;
    // Hidden first, so the caption set below may use the button's space and a second click cannot
    // start another conversion.
    rotateButton_->hide();
    setSpinning(true);
    setCaption(url_.fileName() + kSeparator
               + localized(QStringLiteral("building 3D preview with %1…")).arg(SceneConverter::displayName(*tool)));
    // The load id does not change, so this conversion belongs to the shown file: another load or a
    // reset makes it stale and cancels it.
    convertOnDemand(currentLoad());
}

QCoro::Task<> ScenePreviewView::convertOnDemand(Load load)
{
    const SceneConverter::Request request{load.cancel, load.toolFolders};
    auto converting = QtConcurrent::run(&workPool(), [url = load.url, request] {
        return SceneConverter::convert(url, 120, request);
    });
    const SceneConverter::Outcome outcome = co_await converting;
    // The camera frame stays on screen during the conversion and after a failed one; only
    // showScene takes it away. The message says so in front of the reason.
    if (ScenePreviewView* view = load.current())
        view->showOutcome(load, outcome, localized(QStringLiteral("Showing the camera frame. ")));
}

void ScenePreviewView::showOutcome(const Load& load, const SceneConverter::Outcome& outcome, const QString& message)
{
    using Kind = SceneConverter::Outcome::Kind;
    const QString name = load.url.fileName();
    // With a saved picture a caption starts "shot.c4d  ·  Showing the preview saved in the file. "
    // and the case's own sentence follows directly, which is why the message ends in a space.
    const QString start = name + kSeparator + message;
    switch (outcome.kind) {
    case Kind::noApp:
        setSpinning(false);
        setCaption(start + localized(QStringLiteral("Install %1 to rotate the scene in 3D."))
                               .arg(SceneConverter::displayName(outcome.tool)));
        break;
    case Kind::failed:
        setSpinning(false);
        setCaption(start + outcome.message);
        break;
    case Kind::needsLicense:
        setSpinning(false);
        setCaption(start
                   + localized(QStringLiteral(
                       "For 3D, run c4dpy once in Terminal and choose “Maxon App” as the license method.")));
        break;
    case Kind::model:
        // Not settled yet: the model still has to be read. The spinner keeps turning and
        // startScene emits settled itself, so this case returns instead of breaking; otherwise the
        // signal would come twice.
        startScene(outcome.url, load.id, name, start + localized(QStringLiteral("The scene has no geometry to show.")));
        return;
    }
    Q_EMIT settled();
}

QCoro::Task<> ScenePreviewView::showEPS(Load load)
{
    struct Facts {
        EPSPreview::Info info;
        std::optional<QImage> saved;
        bool ghostscript = false;
    };
    auto reading = QtConcurrent::run(&workPool(), [url = load.url, folders = load.toolFolders] {
        // One worker step collects all that the first caption needs: the file's facts, its saved
        // picture and whether Ghostscript is there.
        return Facts{EPSPreview::info(url), savedPicture(url), EPSPreview::ghostscriptURL(folders).has_value()};
    });
    const Facts facts = co_await reading;
    if (ScenePreviewView* view = load.current()) {
        // With Ghostscript present the spinner goes on turning over the saved picture until the
        // rendering ends.
        if (!facts.ghostscript)
            view->setSpinning(false);
        view->showStill(facts.saved ? *facts.saved : iconPicture(load.url));
        view->setCaption(epsCaption(load.url, facts.info, false, facts.saved, facts.ghostscript));
    }
    if (!facts.ghostscript) {
        if (ScenePreviewView* view = load.current()) {
            view->setSpinning(false);
            Q_EMIT view->settled();
        }
        co_return;
    }
    const EPSPreview::RenderRequest request{load.cancel, load.toolFolders};
    auto rendering = QtConcurrent::run(&workPool(), [url = load.url, size = facts.info.size, request] {
        std::optional<QImage> page = EPSPreview::render(url, size, request);
        // The white sheet is laid under the page on the worker as well, before the image reaches
        // the main thread.
        if (page)
            page = onPaper(*page);
        return page;
    });
    const std::optional<QImage> rendered = co_await rendering;
    ScenePreviewView* view = load.current();
    if (!view)
        co_return;
    view->setSpinning(false);
    if (rendered) {
        view->showStill(*rendered);
        view->setCaption(epsCaption(load.url, facts.info, true, facts.saved, true));
    }
    Q_EMIT view->settled();
}

void ScenePreviewView::fail(const QString& message)
{
    // Changes the caption only; both callers have stopped the spinner before and emit settled
    // after.
    setCaption(message);
}

void ScenePreviewView::showCard(SceneSummaryCard* card)
{
    card_ = card;
    // A child added to a visible parent stays hidden until it is shown, so the card needs its own
    // show. card_ is a QPointer and becomes null when clearShown's deleteLater takes effect.
    card->setGeometry(view_->rect());
    card->show();
    setCaption({});
}

QString ScenePreviewView::sceneCaption(const QString& name, const SceneCounts& counts, const QStringList& extraParts)
{
    const QLocale locale;
    QStringList parts{name};
    // Vertices are listed only together with triangles: a scene of 3 locators alone reads name,
    // locators, then the hint on moving around.
    if (counts.triangles > 0) {
        parts.append(locale.toString(counts.vertices) + u' ' + localized(QStringLiteral("vertices")));
        parts.append(locale.toString(counts.triangles) + u' ' + localized(QStringLiteral("triangles")));
    }
    if (counts.locators > 0)
        parts.append(locale.toString(counts.locators) + u' ' + localized(QStringLiteral("locators")));
    if (counts.cameras > 0)
        parts.append(countPhrase(counts.cameras, QStringLiteral("camera"), QStringLiteral("cameras")));
    parts.append(extraParts);
    parts.append(localized(QStringLiteral(
        "drag to orbit, scroll or pinch to zoom at the pointer, double-click to fly to a part, W wireframe, R reset")));
    return parts.join(kSeparator);
}

void ScenePreviewView::showScene(std::shared_ptr<const SceneGraph> scene, const QString& name,
                                 const QStringList& extraParts)
{
    view_->setBackground(background_);
    view_->setWireframe(false);
    // The picture gives way to the scene but fileCamera_ stays, since frameScene below still needs
    // it.
    still_.reset();
    stillView_->hide();
    // Counted before the pointer is moved into the view, after which scene is empty.
    const SceneCounts counts = sceneCounts(*scene);
    view_->setScene(std::move(scene));
    // Has to follow setScene, because it takes the scene and its bounds from the view.
    frameScene();
    setCaption(sceneCaption(name, counts, extraParts));
}

void ScenePreviewView::frameScene()
{
    if (!view_->scene())
        return;
    const std::optional<SceneBounds> bounds = sceneBounds(*view_->scene());
    if (!bounds)
        return;
    // Also runs on R, so a reset returns to the file's camera where there is one and to the framed
    // view otherwise.
    if (fileCamera_ && applyFileCamera(*bounds))
        return;
    view_->setCamera(SceneCameraControl::framed(*bounds));
}

bool ScenePreviewView::applyFileCamera(const SceneBounds& bounds)
{
    // Written as a negation so that NaN is refused along with zero and negative values.
    if (!(fileCamera_->fieldOfView > 0))
        return false;
    // The exporter keeps the camera's own name; older exports wrote the
    // node-safe form.
    std::optional<QMatrix4x4> placed;
    // The whole tree is searched for the first name before the second is tried, so an exact match
    // wins wherever it stands. Among nodes of the same name the first one visited counts.
    for (const QString& wanted : {fileCamera_->camera, fileCamera_->cameraNodeName()}) {
        visitNodes(view_->scene()->root, [&](const SceneNode& node, const QMatrix4x4& world) {
            if (!placed && node.name == wanted)
                placed = world;
        });
        if (placed)
            break;
    }
    if (!placed)
        return false;
    const QVector3D position = placed->map(QVector3D(0, 0, 0));
    // The camera looks along its own negative z axis. Subtracting the position removes the
    // translation and normalizing removes any scale of the node.
    const QVector3D front = (placed->map(QVector3D(0, 0, -1)) - position).normalized();
    const QVector3D centre = (bounds.minimum + bounds.maximum) / 2;
    // The target is put on the line of sight, level with the scene's centre. A camera at (0, 0,
    // 10) looking along (0, 0, -1) at a centre of (0, 0, 0) gets reach 10 and the origin as
    // target. With the centre at (0, 0, 12), behind it, the product is -2 and 0.1 is used, so the
    // target stays in front of the camera.
    const float reach = std::max(0.1f, QVector3D::dotProduct(centre - position, front));
    SceneCamera camera;
    camera.position = position;
    camera.target = position + front * reach;
    camera.fieldOfView = float(fileCamera_->fieldOfView);
    view_->setCamera(camera);
    return true;
}

void ScenePreviewView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutChildren();
}

void ScenePreviewView::layoutChildren()
{
    // Comes first, as everything below is measured from the scene view's new size.
    view_->setGeometry(rect());
    const int width = view_->width(), height = view_->height();
    if (card_)
        card_->setGeometry(view_->rect());
    // The button stands in the bottom right corner; the caption runs from
    // the left up to it.
    const QSize button = rotateButton_->sizeHint();
    rotateButton_->setGeometry(width - 12 - button.width(), height - 6 - button.height(), button.width(),
                               button.height());
    rotateButton_->raise();
    int captionRight = width - 12;
    // With a view 800 wide and a button 100 wide, the button starts at 688, so the caption may
    // reach 676 and be 664 wide; without the button it may reach 788.
    if (!rotateButton_->isHidden())
        captionRight = std::min(captionRight, rotateButton_->x() - 12);
    const int captionWidth = std::max(0, std::min(caption_->sizeHint().width(), captionRight - 12));
    const int captionHeight = caption_->heightForWidth(captionWidth);
    const int captionTop = height - 8 - captionHeight;
    caption_->setGeometry(12, captionTop, captionWidth, captionHeight);
    caption_->raise();
    // The picture ends 12 above the caption: with a caption top of 572 it is 536 high and runs
    // from 24 to 560. In a very small view the sizes stop at 0 instead of turning negative.
    stillView_->setGeometry(24, 24, std::max(0, width - 48), std::max(0, captionTop - 12 - 24));
    spinner_->move((width - spinner_->width()) / 2, (height - spinner_->height()) / 2);
    spinner_->raise();
}

} // namespace tarnwick
