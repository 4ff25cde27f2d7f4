/*
 * Shows one pocket item on a page of its own, as an editable note or as a preview, with buttons to
 * copy, take out or remove it. The constructor builds all pages and starts loading, which reads a
 * note on the work pool and then picks the page to show. Saving, unloading and removing are
 * coroutines too: they copy what they need, wait for the work and check that the page still exists
 * before touching it. kind_, dirty_ and saving_ decide what Save and Back may do, and stamp_ lets
 * a save notice that the file has changed on disk.
 */
#include "ui/shelf/ShelfItemDetail.h"

#include "core/files/FileFormatting.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/theme/ThemeRoles.h"
#include "platform/desktop/Workspace.h"
#include "platform/files/NativePath.h"
#include "platform/files/WholeFile.h"
#include "platform/text/Localization.h"
#include "platform/threads/WorkPool.h"
#include "remote/shelf/ShelfStore.h"
#include "state/AppState.h"
#include "state/opening/OpeningCommands.h"
#include "state/shelf/PocketCommands.h"
#include "ui/kit/NoteEditor.h"
#include "ui/kit/ThemeText.h"
#include "ui/preview/QuickLookPreview.h"
#include "ui/shelf/ShelfLook.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QCoro/QCoroFuture>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QShortcut>
#include <QStackedLayout>
#include <QStringDecoder>
#include <QVBoxLayout>
#include <QtConcurrent>

#include <cerrno>

namespace tarnwick {
namespace {

// Follows symbolic links, as stat does. A failed stat gives an empty stamp, which differs from any
// real one, so a note deleted since it was loaded counts as changed when it is saved.
std::optional<ShelfItemDetail::Stamp> stampOf(const QByteArray& path)
{
    struct stat info {};
    if (::stat(path.constData(), &info) != 0)
        return std::nullopt;
    return ShelfItemDetail::Stamp{.device = info.st_dev, .inode = info.st_ino, .size = info.st_size, .modified = info.st_mtim};
}

// The defaults describe a preview without text or stamp, so returning {} from readNote means the
// file is not to be edited as a note.
struct Read {
    ShelfItemDetail::Kind kind = ShelfItemDetail::Kind::preview;
    QString text;
    std::optional<ShelfItemDetail::Stamp> stamp;
};

// Runs on a pool thread and therefore touches no widget; loading puts the answer on the page.
Read readNote(const QByteArray& path)
{
    const std::optional<ShelfItemDetail::Stamp> before = stampOf(path);
    const WholeFile file = readWholeFile(path, ShelfStore::snippetSizeLimit);
    // Not a regular file (a pipe would never end), grown past the limit or
    // turned into a folder: nothing to edit.
    if (file.error == EINVAL || file.error == EFBIG || file.error == EISDIR)
        return {};
    if (file.error != 0)
        return {.kind = ShelfItemDetail::Kind::note, .text = {}, .stamp = before};
    // A zero byte near the start marks the file as binary, and it goes to the preview instead of
    // the editor.
    if (file.content.left(ShelfItemDetail::kBinaryProbe).contains('\0'))
        return {};
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder works only when its result is turned into a QString, so the type must be spelled
    // out here for hasError below to have an answer. Being stateless, it also counts a character
    // cut off at the end as an error.
    QString text = utf8.decode(file.content);
    if (utf8.hasError())
        text = QString::fromLatin1(file.content);
    return {.kind = ShelfItemDetail::Kind::note, .text = std::move(text), .stamp = stampOf(path)};
}

// The rounded box in the theme's base colour that holds the preview.
class PreviewBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // The colour is resolved at each paint, so a repaint after a theme change picks up the new
    // one.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        const double radius = ShelfLook::cornerRadius();
        shape.addRoundedRect(QRectF(rect()), radius, radius);
        painter.fillPath(shape, Theme::base().resolve());
    }
};

// `dim` chooses the ink: below 1 it scales the alpha of the dim ink (the hint passes 0.6), exactly
// 1 gives the dim ink as it is, and anything above, such as the name's 2, leaves the style's
// default ink.
ThemeText* caption(double size, QFont::Weight weight, ThemeText::Face face, double dim, QWidget* parent)
{
    ThemeText::Style style{.size = size, .weight = weight, .face = face, .tracking = true};
    if (dim < 1)
        style.ink = [dim] {
            QColor ink = Theme::textDim().resolve();
            ink.setAlphaF(ink.alphaF() * dim);
            return ink;
        };
    else if (dim == 1)
        style.ink = [] { return Theme::textDim().resolve(); };
    return new ThemeText(style, {}, parent);
}

// Gives an empty title when the active side has no active tab.
QString activeTitle(const AppState& app)
{
    const TabModel* tab = app.pane(app.activeSide()).activeTab();
    return tab ? tab->title() : QString();
}

} // namespace

// Device and inode catch another file put in place under the same name, even one of equal size.
// The time is compared field by field because timespec has no == of its own.
bool ShelfItemDetail::Stamp::operator==(const Stamp& other) const
{
    return device == other.device && inode == other.inode && size == other.size
        && modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
}

// noteActions_ is the parent of copyAll_ and save_, so it must be declared before them: members
// are initialised in the order of their declaration. `item` is moved from here, and the body reads
// item_ instead.
ShelfItemDetail::ShelfItemDetail(AppState& app, FileItem item, int pocket, QWidget* parent)
    : QWidget(parent)
    , app_(app)
    , item_(std::move(item))
    , pocket_(pocket)
    , back_(ShelfLook::symbolButton(QStringLiteral("chevron.left"), localized(QStringLiteral("Back to pocket contents")), this))
    , name_(caption(13, QFont::DemiBold, ThemeText::Face::content, 2, this))
    , info_(caption(9, QFont::Normal, ThemeText::Face::interface, 1, this))
    , boxes_(new QStackedLayout)
    , editor_(new NoteEditor(this))
    , noteActions_(new QWidget(this))
    , previewActions_(new QWidget(this))
    , copyAll_(ShelfLook::textButton(localized(QStringLiteral("Copy All")), noteActions_))
    , save_(ShelfLook::textButton(localized(QStringLiteral("Save")), noteActions_))
    , copyHere_(ShelfLook::textButton(localized(QStringLiteral("Copy Here")), this))
    , takeOut_(ShelfLook::textButton(localized(QStringLiteral("Take Out")), this))
    , trash_(ShelfLook::symbolButton(QStringLiteral("trash"), localized(QStringLiteral("Remove from pocket")), this))
    , statusLine_(caption(9, QFont::Normal, ThemeText::Face::interface, 1, this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);

    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    header->addWidget(back_);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(0);
    // Changes a copy of the style, so the size, weight and face set by caption() stay and only the
    // eliding is new.
    name_->setStyle([style = name_->style()]() mutable {
        style.elide = Qt::ElideMiddle;
        return style;
    }());
    name_->setText(item_.name);
    info_->setText(infoText(item_));
    lines->addWidget(name_);
    lines->addWidget(info_);
    header->addLayout(lines, 1);
    column->addLayout(header);

    // The note box and the preview box share one place; the blank first
    // page stands until the read answers.
    auto* blank = new QWidget(this);
    blank->setFixedHeight(kBoxHeight);
    // Pages are chosen by number in loading: this blank one is 0, the note page 1 and the preview
    // page 2, so they must be added in that order.
    boxes_->addWidget(blank);
    auto* notePage = new QWidget(this);
    auto* noteColumn = new QVBoxLayout(notePage);
    noteColumn->setContentsMargins(0, 0, 0, 0);
    noteColumn->setSpacing(8);
    editor_->setFixedHeight(kBoxHeight);
    editor_->setEditable(true);
    editor_->setNoteFont([] {
        QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        mono.setPointSizeF(12);
        return mono;
    }());
    editor_->setCornerRadius(ShelfLook::cornerRadius());
    editor_->setInset(4, 5);
    editor_->setSelectsAllOnDoubleClick(true);
    editor_->setAccessibleName(item_.name);
    noteColumn->addWidget(editor_);
    auto* hint = caption(9, QFont::Normal, ThemeText::Face::interface, 0.6, notePage);
    hint->setText(localized(QStringLiteral("Double-click selects the whole note · Ctrl+C copies · Ctrl+V pastes")));
    noteColumn->addWidget(hint);
    auto* noteRow = new QHBoxLayout(noteActions_);
    noteRow->setContentsMargins(0, 0, 0, 0);
    noteRow->setSpacing(6);
    auto* openInEditor = ShelfLook::textButton(localized(QStringLiteral("Open in Editor")), noteActions_);
    noteRow->addWidget(copyAll_);
    noteRow->addWidget(save_);
    noteRow->addStretch(1);
    noteRow->addWidget(openInEditor);
    noteColumn->addWidget(noteActions_);
    boxes_->addWidget(notePage);

    auto* previewPage = new QWidget(this);
    auto* previewColumn = new QVBoxLayout(previewPage);
    previewColumn->setContentsMargins(0, 0, 0, 0);
    previewColumn->setSpacing(8);
    auto* box = new PreviewBox(previewPage);
    box->setFixedHeight(kBoxHeight);
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    previewColumn->addWidget(box);
    auto* previewRow = new QHBoxLayout(previewActions_);
    previewRow->setContentsMargins(0, 0, 0, 0);
    previewRow->setSpacing(6);
    auto* open = ShelfLook::textButton(localized(QStringLiteral("Open")), previewActions_);
    auto* copyFile = ShelfLook::textButton(localized(QStringLiteral("Copy File")), previewActions_);
    previewRow->addWidget(open);
    previewRow->addWidget(copyFile);
    previewRow->addStretch(1);
    previewColumn->addWidget(previewActions_);
    boxes_->addWidget(previewPage);
    column->addLayout(boxes_);

    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFixedHeight(1);
    column->addWidget(divider);
    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(6);
    bottom->addWidget(copyHere_);
    bottom->addWidget(takeOut_);
    bottom->addStretch(1);
    bottom->addWidget(trash_);
    column->addLayout(bottom);
    statusLine_->hide();
    column->addWidget(statusLine_);

    save_->setEnabled(false);
    auto* saveKey = new QShortcut(QKeySequence::Save, this);
    // Both shortcuts answer only while the focus is on this page or one of its children, so they
    // leave the same keys alone elsewhere in the window.
    saveKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(saveKey, &QShortcut::activated, this, [this] {
        // The shortcut goes by the button's state, so the key does nothing while the text is
        // unchanged or a save is under way.
        if (save_->isEnabled() && kind_ == Kind::note)
            save();
    });
    auto* backKey = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    backKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(backKey, &QShortcut::activated, this, &ShelfItemDetail::goBack);
    connect(back_, &QAbstractButton::clicked, this, &ShelfItemDetail::goBack);
    connect(save_, &QAbstractButton::clicked, this, &ShelfItemDetail::save);
    connect(copyAll_, &QAbstractButton::clicked, this, &ShelfItemDetail::copyAll);
    connect(openInEditor, &QAbstractButton::clicked, this, [this] { Workspace::open(item_.url); });
    connect(open, &QAbstractButton::clicked, this, [this] { Workspace::open(item_.url); });
    connect(copyFile, &QAbstractButton::clicked, this, [this] { app_.opening().copyToPasteboard({item_.url}); });
    connect(copyHere_, &QAbstractButton::clicked, this, &ShelfItemDetail::copyHere);
    connect(takeOut_, &QAbstractButton::clicked, this, &ShelfItemDetail::takeOut);
    connect(trash_, &QAbstractButton::clicked, this, &ShelfItemDetail::removeFromPocket);
    // Edits count only once the item is known to be a note; before the read answers, nothing can
    // become dirty.
    connect(editor_, &NoteEditor::textEdited, this, [this] {
        if (kind_ == Kind::note)
            setDirty(true);
    });

    loading(this, nativePath(item_.url), ShelfStore::isNote(item_));
}

// distantPast() stands for an unknown date and is shown as a dash, after the size.
QString ShelfItemDetail::infoText(const FileItem& item)
{
    const QString date = item.dateModified == distantPast()
                             ? QStringLiteral("—")
                             : fileDateFormatter.string(item.dateModified);
    return formatBytes(item.size) + QStringLiteral(" · ") + date;
}

// Takes its arguments by value because they must outlive the constructor's call while the read
// runs. For an item that is no note nothing is awaited, and the default Read sends it straight to
// the preview.
QCoro::Task<> ShelfItemDetail::loading(QPointer<ShelfItemDetail> page, QByteArray path, bool note)
{
    const QByteArray file = path;
    Read read;
    // GCC 12 destroys a temporary inside a co_await operand twice: the
    // work is a named local.
    const auto work = [file] { return readNote(file); };
    if (note)
        read = co_await QtConcurrent::run(&workPool(), work);
    // The page may have been closed while the file was read.
    if (!page)
        co_return;
    page->kind_ = read.kind;
    if (read.kind == Kind::note) {
        page->stamp_ = read.stamp;
        page->editor_->setText(read.text);
        page->boxes_->setCurrentIndex(1);
    } else {
        auto* box = page->boxes_->widget(2)->findChild<PreviewBox*>();
        // The preview is made only on this path, so an item opened as a note does not pay for one.
        page->preview_ = new QuickLookPreview(box);
        box->layout()->addWidget(page->preview_);
        page->preview_->setUrl(page->item_.url);
        page->boxes_->setCurrentIndex(2);
    }
    // Comes after setText, so filling the editor cannot leave the note marked as changed.
    page->setDirty(false);
    Q_EMIT page->loaded();
}

// Save is enabled only for unsaved text with no save under way. A caller that ends a save must
// clear saving_ first, or the button stays off.
void ShelfItemDetail::setDirty(bool dirty)
{
    dirty_ = dirty;
    save_->setEnabled(dirty && !saving_);
}

// An empty status hides the line, so it takes no room in the column.
void ShelfItemDetail::setStatus(const QString& status)
{
    status_ = status;
    statusLine_->setText(status);
    statusLine_->setVisible(!status.isEmpty());
}

// Does nothing during a save. Unsaved note text is saved first, and then saving emits back()
// itself; if the file has changed on disk, the page stays open instead.
void ShelfItemDetail::goBack()
{
    if (saving_)
        return;
    if (dirty_ && kind_ == Kind::note) {
        saving(this, true);
        return;
    }
    Q_EMIT back();
}

void ShelfItemDetail::save()
{
    if (saving_ || kind_ != Kind::note)
        return;
    saving(this, false);
}

// Writes the editor's text on the work pool and reports on the page. `thenBack` is set when the
// user asked to leave, so that back() follows the save.
QCoro::Task<> ShelfItemDetail::saving(QPointer<ShelfItemDetail> page, bool thenBack)
{
    // Set before the wait, so that a second Save or Back during the write is turned away by the
    // checks in save and goBack.
    page->saving_ = true;
    page->save_->setEnabled(false);
    const QByteArray path = nativePath(page->item_.url);
    // The worker must not touch widgets, so text, stamp and flag are copied here, on the page's
    // own thread.
    const QByteArray content = page->editor_->text().toUtf8();
    const std::optional<Stamp> read = page->stamp_;
    const bool replace = page->replaceChanged_;
    struct Answer {
        Saved saved;
        std::optional<Stamp> stamp;
    };
    const auto work = [path, content, read, replace] {
        // If the note was 120 bytes when read and is 150 now, the stamps differ and nothing is
        // written. After the user saves again, `replace` is true and the comparison is skipped.
        if (!replace && stampOf(path) != read)
            return Answer{Saved::changedOnDisk, std::nullopt};
        if (replaceWholeFile(path, content) != 0)
            return Answer{Saved::failed, std::nullopt};
        // The write changes the file's stamp, so a new one is taken for the next save to compare
        // with.
        return Answer{Saved::written, stampOf(path)};
    };
    const Answer answer = co_await QtConcurrent::run(&workPool(), work);
    if (!page)
        co_return;
    // Cleared before the switch, because setDirty looks at it to decide whether Save may be
    // enabled.
    page->saving_ = false;
    switch (answer.saved) {
    case Saved::written:
        // Without this the next save would take this page's own write for somebody else's change.
        page->stamp_ = answer.stamp;
        // The leave to replace is spent by one successful write; a failed one keeps it for the
        // next try.
        page->replaceChanged_ = false;
        page->setDirty(false);
        page->setStatus(localized(QStringLiteral("Saved")));
        page->app_.shelf().reload();
        break;
    case Saved::failed:
        page->setDirty(true);
        page->setStatus(localized(QStringLiteral("Could not save")));
        break;
    case Saved::changedOnDisk:
        // The next save is the user's answer: replace what is there now.
        page->replaceChanged_ = true;
        page->setDirty(true);
        page->setStatus(localized(QStringLiteral("The note changed on disk. Save again to replace it.")));
        Q_EMIT page->saveAnswered();
        // Returns before back(), even when the user was leaving, so the message can be read with
        // the text still in the editor.
        co_return;
    }
    Q_EMIT page->saveAnswered();
    if (thenBack)
        Q_EMIT page->back();
}

// Copies what the editor holds now, including text that has not been saved.
void ShelfItemDetail::copyAll()
{
    QGuiApplication::clipboard()->setText(editor_->text());
    setStatus(localized(QStringLiteral("Copied to clipboard")));
}

void ShelfItemDetail::copyHere() { unloading(this, false); }

void ShelfItemDetail::takeOut() { unloading(this, true); }

// Serves both Copy Here and Take Out; `move` tells them apart. The list holds just this item, so
// the rest of the pocket stays as it is.
QCoro::Task<> ShelfItemDetail::unloading(QPointer<ShelfItemDetail> page, bool move)
{
    // Read before the wait, since the user may switch tabs meanwhile and the message should name
    // the tab that was active at the click.
    const QString title = activeTitle(page->app_);
    const QString name = page->item_.name;
    // GCC 12 cannot build a braced list inside a co_await operand.
    QList<FileItem> only;
    only.append(page->item_);
    const std::optional<ShelfStore::Unloaded> unloaded =
        co_await page->app_.pockets().unloadPocket(page->pocket_, move, only);
    if (!page)
        co_return;
    if (!unloaded) {
        // No plain folder: the beep said it, nothing went.
    } else if (unloaded->skipped > 0) {
        page->setStatus(move ? localized(QStringLiteral("Could not move %1")).arg(name)
                             : localized(QStringLiteral("Could not copy %1")).arg(name));
    } else if (move) {
        // The item has left the pocket, so the page closes and needs no status text.
        Q_EMIT page->actionAnswered();
        Q_EMIT page->back();
        co_return;
    } else {
        page->setStatus(localized(QStringLiteral("Copied to %1")).arg(title));
    }
    Q_EMIT page->actionAnswered();
}

void ShelfItemDetail::removeFromPocket() { removing(this); }

QCoro::Task<> ShelfItemDetail::removing(QPointer<ShelfItemDetail> page)
{
    const QUrl url = page->item_.url;
    // The page can be closed before the deletion ends, so the state has its own guarded pointer
    // and is not reached through the page.
    QPointer<AppState> app(&page->app_);
    const auto work = [url] { return ShelfStore::deleteItem(url); };
    co_await QtConcurrent::run(&workPool(), work);
    // Comes before the page check on purpose: the shelf must reload even if the page is gone, or
    // it would go on listing the item.
    if (app)
        app->shelf().reload();
    if (!page)
        co_return;
    Q_EMIT page->actionAnswered();
    Q_EMIT page->back();
}

} // namespace tarnwick
