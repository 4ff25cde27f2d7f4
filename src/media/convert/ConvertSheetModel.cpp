/*
 * Holds the state behind the convert tool: the files sorted into groups, the chosen group and
 * destination, and whether an MP3 encoder was found. Slow work (sorting files, checking folders,
 * looking for programs) runs on the work pool inside coroutines, which write the model's fields
 * only after the wait, once they have seen that the model still exists. Sorting and folder checks
 * also carry a generation number, so that a late answer to an older request is dropped. New groups
 * lead to a new destination check, and changes are announced through the changed signal.
 */
#include "media/convert/ConvertSheetModel.h"

#include "core/files/FolderPaths.h"
#include "core/panes/TabModel.h"
#include "core/panes/ToolTab.h"
#include "media/images/ImageConvertFiles.h"
#include "platform/files/FileResources.h"
#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"
#include "platform/text/Localization.h"
#include "platform/threads/WorkPool.h"

#include <QCoro/QCoroFuture>
#include <QGuiApplication>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <utility>


using namespace Qt::StringLiterals;

namespace tarnwick {

ConvertSheetModel::ConvertSheetModel(ConvertHost host, ConversionJob::Engines engines, QStringList toolFolders,
                                     Defaults* defaults, QObject* parent)
    : QObject(parent),
      host_(std::move(host)),
      toolFolders_(std::move(toolFolders)),
      defaults_(defaults ? *defaults : Defaults::standard()),
      job_(std::move(engines))
{
    // The coroutine runs at once up to its first wait, so lookingForEncoder_ is already set when
    // the constructor goes on.
    lookForEncoder(this);
    // A hosting tool tab is busy while the job runs, and its sources are
    // the tool's.
    connect(&job_, &ConversionJob::runningChanged, this, [this] {
        if (host_.tool)
            host_.tool->setBusy(job_.running());
    });
    if (host_.tool) {
        connect(host_.tool.data(), &ToolTab::sourcesChanged, this, [this] {
            if (host_.tool)
                regroup(host_.tool->sources());
        });
    }
    // A program installed while the tool was in the background counts when
    // the user comes back.
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // The cast gives null when the process runs without a GUI application, and then there is
        // no activation to listen to.
        connect(application, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            // The flag keeps quick switching between windows from starting a second search while
            // one is still running.
            if (state == Qt::ApplicationActive && !lookingForEncoder_)
                lookForEncoder(this);
        });
    }
}

QList<QUrl> ConvertSheetModel::sources() const
{
    if (host_.tool)
        return host_.tool->sources();
    return host_.activeSelection ? host_.activeSelection() : QList<QUrl>{};
}

// A tool without a source tab falls through to the host's callback, and null is returned when that
// is missing too, so callers must expect it. otherTab follows the same pattern.
TabModel* ConvertSheetModel::sourceTab() const
{
    if (host_.tool && host_.tool->sourceTab())
        return host_.tool->sourceTab();
    return host_.activeTab ? host_.activeTab() : nullptr;
}

TabModel* ConvertSheetModel::otherTab() const
{
    if (host_.tool && host_.tool->hostTab())
        return host_.tool->hostTab();
    return host_.otherPaneTab ? host_.otherPaneTab() : nullptr;
}

// The number is raised before the sort starts, which makes any running sort outdated. After two
// quick calls with numbers 1 and 2, the result of the first is thrown away even if it arrives
// last.
void ConvertSheetModel::takeIn(const QList<QUrl>& files)
{
    sorting_ = true;
    Q_EMIT changed();
    sort(this, files, ++sortGeneration_);
}

// The guarded pointer is passed in because the model may be destroyed during the wait. The pool
// work touches only its own copy of the list and returns a finished result, so it needs no lock on
// the model.
QCoro::Task<> ConvertSheetModel::sort(QPointer<ConvertSheetModel> model, QList<QUrl> files, quint64 generation)
{
    // A named copy: the work must not hold the coroutine's parameter.
    const QList<QUrl> list = files;
    auto sorting = QtConcurrent::run(&workPool(), [list] {
        Sorted sorted;
        for (const QUrl& file : list) {
            const QString extension = pathExtension(file.fileName()).toLower();
            // A file that fits no group is left out of the result entirely and can't be converted.
            const std::optional<Group> group = Group::of(file, extension);
            if (!group)
                continue;
            sorted.groups[*group].append(file);
            // Once a file is known to be a document its targets follow from
            // its extension alone (an "ai" file only gets here holding PDF
            // data), so thousands of documents need only a few answers.
            if (*group == Group::documents && !sorted.documentTargets.contains(extension))
                sorted.documentTargets.insert(extension, DocumentConvert::targets(file));
        }
        return sorted;
    });
    Sorted sorted = co_await sorting;
    // Leaving sorting_ set is right for an outdated result: the newer sort is still under way and
    // clears it itself.
    if (!model || generation != model->sortGeneration_)
        co_return;
    model->groups_ = std::move(sorted.groups);
    // The cached folders were derived from the old groups. They must go before the destination
    // check below, which reads them through outputFolders.
    model->besideFolders_.clear();
    model->documentTargets_ = std::move(sorted.documentTargets);
    model->sorting_ = false;
    // Taken and reset in one step, so that the waiting request is carried out once and not again
    // after the next sort.
    const AfterSorting after = std::exchange(model->afterSorting_, AfterSorting::nothing);
    // Tells of the new groups together with the destination's new check.
    model->destinationMayHaveChanged();
    model->sorted(after);
}

// The destination is checked again because the new group's files may lie in other folders. The
// target is recalled only once the sheet is prepared.
void ConvertSheetModel::setGroup(Group group)
{
    if (group_ == group)
        return;
    group_ = group;
    Q_EMIT changed();
    destinationMayHaveChanged();
    if (prepared_) {
        recallTarget();
        choicesMayHaveChanged();
    }
}

// The order follows Group::allCases and not the order of the files; a group without an entry reads
// as an empty list.
QList<ConvertGroup> ConvertSheetModel::presentGroups() const
{
    QList<Group> present;
    for (const Group group : Group::allCases) {
        if (!groups_.value(group).isEmpty())
            present.append(group);
    }
    return present;
}

void ConvertSheetModel::setFontFormat(FontConvert::Format format)
{
    if (fontFormat_ == format)
        return;
    fontFormat_ = format;
    Q_EMIT changed();
}

// TTF and OTF count as the same format, so neither is converted into the other. Collections such
// as TTC have no format here, which keeps them among the files to convert.
std::optional<FontConvert::Format> ConvertSheetModel::ownFontFormat(const QUrl& file)
{
    const QString extension = pathExtension(file.fileName()).toLower();
    if (extension == u"ttf"_s || extension == u"otf"_s)
        return FontConvert::Format::desktop;
    if (extension == u"woff"_s)
        return FontConvert::Format::woff;
    if (extension == u"woff2"_s)
        return FontConvert::Format::woff2;
    return std::nullopt;
}

QList<QUrl> ConvertSheetModel::filesToConvert() const
{
    QList<QUrl> files = items();
    // Fonts already in the target format are removed from the local list only; items() still
    // reports them. An empty optional never equals the target, so files of no known font format
    // stay.
    if (group_ == Group::fonts)
        files.removeIf([this](const QUrl& file) { return ownFontFormat(file) == fontFormat_; });
    return files;
}

void ConvertSheetModel::setDestination(Destination destination)
{
    if (destination_ == destination)
        return;
    destination_ = destination;
    Q_EMIT changed();
    destinationMayHaveChanged();
}

void ConvertSheetModel::setCustomFolder(const std::optional<QUrl>& folder)
{
    if (customFolder_ == folder)
        return;
    customFolder_ = folder;
    Q_EMIT changed();
    destinationMayHaveChanged();
}

// An empty result has two meanings: the files' own folders are used, or a folder is wanted but
// there is none. Callers that care must look at destination_ as well, as destinationMayHaveChanged
// does.
std::optional<QUrl> ConvertSheetModel::chosenFolder() const
{
    if (destination_ == Destination::otherPane) {
        const TabModel* other = otherTab();
        return other ? other->plainFolderURL() : std::nullopt;
    }
    if (destination_ == Destination::custom)
        return customFolder_;
    return std::nullopt;
}

QList<QUrl> ConvertSheetModel::outputFolders() const
{
    if (const std::optional<QUrl> chosen = chosenFolder())
        return {*chosen};
    // Asked for again by every check and text while the files stay the
    // same; thousands of files are read once.
    if (const auto known = besideFolders_.constFind(group_); known != besideFolders_.cend())
        return *known;
    QSet<QString> seen;
    QStringList paths;
    // Each parent folder is taken once: /a/1.png, /a/2.png and /b/3.png give /a and /b. The set
    // answers the lookup quickly, where searching the growing list would slow down with many
    // folders.
    for (const QUrl& file : items()) {
        QString folder = parentPath(file);
        if (!seen.contains(folder)) {
            seen.insert(folder);
            paths.append(std::move(folder));
        }
    }
    // By the paths' code units, as a plain string comparison orders them.
    std::sort(paths.begin(), paths.end(), [](const QString& a, const QString& b) { return a.compare(b) < 0; });
    QList<QUrl> folders;
    for (const QString& path : paths)
        folders.append(fileURL(path));
    besideFolders_.insert(group_, folders);
    return folders;
}

QString ConvertSheetModel::destinationText() const
{
    if (const std::optional<QUrl> chosen = chosenFolder())
        return localPath(*chosen);
    const QList<QUrl> folders = outputFolders();
    if (folders.size() == 1)
        return localPath(folders.first());
    return localized(u"next to each file (%1 folders)"_s).arg(folders.size());
}

void ConvertSheetModel::destinationMayHaveChanged()
{
    // What needs no disk is known at once; the folders are checked aside.
    const quint64 generation = ++destinationGeneration_;
    // The generation was raised before this early return on purpose: a check still running for the
    // previous destination would otherwise overwrite this message when it finishes.
    if (destination_ != Destination::sameFolder && !chosenFolder()) {
        checkingDestination_ = false;
        destinationProblem_ = destination_ == Destination::custom
            ? localized(u"Choose a folder"_s)
            : localized(u"The other pane is not a writable folder"_s);
        Q_EMIT changed();
        return;
    }
    // The previous problem text stays in place until the answer arrives, so while this flag is set
    // destinationProblem_ may describe the former destination.
    checkingDestination_ = true;
    Q_EMIT changed();
    checkDestination(this, generation);
}

QCoro::Task<> ConvertSheetModel::checkDestination(QPointer<ConvertSheetModel> model, quint64 generation)
{
    // The model can be used without a test here because the code up to the first wait runs within
    // the caller, which is the model itself.
    const QList<QUrl> folders = model->outputFolders();
    auto checking = QtConcurrent::run(&workPool(), [folders]() -> std::optional<QUrl> {
        // Stops at the first folder that refuses, so the message names one folder even when
        // several are read-only.
        for (const QUrl& folder : folders) {
            if (!ImageConvert::isWritableFolder(folder))
                return folder;
        }
        return std::nullopt;
    });
    const std::optional<QUrl> refused = co_await checking;
    if (!model || generation != model->destinationGeneration_)
        co_return;
    model->checkingDestination_ = false;
    model->destinationProblem_ = refused
        ? std::optional(localized(u"%1 is read-only — pick another destination"_s).arg(localPath(*refused)))
        : std::nullopt;
    Q_EMIT model->changed();
}

QCoro::Task<> ConvertSheetModel::lookForEncoder(QPointer<ConvertSheetModel> model)
{
    model->lookingForEncoder_ = true;
    const QStringList folders = model->toolFolders_;
    auto looking = QtConcurrent::run(&workPool(), [folders] {
        // Either program is enough, and ffmpeg is looked for only when lame isn't found.
        return MediaConvert::toolURL(u"lame"_s, folders).has_value()
            || MediaConvert::toolURL(u"ffmpeg"_s, folders).has_value();
    });
    const bool found = co_await looking;
    if (!model)
        co_return;
    model->lookingForEncoder_ = false;
    // Compared before the field is overwritten; afterwards the difference would be lost.
    const bool differs = model->canEncodeMP3_ != found;
    model->canEncodeMP3_ = found;
    // A preparation that waited for this answer runs even when the answer is unchanged. Otherwise
    // listeners hear of it only if it differs, so returning to the window usually causes no
    // update.
    if (std::exchange(model->prepareWhenEncoderKnown_, false))
        model->applyPreparation();
    else if (differs) {
        Q_EMIT model->changed();
        model->choicesMayHaveChanged();
    }
}

// Intersects the targets of all the extensions present: with one allowing PDF and TXT and another
// PDF and CSV, only PDF remains. The early return matters for an empty table, because all_of is
// true for nothing and every format would be offered. The result keeps the order of allCases.
QList<DocumentConvert::Format> ConvertSheetModel::commonDocumentFormats() const
{
    // Only documents have targets, and each extension among them has its
    // entry.
    if (group_ != Group::documents || documentTargets_.isEmpty())
        return {};
    QList<DocumentConvert::Format> common;
    for (const DocumentConvert::Format format : DocumentConvert::Format::allCases) {
        const bool shared = std::all_of(documentTargets_.cbegin(), documentTargets_.cend(),
                                        [format](const QList<DocumentConvert::Format>& targets) {
                                            return targets.contains(format);
                                        });
        if (shared)
            common.append(format);
    }
    return common;
}

} // namespace tarnwick
