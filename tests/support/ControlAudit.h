#pragma once

#include <QStringList>

class QWidget;

namespace tarnwick::test {

// What a user who reads the page cannot make out, one sentence per fault,
// each naming the widget and the text or colours involved:
// - a control's outline (a pen it strokes) whose contrast with what lies
//   under it is below 3:1, unless the control's own fill there stands apart
//   by 3:1;
// - a text whose contrast with what lies under it is below 4.5:1;
// - a text cut at its end ("Update with Ne…" of "Update with Newer") or one
//   that runs past the widget that draws it.
// The colours are the ones the widgets paint with (PaintRecord), over the
// window's own picture around the widget where the widget paints no ground
// of its own. Hidden and disabled widgets are left out. The page must be
// shown in its window.
QStringList auditControls(QWidget& page);

} // namespace tarnwick::test
