/*
 * Builds the form for naming a new folder and, on confirmation, sends the name down one of two
 * routes. Return and the Create button both lead to create, which reads the active tab at that
 * moment and hands a server folder to the server state or a plain folder to the file engine. A
 * plain folder that gets made is selected in the tab; a refusal becomes a notice held by the app
 * state. Two flags last as long as the sheet: one lets create work a single time, the other lets
 * the name field take the focus a single time.
 */
#include "ui/sheets/NewFolderSheet.h"

#include "core/fileops/FileOpsNewItems.h"
#include "core/files/FolderPaths.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "platform/sound/SystemBeep.h"
#include "platform/text/Localization.h"
#include "state/AppState.h"
#include "state/servers/Servers.h"
#include "ui/kit/DelayedFocus.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/ThemedControls.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/strips/StripText.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QLineEdit>
#include <QShortcut>
#include <QVBoxLayout>

namespace tarnwick {

NewFolderSheet::NewFolderSheet(AppState& app, QWidget* parent)
    : QWidget(parent)
    , app_(app)
    , title_(new StripText([] { return StripText::tracked(Typography::font(13, QFont::DemiBold)); },
                           [](const QPalette&) { return Theme::text().resolve(); }, this))
    , folder_(new StripText([] { return StripText::tracked(Typography::font(10)); },
                            [](const QPalette&) { return Theme::textDim().resolve(); }, this))
    , name_(new QLineEdit(QStringLiteral("untitled folder"), this))
    , cancel_(new SheetButton(localized(QStringLiteral("Cancel")), SheetButtonStyle::Weight::normal, this))
    , create_(new SheetButton(localized(QStringLiteral("Create")), SheetButtonStyle::Weight::primary, this))
{
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(12);
    title_->setText(localized(QStringLiteral("New Folder")));
    // A long path gives up its middle, never the sheet's width.
    folder_->setSqueeze(StripText::Squeeze::middle);
    name_->setPlaceholderText(localized(QStringLiteral("Name")));
    ThemedControls::adopt(*name_);
    column->addWidget(title_);
    column->addWidget(folder_);
    column->addWidget(name_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel_);
    buttons->addWidget(create_);
    column->addLayout(buttons);
    refreshFolderLine();

    connect(name_, &QLineEdit::returnPressed, this, &NewFolderSheet::create);
    connect(create_, &QAbstractButton::clicked, this, &NewFolderSheet::create);
    connect(cancel_, &QAbstractButton::clicked, this, &NewFolderSheet::dismiss);
    auto* cancelKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Escape), this);
    // The shortcut fires only while the focus is on the sheet or a widget inside it; Qt's default
    // context would claim the key for the whole window.
    cancelKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(cancelKey, &QShortcut::activated, this, &NewFolderSheet::dismiss);
}

void NewFolderSheet::refreshFolderLine()
{
    TabModel* tab = app_.pane(app_.activeSide()).activeTab();
    folder_->setText(localized(QStringLiteral("In %1")).arg(tab ? tab->url().path() : QString()));
}

void NewFolderSheet::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The active tab may have changed since the constructor filled the line, so the folder is read
    // again on each showing.
    refreshFolderLine();
    // A sheet that is hidden and shown again keeps its focus and selection, so a half-edited name
    // isn't selected anew and typed over.
    if (focusStarted_)
        return;
    focusStarted_ = true;
    delayedFocusSelectingAll(this, focusing(*name_));
}

// The sheet doesn't close itself: it looks up the close action in its environment at the moment of
// the call and runs it.
void NewFolderSheet::dismiss() { ViewEnvironment::value<SheetDismissKey>(*this)(); }

void NewFolderSheet::create()
{
    // Return reaches the field and the default button alike: one folder.
    if (created_)
        return;
    // Set before any work and never cleared, so a failed attempt uses up the sheet too; another
    // try needs a new one.
    created_ = true;
    TabModel* tab = app_.pane(app_.activeSide()).activeTab();
    const QString name = name_->text();
    if (tab) {
        // The server folder is asked for first, and the plain one only when there is none. This
        // branch closes the sheet without looking at the outcome.
        if (const std::optional<QUrl> server = tab->serverFolderURL()) {
            app_.servers().newServerFolder(*server, name);
        } else if (const std::optional<QUrl> folder = tab->plainFolderURL()) {
            QString failure;
            if (const std::optional<QUrl> made = FileOps::newFolder(name, *folder, app_.journal(), &failure)) {
                TabModel* shown = app_.pane(app_.activeSide()).activeTab();
                shown->refresh();
                // The name comes from the URL the engine returned, not from the field, so the
                // selection follows the folder that was really made.
                shown->selectWhenLoaded(lastPathComponent(*made));
            } else {
                // The engine has beeped; the sheet says why before it goes.
                AppNotice notice;
                notice.title = localized(QStringLiteral("New Folder"));
                notice.text = failure;
                notice.failed = true;
                app_.showNotice(notice, kFailureSeconds);
            }
        }
    }
    dismiss();
}

} // namespace tarnwick
