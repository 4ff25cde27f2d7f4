#pragma once

class QVBoxLayout;
class QWidget;

namespace tarnwick {

// Gives `content` the layout of a studio card's content: a vertical stack
// without margins, leading aligned, 16 points between its children.
QVBoxLayout& studioCardColumn(QWidget& content);

} // namespace tarnwick
