/*
 * Connects the list's editor to a tab's rename state in both directions: typed text goes into the
 * tab's draft, and a change of the item being renamed removes the field. Finishing either passes
 * the tab to the rename command or clears its state, and then queues the return of the focus.
 */
#include "ui/fileviews/InlineRenameField.h"

#include "core/panes/TabModel.h"
#include "core/theme/Typography.h"
#include "platform/files/FileResources.h"
#include "state/AppState.h"
#include "state/rename/RenameCommands.h"
#include "ui/chrome/FunctionKeyBar.h"

#include <QTimer>

#include <algorithm>

namespace tarnwick {

InlineRenameField::InlineRenameField(AppState& app, TabModel& tab, const FileItem& item, double fontSize,
                                     bool centered, QWidget* parent)
    : FileListEditor(tab.renameDraft(), QString(), parent)
    , app_(&app)
    , tab_(&tab)
{
    setFont(Typography::contentFont(fontSize));
    setAlignment(centered ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
    // The range is measured against text(), which the base class was given from the draft, so it
    // also fits a draft shorter than the file's name.
    selectOnAppear = Appearing{.range = firstSelection(item, text()), .toEnd = false};
    onChange = [tab = tab_](const QString& now) {
        if (tab)
            tab->setRenameDraft(now);
    };
    onFinish = [this](bool commit) { end(commit); };
    // The URL is copied because the handler outlives the item reference. An empty `renaming`
    // differs from it too, so ending the rename also removes the field.
    connect(&tab, &TabModel::renamingChanged, this, [this, url = item.url] {
        if (!tab_ || tab_->renaming() != url)
            deleteLater();
    });
}

TextRange InlineRenameField::firstSelection(const FileItem& item, const QString& text)
{
    const QString extension = pathExtension(item.name);
    // The extra 1 is the dot: "holiday.jpg" has 11 characters, minus 3, minus 1, so the first 7,
    // "holiday", are selected.
    const qsizetype length = item.isDirectory || item.isPackage || extension.isEmpty()
                                 ? item.name.size()
                                 : item.name.size() - extension.size() - 1;
    return {0, std::min(length, text.size())};
}

void InlineRenameField::end(bool commit)
{
    if (!app_ || !tab_)
        return;
    if (commit) {
        app_->renaming().commitRename(*tab_);
    } else {
        tab_->setRenaming(std::nullopt);
        tab_->setRenameDraft(QString());
    }
    // The field leaves its window first; then the list takes the focus.
    QTimer::singleShot(0, app_, [app = app_, window = QPointer<QWidget>(window())] {
        // The timer's context is the application state, because the field may be gone by now; its
        // window was looked up beforehand for the same reason.
        if (app && window)
            FunctionKeyBar::focusActivePane(*app, window);
    });
}

} // namespace tarnwick
