/*
 * Shows a file on one of three stacked pages: blank while loading, header and editor once it is
 * text, or a fallback preview. The model's changed signal drives update(), which reads the model's
 * whole state again and sets page, texts, buttons and the conflict question from it. setItem
 * either passes on a new modification time or swaps in a fresh model. A model with edits is
 * detached from the view through leave() and lives on until its save has answered, so the order of
 * disconnecting, saving and releasing matters throughout.
 */
#include "ui/preview/text/TextPreviewView.h"

#include "core/theme/ControlInk.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "platform/text/Localization.h"
#include "state/AppState.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/ThemeDivider.h"
#include "ui/kit/ThemeText.h"
#include "ui/preview/QuickLookPreview.h"
#include "ui/preview/text/CodeEditorView.h"
#include "ui/preview/text/CodeTextView.h"
#include "ui/preview/text/TextEditorModel.h"
#include "ui/preview/text/TextHeaderLayout.h"
#include "ui/strips/StripButton.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <utility>

namespace tarnwick {
namespace {

QString endingName(LineEnding ending)
{
    switch (ending) {
    case LineEnding::lf: return QStringLiteral("LF");
    case LineEnding::crlf: return QStringLiteral("CRLF");
    case LineEnding::cr: return QStringLiteral("CR");
    }
    // A value that none of the cases names gives an empty text.
    return {};
}

ThemeText* headerText(QWidget* parent, std::function<QColor()> ink = [] { return Theme::textDim().resolve(); })
{
    ThemeText::Style style;
    style.size = 11;
    style.face = ThemeText::Face::interface;
    style.ink = std::move(ink);
    return new ThemeText(style, {}, parent);
}

// Saves what the leaving view held, then lets the model go: the view and
// its editor are gone by the time the disk answers.
QCoro::Task<> saveAndRelease(TextEditorModel* model)
{
    // A QCoro task starts running when it is called, so the save is already under way before the
    // first suspension here.
    QCoro::Task<bool> saving = model->save(false, true);
    co_await saving;
    // A save that answers at once gets here before leave() has made its last call on the model.
    // Deferred deletion keeps the pointer valid for that call; a plain delete would not.
    model->deleteLater();
}

} // namespace

// The button callbacks capture `this` and read model_ when clicked, so they act on the current
// model after setItem has replaced the first one. Capturing the model itself would leave them with
// a deleted one.
TextPreviewView::TextPreviewView(const FileItem& item, AppState& app, QWidget* parent)
    : QWidget(parent), app_(app), item_(item), model_(new TextEditorModel(this)), pages_(new QStackedLayout(this)),
      blank_(new QWidget(this)), ready_(new QWidget(this)), header_(new QWidget(ready_)),
      language_(headerText(header_)), form_(headerText(header_)),
      lock_(new GlyphImage(QStringLiteral("lock.fill"), 10, std::nullopt, header_)), lockText_(headerText(header_)),
      // The accent as it reads at 4.5:1 on the header's raised colour.
      edited_(headerText(header_, [] { return Theme::accentText(); })),
      revert_(new StripButton(QStringLiteral("Revert"), [this] { model_->revert(); }, header_)),
      save_(new StripButton(QStringLiteral("Save"), [this] { model_->save(false, false); }, header_))
{
    revert_->setToolTip(localized(QStringLiteral("Discard unsaved changes")));
    save_->setToolTip(localized(QStringLiteral("Save the file (Ctrl+S while the editor is focused)")));
    edited_->setText(localized(QStringLiteral("● Edited")));

    header_->setAutoFillBackground(true);
    // The lock and its words go together onto whichever row has room.
    lockRow_ = new QWidget(header_);
    auto* lockParts = new QHBoxLayout(lockRow_);
    lockParts->setContentsMargins(0, 0, 0, 0);
    lockParts->setSpacing(4);
    // Both were created under header_, before lockRow_ existed; they move so that hiding or
    // placing the row takes them along.
    lock_->setParent(lockRow_);
    lockText_->setParent(lockRow_);
    // Narrower than a row, the words end in "…" rather than in half a letter.
    ThemeText::Style lockStyle = lockText_->style();
    lockStyle.elide = Qt::ElideRight;
    lockText_->setStyle(lockStyle);
    lockParts->addWidget(lock_);
    lockParts->addWidget(lockText_);
    auto* rows = new TextHeaderLayout(kHeaderHeight, 8, 16, header_);
    // With no top or bottom margin the header's height is a whole multiple of kHeaderHeight.
    rows->setContentsMargins(12, 0, 12, 0);
    rows->addFact(language_);
    rows->addFact(form_);
    rows->addFact(lockRow_);
    rows->addAction(edited_);
    rows->addAction(revert_);
    rows->addAction(save_);

    auto* column = new QVBoxLayout(ready_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header_);
    column->addWidget(new ThemeDivider(Qt::Horizontal, ready_));
    // The editor holds on to no file of its own: it is given the model here and handed the next
    // one by setItem.
    editor_ = new CodeEditorView(*model_, ready_);
    column->addWidget(editor_, 1);

    pages_->setContentsMargins(0, 0, 0, 0);
    pages_->addWidget(blank_);
    pages_->addWidget(ready_);
    pages_->setCurrentWidget(blank_);

    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { restyle(); });
    connect(&ThemeStore::shared(), &ThemeStore::currentChanged, this, [this] { restyle(); });
    // The event loop ends with the program: the leaving save runs at once.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] {
        // model_ is looked up at quit time, so the edits saved are those of the file shown then.
        if (model_->isEdited())
            model_->saveLeavingNow();
    });
    restyle();
    loadModel();
}

TextPreviewView::~TextPreviewView()
{
    // The leaving save may answer at once: its news must not reach a view
    // half taken apart.
    disconnect(modelWatch_);
    // An unedited model stays a child of this view and is deleted with it. An edited one is taken
    // out of model_ first, because it has to outlive the view.
    if (model_->isEdited())
        leave(std::exchange(model_, nullptr));
}

void TextPreviewView::leave(TextEditorModel* model)
{
    // Nothing to save, so the model can go immediately.
    if (!model->isEdited()) {
        delete model;
        return;
    }
    // The model outlives the view until its save has answered; the text to
    // save is taken before the view goes or shows another file.
    model->setParent(nullptr);
    // The save has to start while the model still has its text view; clearing the view first would
    // take away the editor that the edits come from.
    saveAndRelease(model);
    model->setTextView(nullptr);
}

void TextPreviewView::loadModel()
{
    // The connection is kept so that it can be cut before this model is left, and it is made
    // before load() so that no change is missed. The direct update() shows the fresh model's phase
    // without waiting for a signal.
    modelWatch_ = connect(model_, &TextEditorModel::changed, this, [this] { update(); });
    update();
    model_->setApp(&app_);
    model_->load(item_.url);
}

void TextPreviewView::setItem(const FileItem& item)
{
    if (item.url != item_.url) {
        // Another file: a fresh model, the last one saved as if the view went.
        disconnect(modelWatch_);
        // The edits are taken from the editor before it shows the new model.
        leave(std::exchange(model_, new TextEditorModel(this)));
        editor_->setModel(*model_);
        item_ = item;
        // A question still open for the last file returns early without clearing this flag, so it
        // is cleared here; otherwise the new file could never ask about its own conflict.
        asking_ = false;
        // The fallback was given the old path when it was made, so it is dropped and update()
        // builds another if the new file needs one.
        if (fallback_) {
            pages_->removeWidget(fallback_);
            delete std::exchange(fallback_, nullptr);
        }
        loadModel();
        return;
    }
    // Compared before item_ is overwritten, as the old time is gone afterwards.
    const bool moved = item.dateModified != item_.dateModified;
    item_ = item;
    if (moved)
        model_->checkExternalChange(item.dateModified);
}

void TextPreviewView::update()
{
    switch (model_->phase()) {
    case TextEditorModel::Phase::loading: pages_->setCurrentWidget(blank_); break;
    case TextEditorModel::Phase::ready: pages_->setCurrentWidget(ready_); break;
    case TextEditorModel::Phase::fallback:
        // Made on first need and then reused, since update() runs again on later changes of the
        // same file.
        if (!fallback_) {
            fallback_ = new QuickLookPreview(this);
            fallback_->setUrl(item_.url);
            pages_->addWidget(fallback_);
        }
        pages_->setCurrentWidget(fallback_);
        break;
    }
    language_->setText(SyntaxLanguages::displayName(model_->language()));
    const std::optional<TextFileContent>& content = model_->content();
    const QString dot = localized(QStringLiteral("·"));
    // With a byte order mark and LF endings, an encoding named "UTF-8" reads "· UTF-8 BOM · LF".
    // The leading dot separates it from the language before it.
    form_->setText(content ? dot + u' ' + TextFile::encodingName(content->encoding)
                                 + (content->hasBOM ? QStringLiteral(" BOM") : QString()) + u' ' + dot + u' '
                                 + endingName(content->lineEnding)
                           : QString());
    form_->setVisible(content.has_value());
    const bool readOnly = model_->readOnly();
    lockRow_->setVisible(readOnly);
    // The truncated wording is chosen only for a read-only file; a writable one clears the text.
    lockText_->setText(!readOnly ? QString()
                       : content && content->truncated
                           ? localized(QStringLiteral("Large file — first 512 KB, read only"))
                           : localized(QStringLiteral("Read only")));
    edited_->setVisible(!readOnly && model_->isEdited());
    revert_->setVisible(!readOnly);
    save_->setVisible(!readOnly);
    revert_->setEnabled(model_->isEdited());
    save_->setEnabled(model_->isEdited());
    // The model may report changes while the question is open; asking_ keeps them from opening a
    // second one.
    if (model_->showConflict() && !asking_)
        askAboutConflict();
}

void TextPreviewView::askAboutConflict()
{
    // Set before the prompter is called, so that an update() during the question finds it already
    // set.
    asking_ = true;
    FileOps::ChoiceQuestion question;
    question.message = localized(QStringLiteral("“%1” was changed by another app")).arg(item_.name);
    question.informativeText = localized(QStringLiteral(
        "Overwrite replaces the file with your text; Reload drops your edits and shows the file as it is now."));
    question.choices = {localized(QStringLiteral("Overwrite")), localized(QStringLiteral("Reload")),
                        localized(QStringLiteral("Cancel"))};
    question.destructive = 0;
    question.cancel = 2;
    // The lambda captures nothing and takes all it needs as parameters, because those are copied
    // into the coroutine's frame while captures would die with the temporary lambda. The QPointers
    // turn null if the view or the model is deleted during the wait.
    [](QPointer<TextPreviewView> view, QPointer<TextEditorModel> asked_for, FileOps::Prompter& prompter,
       FileOps::ChoiceQuestion asked) -> QCoro::Task<> {
        // Named tasks: g++ 12 frees a temporary inside a co_await expression.
        QCoro::Task<int> asking = prompter.ask(std::move(asked));
        const int answer = co_await asking;
        // The view went or shows another file since: the question is spent.
        if (!view || !asked_for || view->model_ != asked_for)
            co_return;
        view->asking_ = false;
        // Cleared for each answer, Cancel included; if it stayed set, the next update() would ask
        // again. The edits themselves are not touched by this.
        view->model_->setShowConflict(false);
        if (answer == 0) {
            // The first argument is true only here, after Overwrite was chosen; the Save button
            // passes false.
            QCoro::Task<bool> saving = view->model_->save(true, false);
            co_await saving;
        } else if (answer == 1) {
            QCoro::Task<> reloading = view->model_->reload();
            co_await reloading;
        }
    }(this, model_, app_.prompter(), std::move(question));
}

QString TextPreviewView::languageText() const { return language_->text(); }
// isVisible() is also false while a parent is hidden, so this is empty whenever the header page is
// not on screen.
QString TextPreviewView::formText() const { return form_->isVisible() ? form_->text() : QString(); }
QString TextPreviewView::lockText() const { return lockText_->isVisible() ? lockText_->text() : QString(); }
bool TextPreviewView::showsEditedMark() const { return edited_->isVisible(); }

void TextPreviewView::restyle()
{
    // Starts from the current palette so that only the window colour changes.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Theme::pane().resolve());
    setPalette(palette);
    setAutoFillBackground(true);
    QPalette headerPalette = header_->palette();
    headerPalette.setColor(QPalette::Window, Theme::elevated().resolve());
    header_->setPalette(headerPalette);
    // The glyph was made without an ink, unlike the texts, which carry a function for theirs; its
    // colour is therefore set again on each restyle.
    lock_->setInk(Theme::textDim().resolve());
}

} // namespace tarnwick
