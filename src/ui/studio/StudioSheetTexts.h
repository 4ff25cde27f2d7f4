#pragma once

#include "capture/studio/StudioModel.h"
#include "ui/deck/DeckHead.h"

#include <QList>
#include <QString>

// What the studio sheet says about its model, and which of its cards a
// project shows. Pure; main thread (localised texts).
namespace tarnwick::StudioSheetTexts {

// The sheet's cards in their order.
enum class Card { preview, edit, captions, marks, background, frame, zoom, camera, sound, cursor, exporting };

// The cards a loaded project shows: the camera card only with a camera
// recording, the sound card only with a track that lists its sound
// tracks, the cursor card only when the pointer was recorded apart from
// the picture; every other card always.
QList<Card> shownCards(const StudioRender::Project& project);

// The head's state word and colour: DONE, FAILED or EXPORTING; none while
// idle, loading or ready.
DeckHead head(const StudioModel::Phase& phase);

// The source card's title: the recording's file name, "No recording"
// without one.
QString sourceTitle(const StudioModel& model);
// The recording in one line: "1920×1080 · 2:05 · 3 clicks · camera ·
// microphone" (clicks only with a track, the microphone only when the
// track lists one); "Opening…" while it loads, one blank otherwise.
QString sourceNote(const StudioModel& model);
// The sentence under the preview: how to trim, and with a track how the
// zoom marks work.
QString previewHint(const StudioModel& model);
// The "Zoom" card's badge: the zooms that play ("2 zooms", "1 zoom", "0
// zooms" with zooms off); "no clicks recorded" without a pointer track.
QString zoomBadgeText(const StudioModel& model);
// Width over height of the exported picture for the current style; 16:9
// without a project.
double previewAspect(const StudioModel& model);

} // namespace tarnwick::StudioSheetTexts
