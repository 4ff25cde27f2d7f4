#pragma once

class QLabel;

namespace tarnwick {

// Lets the user select a label's text with the mouse while costing nothing
// extra the rest of the time. A selectable label lays its text out in a
// document, and again at every size question its layout asks; a panel whose
// texts change on every key spends most of its time there. So the label is
// selectable while the pointer is over it, and plain again once the pointer
// has left it holding no selection (a selection made stays until the text
// changes or another is made). The filter lives as long as the label. Main
// thread.
void selectableUnderPointer(QLabel& label);

} // namespace tarnwick
