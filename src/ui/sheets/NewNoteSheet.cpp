/*
 * Collects a note and a pocket number and writes them to the shelf through a coroutine, so the
 * window stays responsive meanwhile. The Save button's enabled state is derived: follow copies
 * canSave onto it, and has to run after each change of the text or of the saving flag. A save sets
 * the flag, starts the write with its own copies of text and pocket, and on return either closes
 * the sheet or clears the way for another try. The pocket choice holds no separate truth; it reads
 * and sets the sheet's pocket through two callbacks.
 */
#include "ui/sheets/NewNoteSheet.h"

#include "core/theme/Theme.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "remote/shelf/ShelfStore.h"
#include "state/AppState.h"
#include "ui/deck/DeckColors.h"
#include "ui/kit/AdaptiveChoice.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/FormRow.h"
#include "ui/kit/NoteEditor.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ViewEnvironment.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QShortcut>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarnwick {

// The number of pockets is read once here, so a sheet already open keeps the count it started
// with. The child widgets are created without a parent; adding them to the column gives them to
// the sheet, the buttons when their row is added.
NewNoteSheet::NewNoteSheet(AppState& app, QWidget* parent)
    : QWidget(parent)
    , app_(app)
    , pocketCount_(ShelfStore::visiblePockets(app.d()))
    , editor_(new NoteEditor)
    , failure_(new ThemeText({.size = 11, .ink = [] { return Theme::danger(); }, .wraps = true}))
    , cancel_(new SheetButton(localized(u"Cancel"_s), SheetButtonStyle::Weight::normal))
    , save_(new SheetButton(localized(u"Save"_s), SheetButtonStyle::Weight::primary))
{
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);
    column->addWidget(new ThemeText({.size = 13, .weight = QFont::DemiBold, .face = ThemeText::Face::interface,
                                     .tracking = true},
                                    localized(u"New Note"_s)));

    // Values count from 0 and labels from 1: with three pockets, "Pocket 3" stands for the value
    // 2.
    QList<AdaptiveChoice::Option> options;
    for (int index = 0; index < pocketCount_; ++index)
        options.append({QVariant(index), u"Pocket %1"_s.arg(index + 1)});
    pockets_ = new AdaptiveChoice({[this] { return QVariant(pocket_); },
                                   [this](const QVariant& value) { setPocket(value.toInt()); }},
                                  options, AdaptiveChoice::Wide::segmented);
    column->addWidget(new FormRow(u"Pocket"_s, FormRow::Alignment::center, pockets_));

    editor_->setFixedHeight(kEditorHeight);
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSizeF(12);
    editor_->setNoteFont(font);
    editor_->setCornerRadius(Theme::cornerRadius());
    editor_->setInset(4, 5);
    editor_->setSelectsAllOnDoubleClick(true);
    editor_->setAccessibleName(localized(u"Note"_s));
    column->addWidget(editor_);

    auto* hint = new ThemeText({.size = 9, .tracking = true, .ink = DeckColors::role(Theme::textDim()), .wraps = true},
                               localized(u"The first line becomes the file name. Double-click selects everything."_s));
    // Ignoring the width hint makes the wrapping text take the width of the column instead of
    // asking for room for a long line.
    hint->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(hint);
    failure_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    failure_->hide();
    column->addWidget(failure_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel_);
    buttons->addWidget(save_);
    column->addLayout(buttons);

    // Any change counts, typed or set, so Save never lags behind the text.
    connect(editor_, &QPlainTextEdit::textChanged, this, &NewNoteSheet::follow);
    connect(cancel_, &QAbstractButton::clicked, this, &NewNoteSheet::dismiss);
    connect(save_, &QAbstractButton::clicked, this, &NewNoteSheet::save);
    auto* cancelKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Escape), this);
    cancelKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(cancelKey, &QShortcut::activated, this, &NewNoteSheet::dismiss);
    // Return is the editor's line break; saving takes Ctrl as well.
    for (const int key : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
        auto* saveKey = new QShortcut(QKeySequence(Qt::CTRL | key), this);
        saveKey->setContext(Qt::WidgetWithChildrenShortcut);
        connect(saveKey, &QShortcut::activated, this, &NewNoteSheet::save);
    }
    follow();
}

void NewNoteSheet::setPocket(int pocket)
{
    // With three pockets 0, 1 and 2 pass, while -1 and 3 are dropped without a change. The pocket
    // is stored before the refresh, so the choice's getter already returns the new value.
    if (pocket == pocket_ || pocket < 0 || pocket >= pocketCount_)
        return;
    pocket_ = pocket;
    pockets_->refresh();
}

// Trimming serves the test alone; the text goes to the shelf with its outer white space intact.
bool NewNoteSheet::canSave() const { return !saving_ && !editor_->text().trimmed().isEmpty(); }

void NewNoteSheet::save()
{
    if (!canSave())
        return;
    saving_ = true;
    // The flag must be set first, since follow asks canSave; this turns the button off, and a
    // second Ctrl+Return stops at the check above.
    follow();
    saving(this, &app_, editor_->text(), pocket_);
}

// Static, with a guarded pointer and copied text, because the sheet may be closed and destroyed
// while the write is under way. The coroutine runs on although save drops the returned task.
QCoro::Task<> NewNoteSheet::saving(QPointer<NewNoteSheet> self, AppState* app, QString text, int pocket)
{
    QCoro::Task<std::optional<QString>> writing = app->shelf().saveNote(text, pocket);
    const std::optional<QString> failure = co_await writing;
    // The pointer is null once the sheet is gone; the write has finished by then, and there is
    // nobody left to tell.
    if (!self)
        co_return;
    self->saving_ = false;
    // An empty result means success; a value is the reason for the failure. Closing may end the
    // sheet's life, so no member is touched after dismiss.
    if (!failure) {
        self->dismiss();
        co_return;
    }
    self->failure_->setText(localized(u"Couldn't save the note: %1"_s).arg(*failure));
    self->failure_->show();
    // With the flag cleared above, this enables Save again if the text still holds something, so
    // the same note can be tried once more.
    self->follow();
}

void NewNoteSheet::follow() { save_->setEnabled(canSave()); }

void NewNoteSheet::dismiss() { ViewEnvironment::value<SheetDismissKey>(*this)(); }

} // namespace tarnwick
