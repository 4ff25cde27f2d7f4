/*
 * Puts one schedule editor into a column of fixed width; with the padding on both sides the editor
 * gets 276 of the 300 points.
 */
#include "ui/visualsearch/ScheduleEditorPanel.h"

#include "ui/visualsearch/IndexScheduleEditor.h"

#include <QVBoxLayout>

namespace tarnwick {

ScheduleEditorPanel::ScheduleEditorPanel(BackgroundIndexer& indexer, QWidget* parent)
    : QWidget(parent), editor_(new IndexScheduleEditor(indexer, true))
{
    setObjectName(QStringLiteral("indexSchedulePanel"));
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    // The editor is created without a parent; adding it here makes the panel its owner.
    column->addWidget(editor_);
}

} // namespace tarnwick
