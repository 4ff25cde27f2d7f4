/*
 * Turns what was read from a Maya or Houdini scene into display text, as a whole card or as
 * caption fragments. Both card builders take the same course: a subtitle from the facts that
 * exist, a fixed set of fact rows, lists of counted or named things, the referenced files and a
 * closing footnote. A missing value is dropped from subtitles and captions but keeps its row, with
 * a dash, among the facts. Frame ranges pass through one formatter, so card and caption agree.
 */
#include "media/scene/SceneSummary.h"

#include "platform/text/Localization.h"

#include <QHash>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace tarnwick {
namespace {

const QString kSeparator = QStringLiteral("  ·  ");
// Stands in for a missing value in the fact rows, so that the set of rows stays the same for each
// scene of a kind.
const QString kUnknown = QStringLiteral("—");

// Groups digits as the default locale does: 12345 reads "12,345" in US English. Frame bounds avoid
// this and stay plain digits.
QString whole(qint64 count)
{
    return QLocale().toString(count);
}

QString bound(double value)
{
    // Converting a double outside the range of qint64 is undefined behaviour, so this test must
    // come before the cast. The limit lies just under 2^63, about 9.223e18; NaN and infinity are
    // caught by isfinite.
    if (!std::isfinite(value) || std::abs(value) >= 9.2e18)
        return QStringLiteral("?");
    // 240.9 gives "240" and -3.7 gives "-3".
    return QString::number(qint64(std::trunc(value)));
}

} // namespace

QString SceneSummary::frameRangeText(std::pair<double, double> range)
{
    // Each bound is judged alone, so a NaN start with an end of 240 reads "?–240".
    return bound(range.first) + QStringLiteral("–") + bound(range.second);
}

QString SceneSummary::platformText(const QString& stored)
{
    // Only the beginning is compared, and case counts: "windows-x86_64" becomes "Windows", while
    // "WINDOWS" falls through to the last line unchanged.
    if (stored.startsWith(u"windows"))
        return QStringLiteral("Windows");
    if (stored.startsWith(u"macos"))
        return QStringLiteral("macOS");
    if (stored.startsWith(u"linux"))
        return QStringLiteral("Linux");
    return stored;
}

// `isBinary` changes nothing but the footnote; the facts and counts come from `info` either way.
SceneSummary SceneSummary::maya(const MayaInfo& info, const QString& title, bool isBinary)
{
    SceneSummary summary;
    summary.title = title;
    QStringList subtitle;
    if (info.version)
        subtitle.append(QStringLiteral("Maya ") + *info.version);
    if (info.units)
        subtitle.append(*info.units);
    summary.subtitle = subtitle.join(kSeparator);
    summary.facts = {
        {QStringLiteral("Frames"), info.frameRange ? frameRangeText(*info.frameRange) : kUnknown},
        {QStringLiteral("Objects"), whole(info.transforms)},
        {QStringLiteral("References"), whole(info.references.size())},
        {QStringLiteral("Renderer"), info.renderers.isEmpty() ? kUnknown : info.renderers.join(QStringLiteral(", "))},
    };
    List contents{QStringLiteral("Contents"), {}};
    for (const auto& [name, count] :
         {std::pair{QStringLiteral("Meshes"), info.meshes},
          std::pair{QStringLiteral("Meshes built by history"), info.proceduralMeshes},
          std::pair{QStringLiteral("Cameras"), info.cameras}, std::pair{QStringLiteral("Locators"), info.locators},
          std::pair{QStringLiteral("Joints"), info.joints}}) {
        // Kinds with a count of zero get no row. The list itself is added even when it has no
        // rows, so whoever shows it must cope with an empty one.
        if (count > 0)
            contents.rows.emplace_back(name, whole(count));
    }
    summary.lists.push_back(std::move(contents));
    summary.files = info.files;
    summary.footnote = isBinary
        ? QStringLiteral("Maya Binary stores geometry in an undocumented format — save as Maya ASCII (.ma) to see "
                         "the model in 3D.")
        : QStringLiteral("Nothing to draw in this file itself — its models come from the referenced scenes.");
    return summary;
}

SceneSummary SceneSummary::houdini(const HipScene& scene, const QString& title)
{
    SceneSummary summary;
    summary.title = title;
    QStringList subtitle;
    if (scene.version)
        subtitle.append(QStringLiteral("Houdini ") + *scene.version);
    if (scene.platform)
        subtitle.append(platformText(*scene.platform));
    if (scene.savedAt)
        subtitle.append(QStringLiteral("saved ") + *scene.savedAt);
    summary.subtitle = subtitle.join(kSeparator);
    const QStringList renderers = scene.renderers();
    summary.facts = {
        {QStringLiteral("Frames"), scene.frameRange ? frameRangeText(*scene.frameRange) : kUnknown},
        {QStringLiteral("FPS"), scene.fps ? QLocale().toString(*scene.fps) : kUnknown},
        {QStringLiteral("Nodes"), whole(qint64(scene.nodes.size()))},
        {QStringLiteral("Renderer"), renderers.isEmpty() ? kUnknown : renderers.join(QStringLiteral(", "))},
    };
    List objects{QStringLiteral("Objects"), {}};
    // The last piece of the path is the label: "/obj/geo1" shows as "geo1". A path of slashes
    // alone has no pieces and is shown whole, which also keeps last() from being called on an
    // empty list.
    for (const HipScene::Node& node : scene.objects()) {
        const QStringList parts = node.path.split(u'/', Qt::SkipEmptyParts);
        objects.rows.emplace_back(parts.isEmpty() ? node.path : parts.last(), node.type);
    }
    // Counts cover all nodes of the scene, not just the objects listed above; a type met for the
    // first time starts from zero.
    QHash<QString, qint64> counts;
    for (const HipScene::Node& node : scene.nodes)
        ++counts[node.type];
    std::vector<std::pair<QString, qint64>> types;
    for (auto count = counts.cbegin(); count != counts.cend(); ++count)
        types.emplace_back(count.key(), count.value());
    // Highest count first, ties by name. QHash iterates in no dependable order, so without the tie
    // rule equal counts could change places between runs. Types are unique keys, so no two entries
    // compare equal.
    std::sort(types.begin(), types.end(), [](const auto& left, const auto& right) {
        return left.second != right.second ? left.second > right.second : left.first < right.first;
    });
    List used{QStringLiteral("Most used nodes"), {}};
    // Cut only after sorting, so the types dropped are the least used ones.
    for (std::size_t index = 0; index < types.size() && index < std::size_t(kMostNodeTypes); ++index)
        used.rows.emplace_back(types[index].first, QStringLiteral("×") + QString::number(types[index].second));
    summary.lists.push_back(std::move(objects));
    summary.lists.push_back(std::move(used));
    summary.files = scene.references;
    summary.footnote = QStringLiteral("Geometry is computed in Houdini, so it isn't shown here.");
    return summary;
}

// Gives separate fragments in a fixed order and leaves the joining to the caller; the result is
// empty when nothing is known. A range of 1 to 240 yields "frames 1–240".
QStringList SceneSummary::mayaCaptionParts(const MayaInfo& info)
{
    QStringList parts;
    if (info.version)
        parts.append(QStringLiteral("Maya ") + *info.version);
    if (!info.renderers.isEmpty())
        parts.append(info.renderers.join(QStringLiteral(", ")));
    if (info.frameRange)
        parts.append(QStringLiteral("frames ") + frameRangeText(*info.frameRange));
    if (!info.references.isEmpty())
        parts.append(countPhrase(info.references.size(), QStringLiteral("reference"), QStringLiteral("references"))
                     + QStringLiteral(" not shown"));
    if (info.proceduralMeshes > 0)
        parts.append(QString::number(info.proceduralMeshes) + QStringLiteral(" history-built meshes not shown"));
    return parts;
}

} // namespace tarnwick
