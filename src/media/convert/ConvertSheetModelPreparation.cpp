// The convert sheet's preparation and its reactions to new sources, a
// removed file and changed choices.
#include "media/convert/ConvertSheetModel.h"

#include "core/panes/ToolTab.h"
#include "media/convert/AudioTargets.h"
#include "media/convert/SourceDetails.h"
#include "platform/files/FileResources.h"
#include "platform/threads/WorkPool.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick {

void ConvertSheetModel::prepare()
{
    if (prepared_ || afterSorting_ == AfterSorting::prepare)
        return;
    // The tool keeps its own list from here: a selection changed in the
    // pane meanwhile is not what the user opened it on.
    ownSources_ = sources();
    // Set first: a short list may be sorted before takeIn returns.
    afterSorting_ = AfterSorting::prepare;
    takeIn(ownSources_);
}

void ConvertSheetModel::regroup(const QList<QUrl>& files)
{
    ownSources_ = files;
    afterSorting_ = AfterSorting::regroup;
    takeIn(files);
}

void ConvertSheetModel::remove(const QUrl& file)
{
    if (host_.tool) {
        host_.tool->removeSource(file);
        return;
    }
    QList<QUrl> kept = ownSources_;
    kept.removeAll(file);
    regroup(kept);
}

void ConvertSheetModel::attachStop()
{
    if (host_.tool)
        host_.tool->setOnStop([self = QPointer<ConvertSheetModel>(this)] {
            if (self)
                self->job_.cancel();
        });
}

void ConvertSheetModel::sorted(AfterSorting after)
{
    if (after == AfterSorting::prepare) {
        // The sounds' default target depends on the encoder search.
        if (lookingForEncoder_)
            prepareWhenEncoderKnown_ = true;
        else
            applyPreparation();
        return;
    }
    if (after == AfterSorting::regroup) {
        if (groups_.value(group_).isEmpty()) {
            const QList<Group> present = presentGroups();
            setGroup(present.isEmpty() ? Group(Group::images) : present.first());
        }
        QList<QUrl> undescribed = groupedFiles();
        undescribed.removeIf([this](const QUrl& file) { return details_.contains(file); });
        loadDetails(this, undescribed);
    }
    choicesMayHaveChanged();
}

void ConvertSheetModel::applyPreparation()
{
    const QList<Group> present = presentGroups();
    group_ = present.isEmpty() ? Group(Group::images) : present.first();
    const QList<QUrl> pictures = groups_.value(Group::images);
    if (pictures.size() == 1 && ImageFormat::fromURL(pictures.first()) == imageFormat_)
        imageFormat_ = ImageFormat::jpeg;
    const QList<QUrl> sounds = groups_.value(Group::audio);
    if (!sounds.isEmpty())
        audioFormat_ = MediaConvert::defaultAudioTarget(sounds, canEncodeMP3_);
    const QList<QUrl> fonts = groups_.value(Group::fonts);
    const bool otherContainer = std::any_of(fonts.begin(), fonts.end(), [](const QUrl& font) {
        const QString extension = pathExtension(font.fileName()).toLower();
        return extension != u"ttf"_s && extension != u"otf"_s;
    });
    if (otherContainer)
        fontFormat_ = FontConvert::Format::desktop;
    const QList<QUrl> documents = groups_.value(Group::documents);
    if (!documents.isEmpty()) {
        const QList<DocumentConvert::Format> targets =
            documentTargets_.value(pathExtension(documents.first().fileName()).toLower());
        documentFormat_ = targets.isEmpty() ? DocumentConvert::Format(DocumentConvert::Format::pdf) : targets.first();
    }
    prepared_ = true;
    Q_EMIT changed();
    destinationMayHaveChanged();
    recallTarget();
    pickDefaultChoice();
    offeredIds_.reset();
    choicesMayHaveChanged();
    loadDetails(this, groupedFiles());
}

QList<QUrl> ConvertSheetModel::groupedFiles() const
{
    QList<QUrl> files;
    for (const QList<QUrl>& group : groups_)
        files.append(group);
    return files;
}

QCoro::Task<> ConvertSheetModel::loadDetails(QPointer<ConvertSheetModel> model, QList<QUrl> files)
{
    // One file after another, each line shown as soon as it is made: a
    // model or a font is read whole and may take a while.
    for (const QUrl& file : files) {
        auto describing = QtConcurrent::run(&workPool(), [file] { return SourceDetails::describe(file); });
        const SourceDetails::Found found = co_await describing;
        if (!model)
            co_return;
        // A video's own format and silence are known before its line shows.
        if (found.ownVideo) {
            QHash<QUrl, MediaConvert::VideoFormat> own = model->ownVideo_;
            own.insert(file, *found.ownVideo);
            model->setOwnVideo(own);
        }
        if (found.silent) {
            QSet<QUrl> silent = model->silentVideos_;
            silent.insert(file);
            model->setSilentVideos(silent);
        }
        if (found.line && model->details_.value(file) != *found.line) {
            model->details_.insert(file, *found.line);
            Q_EMIT model->changed();
        }
    }
}

void ConvertSheetModel::choicesMayHaveChanged()
{
    if (!prepared_)
        return;
    QStringList ids;
    for (const ConvertChoice& choice : choices())
        ids.append(choice.id);
    // The first list is where the reaction starts from, not a change.
    const bool first = !offeredIds_.has_value();
    const bool differ = first || *offeredIds_ != ids;
    offeredIds_ = ids;
    if (differ && !first)
        pickDefaultChoice();
}

} // namespace tarnwick
