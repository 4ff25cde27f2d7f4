/*
 * Derives the sheet's words, its list of cards and the preview's aspect from the model at each
 * call, storing nothing. `StudioSheet::follow` asks for them again after a model change, and the
 * preview frame gets the aspect through a callback. Much depends on the optional parts of a
 * project: the project itself, its camera, its track and the track's list of sound tracks may each
 * be absent.
 */
#include "ui/studio/StudioSheetTexts.h"

#include "capture/studio/StudioCanvas.h"
#include "core/files/FolderPaths.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/kit/SignalColors.h"
#include "ui/studio/StudioSheetState.h"

#include <algorithm>

namespace tarnwick::StudioSheetTexts {

using namespace Qt::StringLiterals;
using Kind = StudioModel::Phase::Kind;

QList<Card> shownCards(const StudioRender::Project& project)
{
    // The sheet only tests whether a card is in this list; the position on the page comes from the
    // enum's order.
    QList<Card> cards{Card::preview, Card::edit, Card::captions, Card::marks, Card::background, Card::frame,
                      Card::zoom};
    if (project.camera)
        cards.append(Card::camera);
    // A missing list and an empty one both leave the card out.
    if (project.track && project.track->audioTracks && !project.track->audioTracks->isEmpty())
        cards.append(Card::sound);
    if (project.track && project.track->cursorSeparate)
        cards.append(Card::cursor);
    cards.append(Card::exporting);
    return cards;
}

DeckHead head(const StudioModel::Phase& phase)
{
    DeckHead head;
    switch (phase.kind) {
    case Kind::done:
        head.state = pseudoMarked(localized(u"DONE"_s));
        head.stateColor = doneGreen();
        break;
    case Kind::failed:
        head.state = pseudoMarked(localized(u"FAILED"_s));
        head.stateColor = Theme::danger();
        break;
    case Kind::exporting:
        head.state = pseudoMarked(localized(u"EXPORTING"_s));
        head.stateColor = signalOrange();
        break;
    // Named one by one instead of under a default, so a compiler that checks switches can warn
    // when a new kind is added. These keep the default head.
    case Kind::idle:
    case Kind::loading:
    case Kind::ready: break;
    }
    return head;
}

QString sourceTitle(const StudioModel& model)
{
    return model.url() ? lastPathComponent(*model.url()) : localized(u"No recording"_s);
}

QString sourceNote(const StudioModel& model)
{
    const std::optional<StudioRender::Project>& project = model.project();
    if (!project)
        return model.phase().kind == Kind::loading ? pseudoMarked(localized(u"Opening…"_s)) : u" "_s;
    const QSizeF size = project->source.size;
    // The size is cut to whole pixels, so 1079.6 reads 1079, while the duration is rounded: 125.4
    // seconds read 2:05.
    QStringList parts{QString::number(qint64(size.width())) + u'\u00D7' + QString::number(qint64(size.height())),
                      StudioSheetState::clockText(project->source.duration)};
    // A track without clicks still adds its count; only a missing track leaves this part out.
    if (project->track)
        parts.append(countPhrase(project->track->clicks.size(), u"click"_s, u"clicks"_s));
    if (project->camera)
        parts.append(pseudoMarked(localized(u"camera"_s)));
    if (project->track && project->track->audioTracks && project->track->audioTracks->contains(u"mic"_s))
        parts.append(pseudoMarked(localized(u"microphone"_s)));
    return parts.join(u" \u00B7 "_s);
}

QString previewHint(const StudioModel& model)
{
    QString hint = pseudoMarked(localized(u"Drag the edges of the bar to trim."_s));
    if (model.project() && model.project()->track)
        hint += u' ' + pseudoMarked(localized(u"Orange marks are zooms — click one to turn it off or back on."_s));
    return hint;
}

QString zoomBadgeText(const StudioModel& model)
{
    // A missing track is told apart from a track with no active zooms, which gets a count of zero
    // instead.
    if (!model.project() || !model.project()->track)
        return localized(u"no clicks recorded"_s);
    return countPhrase(model.activeZoomCount(), u"zoom"_s, u"zooms"_s);
}

double previewAspect(const StudioModel& model)
{
    if (!model.project())
        return 16.0 / 9.0;
    const QSize canvas = StudioRender::canvasSize(model.style(), model.project()->source.size);
    // The floor of 1 prevents a division by zero when the canvas has no height. A canvas of 1080 ×
    // 1920 gives 0.5625.
    return canvas.width() / std::max(1.0, double(canvas.height()));
}

} // namespace tarnwick::StudioSheetTexts
