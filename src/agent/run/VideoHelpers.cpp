#include "agent/run/VideoHelpers.h"

#include "agent/services/Counted.h"

#include <QCoreApplication>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {

QString noteSuffix(const QString& note) { return u" — "_s + note; }

std::function<void(QString)> mainThreadProgress(std::function<void(const QString&)> progress)
{
    return [progress = std::move(progress)](QString text) {
        // The application object lives on the main thread; a call still
        // queued when it goes is dropped with it, and none is made after.
        QCoreApplication* const application = QCoreApplication::instance();
        if (!progress || !application)
            return;
        QMetaObject::invokeMethod(
            application, [progress, text = std::move(text)] { progress(text); }, Qt::QueuedConnection);
    };
}

QString inFolderPhrase(const QUrl& file)
{
    const QString folder = file.adjusted(QUrl::RemoveFilename | QUrl::StripTrailingSlash).path();
    const QString name = folder.isEmpty() || folder == u"/"_s ? u"/"_s : folder.section(u'/', -1);
    return u" in “"_s + name + u"”"_s;
}

namespace {

// Its own copies of everything, so no caller's object needs to outlive the
// suspension.
QCoro::Task<std::optional<QString>> caption(Tools::Describer seer, VisionLM::Languages languages, QUrl frame)
{
    auto asking = seer(std::move(frame), std::move(languages));
    const std::optional<VisionDescription> said = co_await asking;
    if (!said)
        co_return std::nullopt;
    co_return said->description;
}

} // namespace

FrameCaptioner frameCaptioner(Tools::Describer seer, VisionLM::Languages languages)
{
    return [seer = std::move(seer), languages = std::move(languages)](QUrl frame) {
        return caption(seer, languages, std::move(frame));
    };
}

QList<QUrl> storyboardFramePictures(const QList<QUrl>& files)
{
    QList<QUrl> frames;
    for (const QUrl& file : files) {
        const QString name = file.fileName();
        if (QFileInfo(name).suffix() == u"jpg"_s && name != u"storyboard.jpg"_s)
            frames.append(file);
    }
    return frames;
}

QString shotsRemark(qint64 shots) { return u" ("_s + counted(shots, u"shot"_s) + u")"_s; }

} // namespace tarnwick::Agent
