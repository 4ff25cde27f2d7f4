/*
 * Shows one pocket as a stack of two pages: the list with its quick note and actions, and the
 * detail page of an opened item. The store owns the contents; its slotsChanged signal leads to
 * follow(), which rebuilds the rows and then lets choosePage() decide which page is in front.
 * openItem_ holds the wish to see an item, and detail_ is the page made for it. Slow work runs in
 * static coroutines that hold the popover by QPointer and check it after each wait, as it may be
 * closed meanwhile.
 */
#include "ui/shelf/ShelfPopover.h"

#include "core/files/FileFormatting.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "files/clipboard/NoteFiles.h"
#include "platform/text/Localization.h"
#include "platform/threads/WorkPool.h"
#include "remote/shelf/ShelfStore.h"
#include "state/AppState.h"
#include "state/clipboard/ClipboardCommands.h"
#include "state/shelf/PocketCommands.h"
#include "ui/glyphs/SymbolCatalog.h"
#include "ui/kit/NoteEditor.h"
#include "ui/kit/ThemeText.h"
#include "ui/shelf/ShelfItemDetail.h"
#include "ui/shelf/ShelfItemRow.h"
#include "ui/shelf/ShelfLook.h"

#include <QAbstractButton>
#include <QCoro/QCoroFuture>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace tarnwick {
namespace {

// Dim text for the counts, hints and status; only the hint wraps.
ThemeText* small(double size, QWidget* parent, bool wraps = false)
{
    return new ThemeText({.size = size,
                          .face = ThemeText::Face::interface,
                          .tracking = true,
                          .ink = [] { return Theme::textDim().resolve(); },
                          .wraps = wraps},
                         {}, parent);
}

QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    return line;
}

} // namespace

// rowsBox_ starts without a parent because the scroll area takes it over in setWidget() below. Its
// layout is made here, before that call, so the scroll area can size it.
ShelfPopover::ShelfPopover(AppState& app, int pocket, QWidget* parent)
    : QWidget(parent)
    , app_(app)
    , pocket_(pocket)
    , pages_(new QStackedLayout(this))
    , listPage_(new QWidget(this))
    , title_(new ThemeText({.size = 13, .weight = QFont::DemiBold, .face = ThemeText::Face::content}, {}, listPage_))
    , count_(small(10, listPage_))
    , hint_(small(10, listPage_, true))
    , list_(new QScrollArea(listPage_))
    , rowsBox_(new QWidget)
    , rowsColumn_(new QVBoxLayout(rowsBox_))
    , draft_(new NoteEditor(listPage_))
    , saveNote_(ShelfLook::textButton(localized(QStringLiteral("Save Note")), listPage_))
    , paste_(ShelfLook::textButton(localized(QStringLiteral("Paste")), listPage_))
    , copy_(ShelfLook::textButton(localized(QStringLiteral("Copy")), listPage_))
    , unload_(ShelfLook::textButton(localized(QStringLiteral("Unload All")), listPage_))
    , empty_(ShelfLook::symbolButton(QStringLiteral("trash"), localized(QStringLiteral("Empty pocket")), listPage_))
    , statusLine_(small(9, listPage_))
{
    setFixedWidth(kWidth);
    // Changes only the window colour in a copy of the palette, so the other roles stay as they
    // were.
    QPalette pane = palette();
    pane.setColor(QPalette::Window, Theme::pane().resolve());
    setPalette(pane);
    setAutoFillBackground(true);

    auto* column = new QVBoxLayout(listPage_);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);

    auto* header = new QHBoxLayout;
    header->setSpacing(4);
    auto* tray = new QLabel(listPage_);
    tray->setPixmap(SymbolCatalog::tinted(QStringLiteral("tray.full"), 13, Theme::text().resolve(), devicePixelRatioF()));
    // Pockets count from 0 in the code and from 1 on screen: pocket 0 is titled "Pocket 1".
    title_->setText(localizedNumbers(QStringLiteral("Pocket %lld"), {pocket + 1}));
    header->addWidget(title_);
    header->addWidget(tray);
    header->addStretch(1);
    header->addWidget(count_);
    column->addLayout(header);

    rowsColumn_->setContentsMargins(0, 0, 0, 0);
    rowsColumn_->setSpacing(1);
    // This stretch stays the last entry of the column and keeps the rows at the top; follow()
    // inserts before it.
    rowsColumn_->addStretch(1);
    list_->setWidget(rowsBox_);
    list_->setWidgetResizable(true);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list_->viewport()->setAutoFillBackground(false);
    // Has to come after setWidget(), which switches the fill on; without it the box would cover
    // the pane's colour.
    rowsBox_->setAutoFillBackground(false);
    column->addWidget(list_);
    hint_->setText(localized(QStringLiteral("Drop files here, paste an image or text from the clipboard, or write a quick "
                                            "note. Everything stays here between launches.")));
    column->addWidget(hint_);
    column->addWidget(divider(listPage_));

    auto* note = new QVBoxLayout;
    note->setSpacing(4);
    auto* caption = small(10, listPage_);
    caption->setText(localized(QStringLiteral("Quick note")));
    note->addWidget(caption);
    draft_->setEditable(true);
    draft_->setFixedHeight(kDraftHeight);
    draft_->setNoteFont(Typography::font(12));
    draft_->setCornerRadius(ShelfLook::cornerRadius());
    draft_->setAccessibleName(localized(QStringLiteral("Quick note")));
    note->addWidget(draft_);
    auto* saveRow = new QHBoxLayout;
    saveRow->addWidget(saveNote_);
    saveRow->addStretch(1);
    note->addLayout(saveRow);
    column->addLayout(note);
    column->addWidget(divider(listPage_));

    auto* actions = new QHBoxLayout;
    actions->setSpacing(6);
    paste_->setToolTip(localized(QStringLiteral("Take files, an image or text from the clipboard")));
    paste_->setAccessibleName(paste_->toolTip());
    copy_->setToolTip(localized(QStringLiteral("Copy the pocket contents — files and note text")));
    copy_->setAccessibleName(copy_->toolTip());
    actions->addWidget(paste_);
    actions->addWidget(copy_);
    actions->addWidget(unload_);
    actions->addStretch(1);
    actions->addWidget(empty_);
    column->addLayout(actions);
    statusLine_->hide();
    column->addWidget(statusLine_);
    pages_->addWidget(listPage_);

    // The draft starts empty; from here on each edit decides, and text of nothing but white space
    // does not count.
    saveNote_->setEnabled(false);
    connect(draft_, &NoteEditor::textEdited, this,
            [this](const QString& text) { saveNote_->setEnabled(!text.trimmed().isEmpty()); });
    connect(saveNote_, &QAbstractButton::clicked, this, &ShelfPopover::saveNote);
    connect(paste_, &QAbstractButton::clicked, this, &ShelfPopover::paste);
    connect(copy_, &QAbstractButton::clicked, this, &ShelfPopover::copy);
    connect(unload_, &QAbstractButton::clicked, this, &ShelfPopover::unloadAll);
    connect(empty_, &QAbstractButton::clicked, this, &ShelfPopover::emptyPocket);
    // The signal names the pocket that changed, so changes to other pockets do not rebuild these
    // rows.
    connect(&app_.shelf(), &ShelfStore::slotsChanged, this, [this](int changed) {
        if (changed == pocket_)
            follow();
    });
    follow();
}

// Asks the widget tree instead of keeping a list of its own, so a deleted row drops out by itself.
QList<ShelfItemRow*> ShelfPopover::rows() const
{
    return rowsBox_->findChildren<ShelfItemRow*>(Qt::FindDirectChildrenOnly);
}

// Rebuilds everything that depends on the contents. pocket_ must be a valid index into the store's
// slots. The draft and the status are left alone, so a reload does not disturb a note being
// written.
void ShelfPopover::follow()
{
    const QList<FileItem>& items = app_.shelf().slots()[size_t(pocket_)];
    // Filled in two steps: the number first, then the size through arg(). Three items give "3 · "
    // and the formatted total.
    count_->setText(items.isEmpty() ? localized(QStringLiteral("empty"))
                                    : localizedNumbers(QStringLiteral("%lld · %1"), {items.size()})
                                          .arg(formatBytes(app_.shelf().totalSize(pocket_))));
    // Deleted at once and not with deleteLater(), so rows() never returns old and new rows
    // together.
    for (ShelfItemRow* row : rows())
        delete row;
    for (qsizetype at = 0; at < items.size(); ++at) {
        auto* row = new ShelfItemRow(app_, items[at], pocket_, rowsBox_);
        // Inserting at the item's index keeps the store's order and pushes the stretch down: three
        // items take places 0 to 2 and the stretch moves to 3.
        rowsColumn_->insertWidget(int(at), row);
        // The item is captured by value, since the handler runs long after this list reference is
        // gone.
        connect(row, &ShelfItemRow::opened, this, [this, item = items[at]] { open(item); });
    }
    // The list is as tall as its rows up to its most; past that it scrolls.
    rowsBox_->adjustSize();
    list_->setFixedHeight(std::min(kListHeight, rowsBox_->sizeHint().height()));
    list_->setVisible(!items.isEmpty());
    hint_->setVisible(items.isEmpty());
    copy_->setEnabled(!items.isEmpty());
    unload_->setEnabled(!items.isEmpty());
    empty_->setEnabled(!items.isEmpty());
    // Comes last, as the opened item may have left the pocket with this change.
    choosePage();
}

void ShelfPopover::open(const FileItem& item)
{
    openItem_ = item;
    choosePage();
}

// Brings the stack in line with openItem_ and the pocket's contents: the detail page shows only
// while the opened item is still listed, otherwise the list does. It can be called at any time;
// when nothing has changed it changes nothing.
void ShelfPopover::choosePage()
{
    const QList<FileItem>& items = app_.shelf().slots()[size_t(pocket_)];
    const bool listed = openItem_ && std::ranges::any_of(items, [&](const FileItem& each) { return each.url == openItem_->url; });
    // Compares URLs, not whole items, so a reload after a save that changed the size keeps the
    // same page and what is in its editor.
    if (listed && (!detail_ || detail_->item().url != openItem_->url)) {
        delete detail_;
        detail_ = new ShelfItemDetail(app_, *openItem_, pocket_, this);
        // Going back only withdraws the wish; choosePage() then finds nothing listed and drops the
        // page.
        connect(detail_, &ShelfItemDetail::back, this, [this] {
            openItem_.reset();
            choosePage();
        });
        pages_->addWidget(detail_);
    }
    if (listed) {
        pages_->setCurrentWidget(detail_);
        return;
    }
    pages_->setCurrentWidget(listPage_);
    // This can run inside the page's own back() signal, so the page must outlive the call;
    // deleteLater() removes it once control is back in the event loop.
    if (detail_) {
        // Whatever it was doing answers into a page that is gone.
        detail_->deleteLater();
        detail_ = nullptr;
    }
}

void ShelfPopover::setStatus(const QString& status)
{
    status_ = status;
    statusLine_->setText(status);
    statusLine_->setVisible(!status.isEmpty());
}

// White space only tests whether there is a note; the text is passed on untrimmed.
void ShelfPopover::saveNote()
{
    const QString text = draft_->text();
    if (text.trimmed().isEmpty())
        return;
    // Keeps a second click from writing the same text again while the first write runs.
    saveNote_->setEnabled(false);
    savingNote(this, text);
}

// Everything the worker needs is copied out of the popover before the wait, and the popover is
// touched again only after the check. The moment is thus that of the click, not of the write.
QCoro::Task<> ShelfPopover::savingNote(QPointer<ShelfPopover> popover, QString text)
{
    const QString note = text;
    const QUrl folder = popover->app_.shelf().pocketFolder(popover->pocket_);
    const QDateTime moment = popover->app_.shelf().clock().date();
    // GCC 12 destroys a temporary inside a co_await operand twice.
    const auto work = [note, folder, moment] { return Clipboard::writeNote(note, folder, moment); };
    const std::optional<QUrl> written = co_await QtConcurrent::run(&workPool(), work);
    if (!popover)
        co_return;
    if (written) {
        popover->app_.shelf().reload();
        popover->draft_->setText({});
        popover->saveNote_->setEnabled(false);
        popover->setStatus(localized(QStringLiteral("Note saved")));
    } else {
        // The draft stays after a failure, so the button comes back for another try if there is
        // still text.
        popover->saveNote_->setEnabled(!popover->draft_->text().trimmed().isEmpty());
        popover->setStatus(localized(QStringLiteral("Could not save the note")));
    }
    Q_EMIT popover->actionAnswered();
}

// The store answers with the text to show; an empty one hides the status line.
void ShelfPopover::paste() { setStatus(app_.shelf().paste(pocket_)); }

void ShelfPopover::copy()
{
    app_.clipboard().copyPocket(pocket_);
    setStatus(localized(QStringLiteral("Copied to clipboard")));
}

void ShelfPopover::unloadAll() { unloading(this); }

// Copies the whole pocket, as `false` means no move and no item list is given. Without a result
// the status stays as it was, but actionAnswered() is still told.
QCoro::Task<> ShelfPopover::unloading(QPointer<ShelfPopover> popover)
{
    const TabModel* tab = popover->app_.pane(popover->app_.activeSide()).activeTab();
    // Read before the wait, because the user may switch or close tabs meanwhile; the message names
    // the tab that was active at the start.
    const QString title = tab ? tab->title() : QString();
    const std::optional<ShelfStore::Unloaded> unloaded =
        co_await popover->app_.pockets().unloadPocket(popover->pocket_, false);
    if (!popover)
        co_return;
    // Skipped items take precedence: with 2 of 5 skipped the status reads "Could not copy 2
    // item(s)" and does not mention the other three.
    if (unloaded && unloaded->skipped > 0)
        popover->setStatus(localizedNumbers(QStringLiteral("Could not copy %lld item(s)"), {unloaded->skipped}));
    else if (unloaded)
        popover->setStatus(localized(QStringLiteral("Copied to %1")).arg(title));
    Q_EMIT popover->actionAnswered();
}

// Touches no widget itself: the list changes when the store tells slotsChanged.
void ShelfPopover::emptyPocket() { app_.shelf().empty(pocket_); }

} // namespace tarnwick
