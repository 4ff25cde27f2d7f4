/*
 * Edits one theme, draft_, either as a sheet with a list and footer or as an inline column. Edits
 * go through markEdited(), which previews the draft in the store, announces it and calls refresh()
 * to bring the controls up to date. The sheet leaves edits as a preview until use() saves them,
 * and close() returns to the theme it started from. The inline form saves after kSaveDelay, or
 * sooner when it is hidden, duplicates the theme or follows the store to another one. dirty_ marks
 * unsaved edits, savePending_ a delayed save still to run.
 */
#include "ui/theme/ThemesSheet.h"

#include "core/fileops/Prompter.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "platform/text/Localization.h"
#include "platform/time/Clock.h"
#include "ui/alerts/WarningAlert.h"
#include "ui/deck/ActiveToolDefaultAction.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/ThemeDivider.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/theme/ThemeList.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

namespace tarnwick {
namespace {

// The editor's column on the base colour; the list draws its own.
class EditorScroll : public QScrollArea {
public:
    explicit EditorScroll(QWidget* parent) : QScrollArea(parent)
    {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        viewport()->setAutoFillBackground(false);
        restyleBar();
        // The style sheet holds the colour as text, so it has to be built again when the theme
        // changes; a repaint alone would keep the old handle.
        connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { restyleBar(); });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(viewport());
        painter.fillRect(viewport()->rect(), Theme::base().resolve());
    }

private:
    // The desktop's bar would be a light slab on a dark sheet: a thin
    // handle in the dim text colour instead.
    void restyleBar()
    {
        const QColor handle = Theme::textDim().resolve();
        verticalScrollBar()->setStyleSheet(
            QStringLiteral("QScrollBar:vertical { background: transparent; width: 10px; margin: 2px; }"
                           "QScrollBar::handle:vertical { background: rgba(%1, %2, %3, 110); border-radius: 3px;"
                           " min-height: 24px; }"
                           "QScrollBar::add-line, QScrollBar::sub-line { height: 0; }"
                           "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }")
                .arg(handle.red())
                .arg(handle.green())
                .arg(handle.blue()));
    }
};

} // namespace

// draft_ is the theme being edited, original_ the one close() returns to, and followedID_ the
// current id the inline form last took note of. All three start from store_, which therefore has
// to be initialised before them.
ThemesSheet::ThemesSheet(bool inlineForm, Services services, QWidget* parent)
    : QWidget(parent)
    , inline_(inlineForm)
    , store_(services.store)
    , prompter_(services.prompter)
    , clock_(std::move(services.clock))
    , colours_(std::move(services.colours))
    , draft_(store_.current())
    , original_(store_.current())
    , followedID_(store_.current().id)
{
    QWidget* sections = makeSections();
    if (inline_) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(18);
        column->addWidget(sections);
        column->addWidget(makeActionRow());
        // The inline form follows the store to another theme; the sheet below merely refreshes on
        // store changes and keeps its draft.
        connect(&store_, &ThemeStore::currentChanged, this, &ThemesSheet::followCurrentTheme);
    } else {
        // Return belongs to the sheet, wherever the overlay puts it; the
        // footer's default action is made inside it from the start, so its
        // shortcut never has to move while the sheet is being shown.
        ViewEnvironment::set<DefaultActionScopeKey>(*this, QPointer<QWidget>(this));
        setFixedSize(kWidth, kHeight);
        list_ = new ThemeList(store_, [this](const ThemeSpec& theme) { choose(theme); }, this);
        auto* scroll = new EditorScroll(this);
        auto* padded = new QWidget;
        padded->setAutoFillBackground(false);
        auto* padding = new QVBoxLayout(padded);
        padding->setContentsMargins(24, 24, 24, 24);
        padding->addWidget(sections);
        padding->addStretch(1);
        scroll->setWidget(padded);
        auto* top = new QHBoxLayout;
        top->setSpacing(0);
        top->addWidget(list_);
        top->addWidget(new ThemeDivider(Qt::Vertical, this));
        top->addWidget(scroll, 1);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addLayout(top, 1);
        column->addWidget(new ThemeDivider(Qt::Horizontal, this));
        column->addWidget(makeFooter());
        for (const auto changed : {&ThemeStore::customChanged, &ThemeStore::overridesChanged, &ThemeStore::currentChanged})
            connect(&store_, changed, this, &ThemesSheet::refresh);
    }
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, qOverload<>(&QWidget::update));
    // Also gives the sheet's list its first rows, as ThemeList's constructor makes none.
    refresh();
}

ThemesSheet::~ThemesSheet()
{
    // Comes first so that no signal of the store reaches an editor that is being taken apart.
    QObject::disconnect(&store_, nullptr, this, nullptr);
    // The window around the editor may be going away too, and the store's
    // announcement redraws every view: what is left to do runs once the
    // event loop is back, and only while nothing else changed the theme.
    if (inline_ && savePending_ && dirty_) {
        // The store is the context object, so the call is dropped if the store goes first. The
        // draft is copied because this editor no longer exists when the call runs.
        QMetaObject::invokeMethod(
            &store_, [store = &store_, saved = draft_] { saveQuietly(*store, saved); }, Qt::QueuedConnection);
    } else if (!inline_ && !ended_) {
        // Reached when the sheet goes away without close() or use(): the preview is taken back. If
        // another theme is selected before the queued call runs, current() no longer equals left
        // and that choice stays.
        const ThemeSpec target = storedOriginal();
        if (store_.current() != target) {
            QMetaObject::invokeMethod(
                &store_,
                [store = &store_, left = store_.current(), target] {
                    if (store->current() == left)
                        store->select(target);
                },
                Qt::QueuedConnection);
        }
    }
}

// Static, with a log line in place of a warning, because the destructor's queued call has no
// editor left to show one on.
void ThemesSheet::saveQuietly(ThemeStore& store, const ThemeSpec& theme)
{
    try {
        store.save(theme);
    } catch (const ThemeStore::SaveError& error) {
        qWarning("%s", error.what());
    }
}

// Rounds where a plain cast would cut off: 0.29 * 100 is 28.999999999999996 in binary and should
// read 29, not 28.
int ThemesSheet::percent(double fraction) { return int(std::lround(fraction * 100)); }

// Catches ThemeStore::SaveError only; other exceptions pass through. An operation that throws
// stops at that point, so its later steps are skipped.
void ThemesSheet::storing(const std::function<void()>& operation)
{
    try {
        operation();
    } catch (const ThemeStore::SaveError& error) {
        showWarning(this, QString::fromUtf8(error.what()), {});
    }
}

void ThemesSheet::edit(const std::function<void(ThemeSpec&)>& change)
{
    change(draft_);
    markEdited();
}

void ThemesSheet::markEdited()
{
    dirty_ = true;
    // The preview comes before the announcement, so that listeners redrawing on didChange find the
    // draft in the store.
    store_.preview(draft_);
    Q_EMIT ThemeNotifier::shared().didChange();
    if (inline_) {
        cancelPendingSave();
        savePending_ = true;
        // The returned task is dropped on purpose: a QCoro task starts at once and runs on without
        // its handle.
        saveLater(saveGeneration_);
    }
    refresh();
}

void ThemesSheet::cancelPendingSave()
{
    // A sleeping saveLater() is not stopped but outdated. Two quick edits start saveLater(5) and
    // saveLater(6); when the first wakes it finds generation 6 and gives up, so a run of edits is
    // saved once, after the last.
    ++saveGeneration_;
    savePending_ = false;
}

QCoro::Task<> ThemesSheet::saveLater(int generation)
{
    // The editor may be destroyed during the wait. The QPointer then turns null, and the shared
    // pointer keeps the clock alive until the sleep has ended.
    const QPointer<ThemesSheet> self(this);
    const std::shared_ptr<Clock> clock = clock_;
    QCoro::Task<> waiting = clock->sleep(kSaveDelay);
    co_await waiting;
    if (!self || self->saveGeneration_ != generation || !self->savePending_)
        co_return;
    self->savePending_ = false;
    // A copy, so that a change to the draft in reaction to the save cannot alter the theme being
    // written.
    const ThemeSpec saved = self->draft_;
    self->storing([&] { self->store_.save(saved); });
    // The save or its warning may have ended the editor, so self is tested again before its
    // members are used.
    if (!self)
        co_return;
    self->dirty_ = false;
    self->refresh();
}

void ThemesSheet::flushPendingSave()
{
    if (!savePending_)
        return;
    // Moves the generation on, so the saveLater() still asleep does not save a second time.
    cancelPendingSave();
    if (!dirty_)
        return;
    const ThemeSpec saved = draft_;
    storing([&] { store_.save(saved); });
    dirty_ = false;
    refresh();
}

void ThemesSheet::followCurrentTheme()
{
    const QString id = store_.current().id;
    if (id == followedID_)
        return;
    // Recorded before anything is saved, so a nested currentChanged with the same id returns at
    // the check above.
    followedID_ = id;
    // The editor made this change itself, having set draft_ before selecting, and has nothing to
    // load.
    if (draft_.id == id)
        return;
    // Has to run while draft_ still holds the old theme; after the next line its waiting edits
    // would be gone.
    flushPendingSave();
    draft_ = store_.current();
    original_ = draft_;
    dirty_ = false;
    refresh();
}

// Drops unsaved edits of the theme being left. The choice is just previewed and original_ stays,
// so close() can still go back.
void ThemesSheet::choose(const ThemeSpec& theme)
{
    draft_ = theme;
    dirty_ = false;
    store_.preview(theme);
    Q_EMIT ThemeNotifier::shared().didChange();
    refresh();
}

void ThemesSheet::resetToDefault()
{
    // The unsaved edits are what is being reset: never saved.
    cancelPendingSave();
    const QString id = draft_.id;
    storing([&] { store_.resetOverride(id); });
    const ThemeSpec* pristine = ThemeSpec::builtIn(id);
    // An id that is not built in has no default to return to.
    if (!pristine) {
        refresh();
        return;
    }
    if (!inline_) {
        choose(*pristine);
        return;
    }
    // The inline form has no later confirmation, so the default is selected at once instead of
    // previewed.
    draft_ = *pristine;
    dirty_ = false;
    store_.select(*pristine);
    refresh();
}

QCoro::Task<> ThemesSheet::deleteTheme()
{
    const QPointer<ThemesSheet> self(this);
    // Copied, since the draft can change while the question is open and the answer belongs to this
    // theme alone.
    const QString id = draft_.id;
    FileOps::ConfirmationQuestion question;
    question.message = localized(QStringLiteral("Delete “%1”?"))
                           .arg(draft_.name.isEmpty() ? localized(QStringLiteral("Untitled")) : draft_.name);
    question.informativeText = localized(QStringLiteral("The theme is removed from My themes."));
    question.confirmTitle = localized(QStringLiteral("Delete"));
    question.critical = true;
    question.cancelIsDefault = true;
    QCoro::Task<bool> asking = prompter_.ask(question);
    const bool confirmed = co_await asking;
    // The editor may have gone, or moved on to another theme, meanwhile.
    if (!confirmed || !self || self->draft_.id != id)
        co_return;
    // A delayed save still waiting would otherwise write the removed theme back to the store.
    self->cancelPendingSave();
    self->storing([&] { self->store_.remove(id); });
    if (!self)
        co_return;
    // Moves on to whatever the store now has as current. original_ moves too, so close() does not
    // return to the removed theme, and followedID_ so that this is not taken for a later switch.
    self->draft_ = self->store_.current();
    self->original_ = self->draft_;
    self->followedID_ = self->draft_.id;
    self->dirty_ = false;
    self->refresh();
}

void ThemesSheet::duplicateAsMine()
{
    if (!inline_) {
        // In the sheet the copy is just a dirty draft: use() stores it, and close() leaves no
        // trace of it.
        draft_ = draft_.duplicate();
        dirty_ = true;
        store_.preview(draft_);
        Q_EMIT ThemeNotifier::shared().didChange();
        refresh();
        return;
    }
    // Waiting edits belong to the theme being copied and are saved under its id before the draft
    // becomes the copy.
    flushPendingSave();
    const ThemeSpec copy = draft_.duplicate();
    // Set before select(), so followCurrentTheme() finds the draft already on the new id and
    // leaves it alone.
    draft_ = copy;
    dirty_ = false;
    storing([&] {
        // Saved before it is selected; if the save throws, the selection is skipped.
        store_.save(copy);
        store_.select(copy);
    });
    refresh();
}

ThemeSpec ThemesSheet::storedOriginal() const
{
    // The stored version: a reset or a save since the editor opened changed
    // what that id stands for.
    const QList<ThemeSpec> themes = store_.themes();
    const auto stored = std::find_if(themes.cbegin(), themes.cend(),
                                     [&](const ThemeSpec& theme) { return theme.id == original_.id; });
    // A theme no longer in the store falls back to the copy held in original_.
    return stored != themes.cend() ? *stored : original_;
}

void ThemesSheet::close()
{
    // Tells the destructor that the outcome is settled, so it queues no further return to the
    // original.
    ended_ = true;
    const ThemeSpec target = storedOriginal();
    // Compares whole themes, not ids: previewed edits to the original theme keep its id and still
    // have to be undone.
    if (store_.current() != target)
        store_.select(target);
    dismiss();
}

void ThemesSheet::use()
{
    ended_ = true;
    if (dirty_) {
        const ThemeSpec saved = draft_;
        storing([&] { store_.save(saved); });
    }
    const QList<ThemeSpec> themes = store_.themes();
    const auto stored =
        std::find_if(themes.cbegin(), themes.cend(), [&](const ThemeSpec& theme) { return theme.id == draft_.id; });
    // Looked up after the save, so the store's own version is selected; the draft serves when its
    // id is not stored, as after a failed save of a new copy.
    store_.select(stored != themes.cend() ? *stored : draft_);
    dirty_ = false;
    dismiss();
}

// The environment value is itself a function, called at once. close() and use() call this last, as
// the sheet may end with it.
void ThemesSheet::dismiss() { ViewEnvironment::value<SheetDismissKey>(*this)(); }

void ThemesSheet::refresh()
{
    for (const std::function<void()>& refresher : refreshers_)
        refresher();
    // Null in the inline form, which has no list.
    if (list_)
        list_->show(draft_);
}

void ThemesSheet::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // An inline editor going out of sight saves now instead of waiting for the delay; a hidden
    // sheet keeps its edits unsaved.
    if (inline_)
        flushPendingSave();
}

void ThemesSheet::paintEvent(QPaintEvent*)
{
    // The inline form leaves the background to the widget it sits on.
    if (inline_)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), Theme::base().resolve());
}

} // namespace tarnwick
