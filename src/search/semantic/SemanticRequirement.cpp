/*
 * Picks the one sentence that tells the user why a feature lacks its model. The system's version
 * comes in as a function, so a caller can put another in its place; the built-in one returns the
 * largest qint64, which no minimumOS exceeds.
 */
#include "search/semantic/SemanticRequirement.h"

#include "platform/text/Localization.h"
#include "search/semantic/SemanticCatalog.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace tarnwick::SemanticModel {

qint64 runningOSMajor()
{
    return std::numeric_limits<qint64>::max();
}

bool runsHere(const Manifest& manifest, const OSMajor& osMajor)
{
    return osMajor() >= manifest.minimumOS;
}

QString requirementMessage(const QString& feature, const Manifest& manifest, bool installed,
                           const std::optional<QString>& loadError, const OSMajor& osMajor)
{
    // Tested first, so a system that is too old is named even when the model is installed.
    if (!runsHere(manifest, osMajor))
        return localized(u"%1 needs macOS %2 or later — the SigLIP 2 model doesn’t run on this macOS."_s)
            .arg(feature, QString::number(manifest.minimumOS));
    if (installed) {
        const QString size = manifest.id == so400m().id ? u"So400m"_s : u"Base"_s;
        // All values go in through one arg call, so a "%1" inside the load error's own text stays
        // as it is; chained calls would replace it.
        if (loadError)
            return localized(u"%1 needs the SigLIP 2 %2 model. It is installed but didn’t load (%3). Quit and "
                             u"reopen Tarnwick; if it keeps failing, remove the model in Settings ▸ Tools ▸ "
                             u"Semantic search and install it again."_s)
                .arg(feature, size, *loadError);
        return localized(u"%1 needs the SigLIP 2 %2 model. It is installed but didn’t load. Quit and reopen "
                         u"Tarnwick; if it keeps failing, remove the model in Settings ▸ Tools ▸ Semantic search "
                         u"and install it again."_s)
            .arg(feature, size);
    }
    return localized(u"%1 needs the SigLIP 2 model — install it in Settings ▸ Tools ▸ Semantic search."_s)
        .arg(feature);
}

} // namespace tarnwick::SemanticModel
