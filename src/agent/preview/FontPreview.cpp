/*
 * Flattens a font step's targets into single font files and words the step by their number. The
 * sorting out runs on a pool thread that only reads the stage; the coroutine changes the preview
 * after that result has arrived.
 */
#include "agent/preview/FontPreview.h"

#include "agent/preview/PathOrder.h"
#include "agent/services/AgentFolderItems.h"
#include "agent/services/Counted.h"
#include "agent/services/PreviewTargetGuards.h"
#include "fonts/library/FontLibrary.h"
#include "platform/files/FileResources.h"
#include "platform/text/Localization.h"
#include "platform/threads/WorkPool.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

struct FontTargets {
    QList<QUrl> fonts;
    QStringList skipped;
};

FontTargets fontTargets(const ToolStage& stage)
{
    FontTargets result;
    QList<QUrl> fonts;
    for (const QUrl& item : stage.preview.targets) {
        // The folder test comes first, so a folder called "Old.ttf" is searched instead of being
        // taken for a font.
        if (stage.run.simulation.isFolder(item))
            fonts.append(filesInside(item, stage.context.dataless));
        else if (FontLibrary::fontExtensions().contains(pathExtension(itemName(item)).toLower()))
            fonts.append(item);
        else
            result.skipped.append(itemName(item));
    }
    // A font comes twice when both it and its folder are targets. The set keeps the first of each
    // URL.
    QList<QUrl> once;
    QSet<QUrl> seen;
    for (const QUrl& font : fonts) {
        if (!seen.contains(font)) {
            seen.insert(font);
            once.append(font);
        }
    }
    result.fonts = sortedByPath(once);
    return result;
}

} // namespace

QCoro::Task<HandedOn> previewFonts(ToolStage& stage)
{
    Preview& preview = stage.preview;
    auto read = QtConcurrent::run(&workPool(), [&stage] { return fontTargets(stage); });
    const FontTargets found = co_await read;
    // The pool thread loops over these targets, so they may be replaced only once it is done.
    preview.targets = found.fonts;
    preview.skipped.append(found.skipped);
    // Counts the files found, not the targets given: one folder with five fonts reads as five.
    const QString count = counted(found.fonts.size(), u"font file"_s) + stage.step.sourcePhrase();
    preview.summary = stage.step.tool == Tool::deactivateFont
        ? localized(u"Deactivate %1 — the files stay where they are"_s).arg(count)
        : localized(u"Activate %1 — they stay on after a restart"_s).arg(count);
    co_return HandedOn{found.fonts, false};
}

} // namespace tarnwick::Agent
