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
#include "ui/kit/DelayedFocus.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/strips/StripText.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace tarnwick {

NewFolderSheet::NewFolderSheet(AppState& app, QWidget* parent)
    : QWidget(parent)
    , app_(app)
    , title_(new QLabel(localized(QStringLiteral("New Folder")), this))
    , folder_(new QLabel(this))
    , name_(new QLineEdit(QStringLiteral("untitled folder"), this))
    , cancel_(new QPushButton(localized(QStringLiteral("Cancel")), this))
    , create_(new QPushButton(localized(QStringLiteral("Create")), this))
{
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(12);
    title_->setFont(StripText::tracked(Typography::font(13, QFont::DemiBold)));
    folder_->setFont(StripText::tracked(Typography::font(10)));
    QPalette secondary = folder_->palette();
    secondary.setColor(QPalette::WindowText, Theme::textDim().resolve());
    folder_->setPalette(secondary);
    folder_->setTextFormat(Qt::PlainText);
    name_->setPlaceholderText(localized(QStringLiteral("Name")));
    column->addWidget(title_);
    column->addWidget(folder_);
    column->addWidget(name_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel_);
    buttons->addWidget(create_);
    column->addLayout(buttons);
    cancel_->setAutoDefault(false);
    create_->setAutoDefault(false);
    create_->setDefault(true);
    refreshFolderLine();

    connect(name_, &QLineEdit::returnPressed, this, &NewFolderSheet::create);
    connect(create_, &QPushButton::clicked, this, &NewFolderSheet::create);
    connect(cancel_, &QPushButton::clicked, this, &NewFolderSheet::dismiss);
    auto* cancelKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Escape), this);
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
    refreshFolderLine();
    if (focusStarted_)
        return;
    focusStarted_ = true;
    delayedFocusSelectingAll(this, focusing(*name_));
}

void NewFolderSheet::dismiss() { ViewEnvironment::value<SheetDismissKey>(*this)(); }

void NewFolderSheet::create()
{
    // Return reaches the field and the default button alike: one folder.
    if (created_)
        return;
    created_ = true;
    TabModel* tab = app_.pane(app_.activeSide()).activeTab();
    const QString name = name_->text();
    if (tab) {
        if (const std::optional<QUrl> server = tab->serverFolderURL()) {
            app_.newServerFolder(*server, name);
        } else if (const std::optional<QUrl> folder = tab->plainFolderURL()) {
            QString failure;
            if (const std::optional<QUrl> made = FileOps::newFolder(name, *folder, app_.journal(), &failure)) {
                TabModel* shown = app_.pane(app_.activeSide()).activeTab();
                shown->refresh();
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
