#pragma once

class QWidget;

namespace tarnwick {

// Check boxes, radio buttons and line edits of the platform drawn in the
// theme: the platform's style derives their edges from the window colour,
// which on a dark theme leaves a box, a circle or a field all but unseen.
// An adopted widget draws its indicator or frame in the control outline
// (filled with the accent when on, edged with it when focused) on the
// raised colour, and selects text in the accent with the text on the
// accent; its colours follow every theme or appearance change. Main thread.
namespace ThemedControls {

void adopt(QWidget& widget);

} // namespace ThemedControls

} // namespace tarnwick
