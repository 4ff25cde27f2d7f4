/*
 * Takes symbolic links out of a preview in one pass, so that its targets, proposed tags, skipped
 * lines and handed-on outputs agree on what the step touches.
 */
#include "agent/preview/LinkDrop.h"

#include "agent/preview/PathOrder.h"
#include "agent/services/Counted.h"
#include "agent/services/PreviewTargetGuards.h"
#include "platform/text/Localization.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {

QList<QUrl> droppingLinks(Preview& preview, QList<QUrl> outputs, const ListedStatuses& listed)
{
    KeptTargets kept = droppingSymlinks(preview.targets, preview.step.tool, listed);
    if (kept.dropped == 0)
        return outputs;
    // Compared before the targets are replaced below: equal lists reuse the split already made,
    // while other outputs need their own look by nonLinks.
    outputs = outputs == preview.targets ? kept.kept : nonLinks(outputs);
    if (!preview.autoTags.isEmpty()) {
        // The run tags what the entries name: a link's entry would tag
        // whatever the link points to.
        const QSet<QUrl> files(kept.kept.cbegin(), kept.kept.cend());
        preview.autoTags.removeIf([&](const AutoTags& proposal) { return !files.contains(proposal.url); });
    }
    // Moved from last, since the outputs and the tag filter above both read kept.kept.
    preview.targets = std::move(kept.kept);
    preview.skipped.append(counted(kept.dropped, u"link"_s)
                           + localized(u" (tags and comments would land on the original, which can be "
                                       "outside this folder)"_s));
    return outputs;
}

} // namespace tarnwick::Agent
