/*
 * Installs the cards' common vertical stack on a widget that must not have a layout yet.
 */
#include "ui/studio/StudioCardColumn.h"

#include <QVBoxLayout>

namespace tarnwick {

QVBoxLayout& studioCardColumn(QWidget& content)
{
    auto* column = new QVBoxLayout(&content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    return *column;
}

} // namespace tarnwick
