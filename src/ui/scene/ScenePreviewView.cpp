#include "ui/scene/ScenePreviewView.h"

#include "core/theme/ThemeRoles.h"
#include "media/formats/HipScene.h"
#include "media/formats/MayaAscii.h"
#include "media/formats/MayaInfo.h"
#include "media/models/ModelConvert.h"
#include "media/scene/MayaSceneBuilder.h"
#include "media/scene/SceneCamera.h"
#include "media/scene/SceneLoader.h"
#include "media/scene/SceneSummary.h"
#include "platform/PosixError.h"
#include "platform/files/NativeFile.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "platform/threads/WorkPool.h"
#include "ui/kit/ThemeText.h"
#include "ui/scene/SceneSummaryCard.h"
#include "ui/scene/SceneView.h"

#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QLocale>
#include <QProgressBar>
#include <QtConcurrent>

#include <variant>

namespace tarnwick {
namespace {

const QString kSeparator = QStringLiteral("  ·  ");

struct Failure {
    QString message;
};
struct MayaCard {
    MayaInfo info;
    bool binary = false;
};
using Outcome = std::variant<Failure, std::shared_ptr<const SceneGraph>, MayaCard, HipScene,
                             std::pair<std::shared_ptr<const SceneGraph>, MayaInfo>>;

QString extension(const QUrl& url)
{
    return QFileInfo(url.fileName()).suffix().toLower();
}

QString messageOf(const std::exception& error)
{
    return QString::fromUtf8(error.what());
}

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
    const QByteArrayView data = bytes.value_or(QByteArrayView());
    const QUrl folder = url.adjusted(QUrl::RemoveFilename);
    if (extension(url) == u"mb") {
        if (std::optional<MayaInfo> info = MayaInfo::fromBinary(data, folder))
            return MayaCard{std::move(*info), true};
        return Failure{localized(QStringLiteral("Not a Maya scene"))};
    }
    try {
        const MayaAscii scene = MayaAscii::read(data, folder);
        try {
            return std::pair{std::make_shared<const SceneGraph>(MayaScene::build(scene)), scene.info};
        } catch (const std::exception&) {
            return MayaCard{scene.info, false};
        }
    } catch (const std::exception&) {
        return Failure{localized(QStringLiteral("Not a Maya scene"))};
    }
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
    view_ = new SceneView(this);
    view_->setBackground(background_);
    view_->onReframe = [this] { frameScene(); };
    view_->onClose = [this] {
        if (onClose)
            onClose();
    };

    ThemeText::Style style;
    style.size = 11;
    style.face = ThemeText::Face::interface;
    style.elide = Qt::ElideMiddle;
    style.ink = [] { return Theme::textDim().resolve(); };
    caption_ = new ThemeText(style, {}, view_);
    caption_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    spinner_ = new QProgressBar(view_);
    spinner_->setRange(0, 0);
    spinner_->setTextVisible(false);
    spinner_->setFixedSize(64, 6);
    spinner_->hide();
}

ScenePreviewView::~ScenePreviewView() = default;

bool ScenePreviewView::canPreview(const QUrl& url)
{
    const QString ext = extension(url);
    return isModelFile(url) || ext == u"mb" || HipScene::extensions().contains(ext);
}

QString ScenePreviewView::caption() const
{
    return caption_->text();
}

bool ScenePreviewView::isSpinning() const
{
    return !spinner_->isHidden();
}

void ScenePreviewView::setBackground(QColor colour)
{
    background_ = colour;
    view_->setBackground(colour);
}

void ScenePreviewView::setCaption(const QString& text)
{
    caption_->setText(text);
    layoutChildren();
}

void ScenePreviewView::setSpinning(bool on)
{
    spinner_->setVisible(on);
}

void ScenePreviewView::load(const QUrl& url)
{
    url_ = url;
    setCaption(localized(QStringLiteral("Loading…")));
    view_->setScene(nullptr);
    if (card_)
        card_->deleteLater();
    setSpinning(true);
    startLoad(url, ++loadID_);
}

void ScenePreviewView::reset()
{
    ++loadID_;
    view_->setScene(nullptr);
    if (card_)
        card_->deleteLater();
    setSpinning(false);
    url_.clear();
}

void ScenePreviewView::startLoad(const QUrl& url, quint64 id)
{
    const QString ext = extension(url);
    std::function<Outcome()> work;
    if (ext == u"ma" || ext == u"mb")
        work = [url] { return readMaya(url); };
    else if (HipScene::extensions().contains(ext))
        work = [url] { return readHoudini(url); };
    else
        work = [url] { return readScene(url); };
    auto* reading = new QFutureWatcher<Outcome>(this);
    connect(reading, &QFutureWatcher<Outcome>::finished, this, [this, reading, id, url] {
        reading->deleteLater();
        if (id != loadID_)
            return;
        const Outcome outcome = reading->result();
        const QString name = url.fileName();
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
    reading->setFuture(QtConcurrent::run(&workPool(), std::move(work)));
}

void ScenePreviewView::fail(const QString& message)
{
    setCaption(message);
}

void ScenePreviewView::showCard(SceneSummaryCard* card)
{
    card_ = card;
    card->setGeometry(view_->rect());
    card->show();
    setCaption({});
}

QString ScenePreviewView::sceneCaption(const QString& name, const SceneCounts& counts, const QStringList& extraParts)
{
    const QLocale locale;
    QStringList parts{name};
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
    const SceneCounts counts = sceneCounts(*scene);
    view_->setScene(std::move(scene));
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
    view_->setCamera(SceneCameraControl::framed(*bounds));
}

void ScenePreviewView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutChildren();
}

void ScenePreviewView::layoutChildren()
{
    view_->setGeometry(rect());
    if (card_)
        card_->setGeometry(view_->rect());
    const int height = caption_->sizeHint().height();
    caption_->setGeometry(12, view_->height() - 8 - height, std::max(0, view_->width() - 24), height);
    caption_->raise();
    spinner_->move((view_->width() - spinner_->width()) / 2, (view_->height() - spinner_->height()) / 2);
    spinner_->raise();
}

} // namespace tarnwick
