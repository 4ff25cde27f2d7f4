/*
 * Shows two widgets as a row or a stack and rebuilds its own layout whenever that choice or the
 * spacing changes. Construction, a change of the flag and a new placement all end in relayout(),
 * which reads both inputs afresh and compares them with the last ones applied.
 */
#include "ui/kit/ToolColumns.h"

#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/PlacementWatch.h"
#include "ui/kit/ViewEnvironment.h"

#include <QBoxLayout>
#include <QLayout>
#include <QStyle>

namespace tarnwick {

ToolColumns::ToolColumns(QWidget* files, QWidget* settings, QWidget* parent)
    : QWidget(parent), files_(files), settings_(settings)
{
    files_->setParent(this);
    settings_->setParent(this);
    ViewEnvironment::follow<FormWideKey>(*this, [this] { relayout(); });
    followPlacement(*this, [this] { relayout(); });
    relayout();
}

int ToolColumns::enclosingSpacing() const
{
    const QWidget* container = parentWidget();
    const QLayout* enclosing = container ? container->layout() : nullptr;
    if (!enclosing)
        return 0;
    // A box layout without a spacing of its own answers -1 and spaces by
    // the style.
    const int spacing = enclosing->spacing();
    return spacing >= 0 ? spacing : style()->layoutSpacing(QSizePolicy::DefaultType, QSizePolicy::DefaultType,
                                                           Qt::Vertical);
}

void ToolColumns::relayout()
{
    const bool wide = ViewEnvironment::value<FormWideKey>(*this);
    const int spacing = wide ? kColumnSpacing : enclosingSpacing();
    // laidOut_ forces the first pass through; after that, repeated notices with the same flag and
    // spacing leave the layout alone.
    if (laidOut_ && wide == wide_ && spacing == spacing_)
        return;
    laidOut_ = true;
    wide_ = wide;
    spacing_ = spacing;
    // A widget holds one layout at a time, so the old one goes before the new one is made. Both
    // parts survive, being children of this widget and not of the layout.
    delete layout();

    auto* box = new QBoxLayout(wide_ ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(spacing_);
    if (wide_) {
        files_->setMinimumWidth(kFilesMinimumWidth);
        files_->setSizePolicy(QSizePolicy::Expanding, files_->sizePolicy().verticalPolicy());
        settings_->setFixedWidth(kSettingsWidth);
        box->addWidget(files_, 1, Qt::AlignTop);
        box->addWidget(settings_, 0, Qt::AlignTop);
    } else {
        // Undoes the row's limits: setFixedWidth had set both the minimum and the maximum to 540,
        // so both are released.
        files_->setMinimumWidth(0);
        settings_->setMinimumWidth(0);
        settings_->setMaximumWidth(QWIDGETSIZE_MAX);
        box->addWidget(files_);
        box->addWidget(settings_);
    }
}

} // namespace tarnwick
