/*
 * Holds the full list and the compact button in one column and shows exactly one of them, chosen
 * by the narrow flag. Both exist throughout, so a switch only changes visibility and each keeps
 * its state.
 */
#include "ui/kit/ToolFileList.h"

#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/PlacementWatch.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/menus/ThemedMenu.h"

#include <QVBoxLayout>

namespace tarnwick {

ToolFileList::ToolFileList(QList<QUrl> urls, ToolFileButton::Detail detail, QWidget* full, QWidget* parent)
    : ToolFileList(std::move(urls), std::move(detail), full, ThemedMenu::shared(), parent)
{
}

ToolFileList::ToolFileList(QList<QUrl> urls, ToolFileButton::Detail detail, QWidget* full, ThemedMenu& menu,
                           QWidget* parent)
    : QWidget(parent), full_(full), button_(new ToolFileButton(std::move(urls), std::move(detail), menu, this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(full_);
    column->addWidget(button_, 0, Qt::AlignLeft | Qt::AlignTop);
    ViewEnvironment::follow<FormNarrowKey>(*this, [this] { relayout(); });
    followPlacement(*this, [this] { relayout(); });
    relayout();
}

void ToolFileList::setUrls(QList<QUrl> urls)
{
    // Only the button takes the new files, even while it is hidden; full_ is not touched here.
    button_->setUrls(std::move(urls));
}

void ToolFileList::relayout()
{
    // Read again at each call, since a new parent can bring another value without any change being
    // announced.
    narrow_ = ViewEnvironment::value<FormNarrowKey>(*this);
    full_->setVisible(!narrow_);
    button_->setVisible(narrow_);
}

} // namespace tarnwick
