#pragma once

#include "agent/planner/AgentMatch.h"
#include "agent/planner/AgentSimulation.h"
#include "agent/services/AgentFolderItems.h"
#include "search/visual/VisualAsset.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace tarnwick {
class DocumentIndex;
} // namespace tarnwick

// Turning a step's match into files: the filters on names, kinds, sizes,
// emptiness and dates, each on the output of the one before, as the plan
// preview and the run both evaluate it. Blocking file-system reads; never
// throws. Any thread.
namespace tarnwick::Agent {

// What the filters on contents ask, each blocking on the evaluation's
// thread. An absent one is worded: no document index, no search by what
// pictures show; without a colour function the file's colours are measured
// (fileSwatches without an index).
struct ContentServices {
    std::shared_ptr<const DocumentIndex> documents;
    // A picture's main colours; none drops it.
    std::function<std::optional<QList<VisualAsset::Swatch>>(const QUrl&)> colors;
    // Those of the pictures that show the description, in the search's order.
    std::function<QList<QUrl>(const QList<QUrl>&, const QString&)> pictureSearch;
    // One line of progress of a slow filter.
    std::function<void(const QString&)> progress;
};

// The candidates that pass the match, in their order. What exists and what
// is a folder is the simulated state's answer. `now` is the context's time;
// "today" starts at its local midnight. After the filters on file facts,
// the slow ones on contents run on what is left, in this order: words in
// documents (every word a word start of the indexed text; "Reading i of n:
// name" per document read), colours (pictures that are no folders, every
// colour prominent; "Looking at colours: i of n" before the 1st, 21st, ...)
// and what pictures show (files named by the description's words first,
// filesNamed; else the picture search over the pictures, in its own order).
// Without the document index, or without the picture search when the names
// found nothing, the answer is empty and `warning` holds the sentence that
// says why; otherwise `warning` is left as it is.
QList<QUrl> matchingFiles(const QList<QUrl>& candidates, const Match& match,
                          const Simulation& simulation, const QDateTime& now,
                          std::optional<QString>& warning, const ContentServices& content = {});

// The same on the folder's listing (folderItems, recursive with
// `subfolders`), less what earlier steps removed, followed by what they
// create in it (directly, or at any depth with `subfolders`), by path.
// `listed`, when given, receives the status the listing read of each file
// returned that is on disk (not of those only planned).
QList<QUrl> matchingFilesIn(const QUrl& folder, const Match& match,
                            const Simulation& simulation, const QDateTime& now,
                            std::optional<QString>& warning, ListedStatuses* listed = nullptr,
                            const ContentServices& content = {});

// Whether the pattern matches the file name, both lower-cased: a pattern
// with "*" or "?" as fnmatch(3) without flags against the whole name; any
// other pattern equals the name or the name without its last extension.
bool nameMatches(const QString& pattern, const QString& name);

} // namespace tarnwick::Agent
