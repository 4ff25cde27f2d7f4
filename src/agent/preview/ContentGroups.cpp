/*
 * Groups pictures by how alike their embeddings are and gives each group a name fit for a folder.
 * It runs in two passes, first one embedding request per picture, then one naming request per
 * cluster, as names can be asked for only once the clusters are complete.
 */
#include "agent/preview/ContentGroups.h"

#include "agent/preview/GroupingServices.h"
#include "agent/services/AgentFolderItems.h"
#include "agent/services/ContentClusters.h"
#include "agent/services/FolderNames.h"
#include "platform/text/Localization.h"

#include <vector>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {

// The list is taken by value so that it lives as long as the coroutine; `context` and `progress`
// are references and must outlive the task.
QCoro::Task<QHash<QUrl, QString>> contentGroups(QList<QUrl> files, const Context& context,
                                                const ProgressReporter& progress)
{
    const Tools& tools = context.tools;
    QList<QUrl> pictures = describablePictures(files);
    if (pictures.size() > kMostContentPictures)
        pictures.resize(kMostContentPictures);
    // These two grow together, and the clusters hold indexes into them, not into `pictures`. If
    // the second of three pictures gets no embedding, the cluster {0, 1} means the first and the
    // third.
    QList<QUrl> embedded;
    std::vector<std::vector<float>> embeddings;
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        if (progress)
            progress(localized(u"Looking at %1 of %2: %3"_s).arg(i + 1).arg(pictures.size()).arg(itemName(pictures[i])));
        auto request = tools.embedder(pictures[i]);
        const std::optional<QList<float>> vector = co_await request;
        if (!vector)
            continue;
        embedded.append(pictures[i]);
        embeddings.emplace_back(vector->begin(), vector->end());
    }

    const QList<QList<int>> clusters = multiFileClusters(clusterBySimilarity(embeddings, tools.contentThreshold));
    QHash<QUrl, QString> names;
    for (qsizetype n = 0; n < clusters.size(); ++n) {
        const QList<QUrl> group = filesAt(clusters[n], embedded);
        const QString number = QString::number(n + 1);
        if (progress)
            progress(localized(u"Naming group %1 of %2…"_s).arg(number).arg(clusters.size()));
        std::optional<QString> answer;
        if (tools.groupNamer) {
            auto request = tools.groupNamer(group, context.languages.name);
            answer = co_await request;
        }
        // A name the model gives becomes a folder name: one that gives no
        // folder name counts as no answer.
        const std::optional<QString> usable = answer ? VoiceCommand::safeFolderName(*answer) : std::nullopt;
        QString name = usable.value_or(localized(u"Group %1"_s).arg(number));
        // The number is the group's position, not a count of equal names: if groups 1 and 3 are
        // both called “Beach”, the later one becomes “Beach 3”. The files are entered after this
        // test, so a group never collides with itself.
        if (nameInUse(name, names))
            name += u' ' + number;
        for (const QUrl& file : group)
            names.insert(file, name);
    }
    co_return names;
}

} // namespace tarnwick::Agent
