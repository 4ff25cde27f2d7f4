/*
 * Lets the user write or clear one comment on all files selected in the active pane's active tab.
 * The heading and buttons follow the selection, while the text is filled in once, on the first
 * show. Save and Clear both go through run, which takes the selection as it is at that moment and
 * hands it to the coroutine writing. That checks and writes each file on the work pool, then
 * reports failures, refreshes the application state and closes the sheet if it still exists.
 */
#include "ui/comment/CommentSheet.h"

#include "core/files/FileItem.h"
#include "core/files/FinderComment.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/panes/TabSelection.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "platform/files/FileResources.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "platform/threads/WorkPool.h"
#include "state/AppState.h"
#include "ui/deck/ActiveToolDefaultAction.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/NoteEditor.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/strips/StripText.h"

#include <QCoro/QCoroFuture>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QPointer>
#include <QShortcut>
#include <QSet>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace tarnwick {
namespace {

// Read afresh by each caller, so heading, prefill and write each see the selection of their own
// moment. Without an active tab the list is empty, as with nothing selected.
QList<FileItem> selectedItems(const AppState& app)
{
    const TabModel* tab = app.pane(app.activeSide()).activeTab();
    return tab ? tab->selectedItems() : QList<FileItem>{};
}

// The listed item is still what lies at its path: a file swapped in under the
// same name since the listing must not get a comment meant for the old one.
bool stillListed(const FileItem& item)
{
    // Runs on the work pool, within writing. The directory flag is compared only for items that
    // aren't links, and a missing modification date counts as distantPast, so it matches only an
    // item listed with that same date.
    FileResources resources;
    const std::optional<FileResources::Values> now = resources.read(localPath(item.url));
    return now && now->isSymbolicLink.value_or(false) == item.isSymlink
           && (item.isSymlink || now->isDirectory.value_or(false) == item.isDirectory)
           && now->contentModificationDate.value_or(distantPast()) == item.dateModified;
}

} // namespace

CommentSheet::CommentSheet(AppState& app, QWidget* parent)
    : QWidget(parent)
    , app_(app)
    , title_(new StripText([] { return StripText::tracked(Typography::font(13, QFont::DemiBold)); },
                           [](const QPalette&) { return Theme::text().resolve(); }, this))
    , name_(new StripText([] { return StripText::tracked(Typography::font(10)); },
                          [](const QPalette&) { return Theme::textDim().resolve(); }, this))
    , editor_(new NoteEditor(this))
    , help_(new StripText([] { return StripText::tracked(Typography::font(9)); },
                          [](const QPalette&) { return Theme::textDim().resolve(); },
                          this))
    , clear_(new SheetButton(localized(QStringLiteral("Clear")), SheetButtonStyle::Weight::normal, this))
    , cancel_(new SheetButton(localized(QStringLiteral("Cancel")), SheetButtonStyle::Weight::normal, this))
    , save_(new SheetButton(localized(QStringLiteral("Save")), SheetButtonStyle::Weight::primary, this))
{
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);
    name_->setSqueeze(StripText::Squeeze::middle);
    editor_->setEditable(true);
    editor_->setNoteFont(Typography::font(12));
    editor_->setCornerRadius(Theme::isInstrument() ? 10 : Theme::isTeenage() ? 4 : 6);
    editor_->setAccessibleName(localized(QStringLiteral("Comment")));
    help_->setText(localized(
        QStringLiteral("Stored with the file (user.xdg.comment), so it travels with it.")));
    column->addWidget(title_);
    column->addWidget(name_);
    column->addWidget(editor_);
    column->addWidget(help_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(clear_);
    buttons->addStretch(1);
    buttons->addWidget(cancel_);
    buttons->addWidget(save_);
    column->addLayout(buttons);
    new ActiveToolDefaultAction(*save_);

    connect(save_, &QAbstractButton::clicked, this, &CommentSheet::save);
    connect(clear_, &QAbstractButton::clicked, this, &CommentSheet::clear);
    connect(cancel_, &QAbstractButton::clicked, this, &CommentSheet::dismiss);
    auto* cancelKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Escape), this);
    // The shortcut must also work while the focus is in the editor, a child of this sheet.
    cancelKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(cancelKey, &QShortcut::activated, this, &CommentSheet::dismiss);
    if (TabModel* tab = app_.pane(app_.activeSide()).activeTab())
        connect(&tab->selectionState(), &TabSelection::selectionChanged, this, &CommentSheet::follow);
    follow();
}

// With no items the title counts 0, the name is hidden, and Clear and Save are disabled. The
// editor's text is left alone, so a selection change never discards typing.
void CommentSheet::follow()
{
    const QList<FileItem> items = selectedItems(app_);
    title_->setText(items.size() == 1 ? localized(QStringLiteral("Comment"))
                                      : localized(QStringLiteral("Comment for %1 items")).arg(items.size()));
    name_->setVisible(items.size() == 1);
    name_->setText(items.size() == 1 ? items.first().name : QString());
    clear_->setEnabled(!items.isEmpty());
    save_->setEnabled(!items.isEmpty());
}

void CommentSheet::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    follow();
    // Showing the sheet again must not overwrite what has been typed, so only the heading and
    // buttons are brought up to date then.
    if (loaded_)
        return;
    loaded_ = true;
    // The set holds distinct comments: two files that both say "draft" give one entry and prefill
    // "draft", while "draft" and an empty comment give two and leave the editor empty.
    QSet<QString> comments;
    for (const FileItem& item : selectedItems(app_))
        comments.insert(item.comment);
    editor_->setText(comments.size() == 1 ? *comments.begin() : QString());
    editor_->setFocus();
}

void CommentSheet::dismiss() { ViewEnvironment::value<SheetDismissKey>(*this)(); }

void CommentSheet::save() { run(editor_->text()); }

void CommentSheet::clear() { run(std::nullopt); }

void CommentSheet::run(std::optional<QString> comment)
{
    // One accepted Save or Clear per sheet: a second click during the write starts nothing. An
    // empty selection returns before the flag is set, so it doesn't use up the attempt.
    if (acted_)
        return;
    const QList<FileItem> items = selectedItems(app_);
    if (items.isEmpty())
        return;
    acted_ = true;
    writing(this, app_, items, std::move(comment));
}

QCoro::Task<> CommentSheet::writing(QPointer<CommentSheet> sheet, AppState& app, QList<FileItem> items,
                                    std::optional<QString> comment)
{
    // Either object may be destroyed during the wait, so after it both are reached only through
    // guarded pointers.
    const QPointer<AppState> state(&app);
    // GCC 12 destroys a coroutine parameter captured inside a co_await
    // operand twice: the work is a named local holding its own copies.
    const QList<FileItem> files = items;
    // Clear arrives as no value and is written as empty text, just like Save with an empty editor.
    const QString text = comment.value_or(QString());
    const auto write = [files, text] {
        QStringList names;
        for (const FileItem& item : files) {
            // A file that no longer matches its listing is skipped unwritten and reported like a
            // failed write; the rest still get theirs.
            if (!stillListed(item) || !writeFinderComment(text, localPath(item.url)))
                names.append(item.name);
        }
        return names;
    };
    const QStringList failed = co_await QtConcurrent::run(&workPool(), write);
    if (!state)
        co_return;
    if (!failed.isEmpty()) {
        AppNotice notice;
        notice.title = localized(QStringLiteral("Comment"));
        notice.text = localized(QStringLiteral("Couldn't save the comment of %1")).arg(failed.join(QStringLiteral(", ")));
        notice.failed = true;
        state->showNotice(notice, kFailureSeconds);
    }
    // Needed after failures too: if one of three files fails, the other two already carry the new
    // comment.
    state->refreshAll();
    if (sheet)
        sheet->dismiss();
}

} // namespace tarnwick
