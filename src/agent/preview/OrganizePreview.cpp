/*
 * Works out which subfolder each file of an organize step would go into. The destination and the
 * files are read first on the pool. Each file then gets a group name or none: content and
 * document-type names come from awaited services, all others are worked out on the pool just
 * before placing. One GroupFiling collects these answers and turns them into places, so every file
 * must be added before place is called. The preview's texts are written last, from the placed
 * groups.
 */
#include "agent/preview/OrganizePreview.h"

#include "agent/preview/ContentGroups.h"
#include "agent/preview/Destinations.h"
#include "agent/preview/GroupFiling.h"
#include "agent/preview/GroupingServices.h"
#include "agent/preview/LookedAtTargets.h"
#include "agent/services/AgentFolderItems.h"
#include "agent/services/Counted.h"
#include "agent/services/GroupKeys.h"
#include "media/documents/DocumentIndex.h"
#include "platform/text/Localization.h"
#include "platform/threads/WorkPool.h"
#include "remote/cloud/CloudPlaceholders.h"

#include <QCoro/QCoroFuture>
#include <QDir>
#include <QtConcurrent/QtConcurrentRun>

#include <utility>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

// The context's placeholder test as the group keys ask it.
class ContextPlaceholders final : public CloudSync::CloudPlaceholders {
public:
    // Keeps a reference, so the context must outlive this object; fileByFacts makes one on its
    // stack for a single pass.
    explicit ContextPlaceholders(const Context& context) : context_(context) {}
    // Without a test in the context no file counts as dataless.
    bool isDataless(const QUrl& file) const override { return context_.dataless && context_.dataless(file); }
    std::optional<CloudSync::FileState> state(const QUrl&) const override { return std::nullopt; }
    // Refuses every request, so working out a group name cannot start a download through this
    // object.
    bool startDownload(const QUrl&) const override { return false; }

private:
    const Context& context_;
};

// Why files without a group stay where they are.
QString unnamedReason(Grouping grouping, bool buckets)
{
    switch (grouping) {
    case Grouping::resolution:
    case Grouping::orientation: return localized(u"without a picture size"_s);
    case Grouping::content: return localized(u"unlike the others"_s);
    case Grouping::fileSize:
        // Size grouping without buckets breaks out to the general wording below, since there are
        // no listed sizes a file could fall outside of.
        if (buckets)
            return localized(u"of other sizes"_s);
        break;
    default: break;
    }
    return localized(u"without that information"_s);
}

void addSentence(std::optional<QString>& warning, const QString& sentence)
{
    warning = warning ? *warning + u' ' + sentence : sentence;
}

// Names every file by a fact of its own, one after another: blocking.
void fileByFacts(GroupFiling& filing, const QList<LookedAtTarget>& files, const Step& step, Grouping grouping,
                 const Context& context)
{
    const ContextPlaceholders placeholders(context);
    const QList<SizeBucket>& buckets = step.options.buckets;
    // Size grouping takes the step's buckets only when it has some; with an empty list the files
    // are named by groupName like any other fact.
    const bool byBucket = grouping == Grouping::fileSize && !buckets.isEmpty();
    for (const LookedAtTarget& file : files) {
        filing.add(file, byBucket ? SizeBucket::matching(file.url, buckets)
                                  : groupName(file.url, cleanedName(file), grouping, placeholders));
    }
}

// The preview's texts from the placed groups.
void word(Preview& preview, const GroupFiling& filing, const GroupFiling::Placed& placed, const Step& step,
          Grouping grouping)
{
    const QList<SizeBucket>& buckets = step.options.buckets;
    const bool byBucket = grouping == Grouping::fileSize && !buckets.isEmpty();

    preview.groups = placed.groups;
    // The targets are rebuilt from the groups, so files that stay put drop out and the rest follow
    // group order.
    preview.targets.clear();
    for (const Group& group : placed.groups)
        preview.targets.append(group.files);
    // Appended rather than assigned, so whatever was listed as skipped before stays listed.
    preview.skipped.append(placed.notMade);
    preview.numbered = placed.numbered;

    if (!filing.unnamed().isEmpty()) {
        preview.skipped.append(filing.unnamed());
        // This sentence is assigned and has to come first, because the ones about numbered names
        // and unfilled buckets are joined onto it.
        preview.warning = counted(filing.unnamed().size(), u"file"_s) + u' ' + unnamedReason(grouping, byBucket)
            + localized(u" stay where they are."_s);
    }
    if (placed.numbered > 0)
        addSentence(preview.warning, counted(placed.numbered, u"name"_s)
                                         + localized(u" already taken — those get a number; nothing is replaced."_s));

    // The counts are those of the rebuilt targets and groups, so this has to follow the loop
    // above: 5 files found with 2 unnamed are not announced as 5.
    preview.summary = localized(u"Sort %1 into %2 by %3"_s)
                          .arg(counted(preview.targets.size(), u"file"_s),
                               counted(preview.groups.size(), u"folder"_s), groupingTitle(grouping))
        + step.sourcePhrase();
    // What follows speaks of size buckets alone; every other grouping is fully worded by now.
    if (!byBucket)
        return;
    preview.summary += u": "_s + sizeBucketLabels(buckets).join(u", "_s);
    // Folder names are compared in lower case, so a bucket's folder is recognised whatever
    // capitals its name was given.
    const QStringList folderNames = lowercasedFolderNames(preview.groups);
    const QList<SizeBucket> unfilled =
        unfilledBuckets(buckets, QSet<QString>(folderNames.begin(), folderNames.end()));
    if (!unfilled.isEmpty())
        addSentence(preview.warning,
                    localized(u"No files for %1 — %2 made."_s)
                        .arg(quotedNames(unfilled).join(u", "_s),
                             unfilled.size() == 1 ? localized(u"that folder isn't"_s)
                                                  : localized(u"those folders aren't"_s)));
}

} // namespace

QStringList destinationListing(const QUrl& folder)
{
    // Hidden and System bring in dot files, broken links and sockets as well, since those names
    // are taken on disk too; without the flags a planned folder could seem free when it is not.
    return QDir(itemPath(folder))
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QCoro::Task<HandedOn> previewOrganize(ToolStage& stage)
{
    const Step& step = stage.step;
    Preview& preview = stage.preview;
    PreviewRun& run = stage.run;
    const Context& context = stage.context;
    // Taken before any work, so each early return hands on exactly what came in.
    const HandedOn received{run.previousOutputs, run.afterCheck};

    // The lambda refers to locals of this coroutine, which stay alive because the coroutine waits
    // for the result before going on.
    auto resolve = QtConcurrent::run(&workPool(), [&] {
        std::optional<QUrl> into = destination(context, step, run.simulation);
        // Files are looked at only when there is a destination, as without one the step ends right
        // after this.
        QList<LookedAtTarget> files =
            into ? organizableTargets(run.simulation, preview.targets) : QList<LookedAtTarget>{};
        return std::pair{std::move(into), std::move(files)};
    });
    const auto resolved = co_await resolve;
    const std::optional<QUrl>& into = resolved.first;
    const QList<LookedAtTarget>& files = resolved.second;
    if (!into) {
        // An earlier problem is kept, being closer to the cause than the missing destination.
        if (!preview.problem)
            preview.problem = noDestinationMessage(step);
        co_return received;
    }
    preview.destination = into;

    const Grouping grouping = step.by.value_or(Grouping::extension);
    GroupFiling filing;
    if (grouping == Grouping::content) {
        // Checked before any grouping starts; the destination is already in the preview by then,
        // but no group or move is recorded.
        if (!context.tools.embedder) {
            preview.problem =
                localized(u"Sorting by content needs the SigLIP 2 model — Settings ▸ Tools ▸ Semantic search."_s);
            co_return received;
        }
        QList<QUrl> urls;
        urls.reserve(files.size());
        for (const LookedAtTarget& file : files)
            urls.append(file.url);
        auto grouped = contentGroups(urls, context, stage.progress);
        const QHash<QUrl, QString> names = co_await grouped;
        for (const LookedAtTarget& file : files) {
            const auto found = names.find(file.url);
            // A file the grouping left out is still added, without a name, so that it is reported
            // as staying instead of vanishing from the preview.
            filing.add(file, found == names.end() ? std::nullopt : std::optional(*found));
        }
    } else if (grouping == Grouping::documentType) {
        for (qsizetype i = 0; i < files.size(); ++i) {
            const QUrl& file = files[i].url;
            // Counted from one for the reader: with 3 files the first line says 1 of 3.
            if (stage.progress)
                stage.progress(localized(u"Reading %1 of %2: %3"_s).arg(i + 1).arg(files.size()).arg(itemName(file)));
            std::optional<QString> name;
            // The name stays empty when the index cannot read the file, there is no summarizer or
            // no answer comes; the file is added below all the same. Each request is awaited
            // before the next one is made.
            if (DocumentIndex::canIndex(file) && context.tools.summarizer) {
                auto request = context.tools.summarizer(file, context.languages);
                const std::optional<VisionDescription> answer = co_await request;
                if (answer)
                    name = DocumentIndex::folderName(answer->name);
            }
            filing.add(files[i], name);
        }
    }

    // Files named by facts of their own are named on the way to their
    // places, in one wait.
    const bool byFacts = grouping != Grouping::content && grouping != Grouping::documentType;
    auto placing = QtConcurrent::run(&workPool(), [&] {
        if (byFacts)
            fileByFacts(filing, files, step, grouping, context);
        // Placing needs the full set of files, so it runs after the naming in the same pool job,
        // and the listing of the destination is read off the calling thread too.
        return filing.place(*into, destinationListing(*into), run.simulation, run.origins);
    });
    const GroupFiling::Placed placed = co_await placing;
    word(preview, filing, placed, step, grouping);
    co_return HandedOn{placed.locations, run.afterCheck};
}

} // namespace tarnwick::Agent
