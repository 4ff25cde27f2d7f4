/*
 * Decides when two previews are equal and when a previewed step would have no effect. Equality
 * compares URLs, flags and counts exactly, but displayed texts through sameText, whose
 * plain-string form also serves the optional and list forms.
 */
#include "agent/preview/AgentPreview.h"

#include "agent/planner/WordMatching.h"

#include <algorithm>

namespace tarnwick::Agent {
namespace {

bool sameText(const QString& a, const QString& b)
{
    return a == b || canonicalText(a) == canonicalText(b);
}

bool sameText(const std::optional<QString>& a, const std::optional<QString>& b)
{
    // Presence is compared first, so b is only dereferenced when it holds a value; an absent text
    // differs from an empty one.
    return a.has_value() == b.has_value() && (!a || sameText(*a, *b));
}

bool sameTexts(const QStringList& a, const QStringList& b)
{
    // Passing both ends makes lists of different length unequal instead of reading past the
    // shorter one; order counts.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const QString& x, const QString& y) { return sameText(x, y); });
}

} // namespace

bool operator==(const Rename& a, const Rename& b)
{
    return a.from == b.from && sameText(a.to, b.to);
}

bool operator==(const AutoTags& a, const AutoTags& b)
{
    return a.url == b.url && sameTexts(a.tags, b.tags);
}

Preview::Preview(Step step)
    : step(std::move(step))
{
}

bool Preview::doesNothing() const
{
    switch (step.tool) {
    case Tool::createFolders:
        return newFolders.isEmpty();
    case Tool::rename:
        return renames.isEmpty();
    case Tool::open:
        return !destination.has_value();
    case Tool::organize:
        return groups.isEmpty();
    case Tool::autoTag:
        return autoTags.isEmpty();
    case Tool::downloadVideo:
    case Tool::openTool:
        return false;
    default:
        return targets.isEmpty() && !afterCheck;
    }
}

bool operator==(const Preview& a, const Preview& b)
{
    // Written out by hand because of the text fields: a field added to Preview must be added here
    // too, or a change in it goes unnoticed.
    return a.step == b.step && a.targets == b.targets && a.destination == b.destination
        && a.createsDestination == b.createsDestination && a.destinationLink == b.destinationLink
        && a.renames == b.renames
        && a.newFolders == b.newFolders && a.groups == b.groups && a.autoTags == b.autoTags
        && a.unpacks == b.unpacks && a.pairs == b.pairs && a.afterCheck == b.afterCheck
        && a.outputs == b.outputs && sameText(a.confirm, b.confirm) && a.cloudOnly == b.cloudOnly
        && a.links == b.links && sameTexts(a.skipped, b.skipped) && a.locked == b.locked
        && a.numbered == b.numbered && sameText(a.problem, b.problem) && sameText(a.warning, b.warning)
        && sameText(a.summary, b.summary);
}

} // namespace tarnwick::Agent
