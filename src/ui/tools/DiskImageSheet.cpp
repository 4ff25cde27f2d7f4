/*
 * Offers the choices for a new disk image and makes it on a worker thread, as a small sheet when
 * built without a tool tab and as a deck page with one. Both forms share name_, format_, running_
 * and error_, and follow() writes that state into whichever widgets were built. create() checks
 * the input, sets running_ and starts the coroutine making(), which comes back through finish(). A
 * success closes the view; a failure leaves it open with the message.
 */
#include "ui/tools/DiskImageSheet.h"

#include "core/files/FolderPaths.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/panes/ToolTab.h"
#include "core/theme/Theme.h"
#include "core/theme/ThemeRoles.h"
#include "platform/Error.h"
#include "platform/text/Localization.h"
#include "platform/threads/WorkPool.h"
#include "state/AppState.h"
#include "ui/deck/ActiveToolDefaultAction.h"
#include "ui/deck/DeckColors.h"
#include "ui/deck/DeckField.h"
#include "ui/deck/DeckFlags.h"
#include "ui/deck/DeckFooter.h"
#include "ui/deck/DeckMainButton.h"
#include "ui/deck/DeckOptionCard.h"
#include "ui/deck/DeckSecondaryButton.h"
#include "ui/deck/DeckSourceCard.h"
#include "ui/deck/ToolDeckScaffold.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/AdaptiveChoice.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/FirstAppear.h"
#include "ui/kit/FormIndent.h"
#include "ui/kit/FormRow.h"
#include "ui/kit/Mono.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/SheetTextField.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/TurningArc.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/tools/ToolSources.h"
#include "ui/tools/ToolTabHeader.h"
#include "ui/tools/ToolTabJob.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using Format = DiskImage::Format;

// The note is the same in both forms; it names no program, since the
// desktop's disk tools differ.
QString encryptionNote()
{
    return localized(
        u"Encrypted images: make them with the system's disk tool — the password never passes through this app."_s);
}

QString itemsText(qsizetype count) { return pseudoMarked(localizedNumbers(u"%lld items"_s, {qint64(count)})); }

// A text that wraps or elides ignores its natural width, so a long name or note can't widen the
// sheet or the pane; a plain one keeps its full width.
ThemeText* dimText(double size, const QString& text, bool wraps, Qt::TextElideMode elide = Qt::ElideNone)
{
    auto* shown = new ThemeText(
        {.size = size, .tracking = true, .ink = DeckColors::role(Theme::textDim()), .wraps = wraps, .elide = elide}, text);
    if (wraps || elide != Qt::ElideNone)
        shown->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return shown;
}

} // namespace

// The presence of a tool picks the form once, and each builder fills only its own widgets.
// follow() therefore has to come after the builder, since it uses the error row and the controls
// made there.
DiskImageSheet::DiskImageSheet(AppState& app, ToolTab* tool, QString imageTool, QWidget* parent)
    : QWidget(parent)
    , app_(app)
    , tool_(tool)
    , imageTool_(std::move(imageTool))
    , tabJob_(new ToolTabJob(*this, false, [] { return false; }, {}))
{
    if (tool)
        buildPage();
    else
        buildSheet();
    // The default name is derived from the sources when the view first appears and not at
    // construction. It goes through setName(), so the field and the buttons follow it.
    onFirstAppear(*this, [this] { setName(DiskImage::defaultName(sources())); });
    follow();
}

// Asked anew on each call and not stored, so the texts, canCreate() and the request each see the
// sources of that moment.
QList<QUrl> DiskImageSheet::sources() const { return toolSources(app_, tool_); }

// Prefers the tab the tool was opened from; without a tool, or once that tab is gone, the active
// tab of the active side stands in. Callers must still expect null.
TabModel* DiskImageSheet::destinationTab() const
{
    if (tool_) {
        if (TabModel* source = tool_->sourceTab())
            return source;
    }
    return app_.pane(app_.activeSide()).activeTab();
}

// Covers the running job, the name and the sources, but not the destination folder, which create()
// looks up itself.
bool DiskImageSheet::canCreate() const { return !running_ && !name_.isEmpty() && !sources().isEmpty(); }

QString DiskImageSheet::sourceLine() const
{
    const QList<QUrl> files = sources();
    // Only exactly one source is named; none or several give a count.
    return files.size() == 1 ? localized(u"From %1"_s).arg(lastPathComponent(files.first()))
                             : localizedNumbers(u"From %lld items"_s, {qint64(files.size())});
}

QString DiskImageSheet::deckSubtitle() const
{
    const QList<QUrl> files = sources();
    const QString from = files.size() == 1 ? lastPathComponent(files.first()) : itemsText(files.size());
    const TabModel* tab = destinationTab();
    // Both values go into one arg() call, which fills the places in a single pass. With two
    // chained calls, a file named "a%2" would have the tab's title put into its own name.
    return pseudoMarked(localized(u"From %1 · %2"_s).arg(from, tab ? tab->title() : QString()));
}

// The switch has no default and running past it is undefined, so a new format needs a case here,
// in cardLine() and in cardSymbol().
QString DiskImageSheet::cardTitle(Format format)
{
    switch (format) {
    case Format::compressed: return pseudoMarked(localized(u"Compressed"_s));
    case Format::readWrite: return u"Read-write"_s;
    case Format::readOnly: return pseudoMarked(localized(u"Read-only"_s));
    case Format::sparse: return u"Sparse"_s;
    }
    Q_UNREACHABLE();
}

QString DiskImageSheet::cardLine(Format format)
{
    switch (format) {
    case Format::compressed: return pseudoMarked(localized(u"Smallest file · can't be changed"_s));
    case Format::readWrite: return pseudoMarked(localized(u"Fixed size · files can be added"_s));
    case Format::readOnly: return pseudoMarked(localized(u"Not compressed · can't be changed"_s));
    case Format::sparse: return pseudoMarked(localized(u"Grows as files are added"_s));
    }
    Q_UNREACHABLE();
}

QString DiskImageSheet::cardSymbol(Format format)
{
    switch (format) {
    case Format::compressed: return u"archivebox"_s;
    case Format::readWrite: return u"square.and.pencil"_s;
    case Format::readOnly: return u"lock.doc"_s;
    case Format::sparse: return u"arrow.up.and.down.square"_s;
    }
    Q_UNREACHABLE();
}

void DiskImageSheet::setName(const QString& name)
{
    // An unchanged name ends here, so a field that reports back the text it was just given can't
    // start another round.
    if (name == name_)
        return;
    name_ = name;
    // While the user types, the field already holds this text. Setting it again would throw the
    // cursor to the end in the middle of an edit, so only a name from elsewhere is written.
    if (nameField_ && nameField_->text() != name_)
        nameField_->setText(name_);
    if (nameDeckField_)
        nameDeckField_->refresh();
    follow();
}

void DiskImageSheet::setFormat(Format format)
{
    if (format == format_)
        return;
    format_ = format;
    // Only the sheet has this control, which reads format_ back through its getter; the page's
    // cards are marked in follow().
    if (formatChoice_)
        formatChoice_->refresh();
    follow();
}

void DiskImageSheet::create()
{
    // Checked here as well as on the buttons, so a second call during a run starts nothing.
    if (!canCreate())
        return;
    TabModel* tab = destinationTab();
    const std::optional<QUrl> folder = tab ? tab->plainFolderURL() : std::nullopt;
    // No state has changed yet, so without a plain folder the view stays as it was.
    if (!folder)
        return;
    // The flag is set and the old error dropped before the job starts, so the controls are already
    // locked while it runs and finish() is what releases them.
    running_ = true;
    error_.reset();
    follow();
    // The returned task is not awaited: the coroutine runs to its first wait, control returns
    // here, and the rest follows from the event loop.
    making(this, tab, {sources(), name_, *folder}, format_, imageTool_);
}

// The view and the tab may both go while the image is being made, so they are held as QPointers
// and tested after the wait. The request and the program's path are taken by value and live in the
// coroutine's frame.
QCoro::Task<> DiskImageSheet::making(QPointer<DiskImageSheet> self, QPointer<TabModel> tab, DiskImage::Request request,
                                     Format format, QString tool)
{
    // The worker gets pointers into the coroutine's frame, which lasts until the wait below is
    // over, so neither value is copied again.
    const DiskImage::Request* asked = &request;
    const QString* program = &tool;
    // Named future: g++ 12 frees a temporary inside a co_await expression
    // while the coroutine still waits on it.
    auto work = QtConcurrent::run(&workPool(), [asked, format, program]() -> std::pair<QUrl, QString> {
        // A failure is caught on the worker and carried back as text in the second half of the
        // pair; an empty text there stands for success.
        try {
            return {DiskImage::make(*asked, format, *program), {}};
        } catch (const Error& failure) {
            return {{}, failure.message()};
        }
    });
    const std::pair<QUrl, QString> outcome = co_await work;
    const bool made = outcome.second.isEmpty();
    // The job outlives a closed view: the image is still shown where it went.
    if (made && tab) {
        // The name is handed over before the reload begins, so the request is in place when the
        // new listing arrives.
        tab->selectWhenLoaded(lastPathComponent(outcome.first));
        tab->reload();
    }
    // Tested apart from the tab: either one can be gone while the other is still there.
    if (self)
        self->finish(made ? std::nullopt : std::optional<QString>(outcome.second));
}

void DiskImageSheet::finish(const std::optional<QString>& failure)
{
    // Cleared before follow(), which shows the failed state and unlocks the controls only while
    // nothing runs.
    running_ = false;
    error_ = failure;
    follow();
    // Comes last, because dismissing may take this view down.
    if (!failure)
        dismiss();
}

// The closing action is looked up in the view's environment at the time of the call, so whatever
// hosts the view decides how it closes.
void DiskImageSheet::dismiss() { ViewEnvironment::value<SheetDismissKey>(*this)(); }

// Also sets errorText_, so it must be called once per view; the caller keeps the row, and follow()
// shows or hides it.
QWidget* DiskImageSheet::errorRow(double size)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    line->addWidget(new GlyphImage(u"xmark.circle.fill"_s, size, Theme::danger()), 0, Qt::AlignTop);
    errorText_ = new ThemeText({.size = size, .ink = [] { return Theme::danger(); }, .wraps = true});
    errorText_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    line->addWidget(errorText_, 1);
    return row;
}

void DiskImageSheet::buildSheet()
{
    setFixedWidth(kSheetWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(12);
    column->addWidget(new ThemeText({.size = 13, .weight = QFont::DemiBold, .face = ThemeText::Face::interface,
                                     .tracking = true},
                                    localized(u"New Disk Image"_s)));
    sourceText_ = dimText(11, QString(), false, Qt::ElideMiddle);
    column->addWidget(sourceText_);

    auto* field = new SheetTextField(QString(), false);
    nameField_ = field;
    // textEdited reports only the user's own edits, unlike textChanged, so the setText() in
    // setName() doesn't come back here.
    connect(field, &QLineEdit::textEdited, this, [this](const QString& text) { setName(text); });
    column->addWidget(new FormRow(u"Volume"_s, FormRow::Alignment::center, field));

    QList<AdaptiveChoice::Option> options;
    for (const Format::Value value : Format::allCases)
        options.append({QVariant(int(value)), Format(value).title()});
    // The choice carries each format as an integer in a QVariant: the getter turns format_ into
    // one, and the setter turns the picked one back.
    formatChoice_ = new AdaptiveChoice({[this] { return QVariant(int(Format::Value(format_))); },
                                        [this](const QVariant& value) { setFormat(Format::Value(value.toInt())); }},
                                       options, AdaptiveChoice::Wide::radio);
    column->addWidget(new FormRow(u"Format"_s, FormRow::Alignment::center, formatChoice_));
    column->addWidget(new FormIndent(dimText(10, encryptionNote(), true)));
    errorRow_ = errorRow(11);
    column->addWidget(errorRow_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cancelButton_ = new SheetButton(localized(u"Cancel"_s), SheetButtonStyle::Weight::normal);
    createButton_ = new SheetButton(localized(u"Create"_s), SheetButtonStyle::Weight::primary);
    new ActiveToolDefaultAction(*createButton_);
    connect(cancelButton_, &QAbstractButton::clicked, this, &DiskImageSheet::dismiss);
    connect(createButton_, &QAbstractButton::clicked, this, &DiskImageSheet::create);
    buttons->addWidget(cancelButton_);
    buttons->addWidget(createButton_);
    column->addLayout(buttons);
}

void DiskImageSheet::buildPage()
{
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    scaffold_ = new ToolDeckScaffold(new ToolTabHeader(app_, *tool_), DeckHead{}, 24, 18,
                                     [this](double width) { paneWidth_ = width; });
    frame->addWidget(scaffold_);

    // An empty holder keeps the card's place in the deck, so follow() can replace the source card
    // without disturbing the order of the others.
    sourceHolder_ = new QWidget;
    new QVBoxLayout(sourceHolder_);
    sourceHolder_->layout()->setContentsMargins(0, 0, 0, 0);
    scaffold_->addCard(sourceHolder_);

    nameDeckField_ = new DeckField(u"Volume name"_s, {[this] { return name_; }, [this](const QString& text) { setName(text); }},
                                   u"Name shown when the image is opened"_s, false, true, false);
    scaffold_->addCard(nameDeckField_);

    auto* formats = new QWidget;
    auto* stack = new QVBoxLayout(formats);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(12);
    stack->addWidget(new Mono(localized(u"Image format"_s).toUpper()));
    formatGrid_ = new QGridLayout;
    formatGrid_->setHorizontalSpacing(12);
    formatGrid_->setVerticalSpacing(12);
    // The cards are appended in the order of Format::allCases, and follow() relies on that when it
    // pairs a card with its format by index.
    for (const Format::Value value : Format::allCases) {
        formatCards_.append(new DeckOptionCard(cardSymbol(value), cardTitle(value), {cardLine(value)}, value == format_,
                                               true, false, [this, value] { setFormat(value); }));
    }
    stack->addLayout(formatGrid_);
    scaffold_->addCard(formats);
    placeFormatCards();
    DeckFlags::watch(*this, [this] { placeFormatCards(); });

    auto* note = new QWidget;
    auto* noteLine = new QHBoxLayout(note);
    noteLine->setContentsMargins(0, 0, 0, 0);
    noteLine->setSpacing(10);
    noteLine->addWidget(new GlyphImage(u"lock"_s, 12, Theme::textDim().resolve()), 0, Qt::AlignTop);
    noteLine->addWidget(dimText(12, encryptionNote(), true), 1, Qt::AlignTop);
    scaffold_->addCard(note);
    errorRow_ = errorRow(12);
    scaffold_->addCard(errorRow_);

    // The footer's left side holds two widgets of which follow() shows one: the turning arc with
    // its text during a run, the destination with Cancel otherwise. Cancel is therefore out of
    // reach while the image is being made.
    auto* leading = new QWidget;
    auto* leadingRow = new QHBoxLayout(leading);
    leadingRow->setContentsMargins(0, 0, 0, 0);
    leadingRow->setSpacing(16);
    working_ = new QWidget;
    auto* workingRow = new QHBoxLayout(working_);
    workingRow->setContentsMargins(0, 0, 0, 0);
    workingRow->setSpacing(8);
    workingRow->addWidget(new TurningArc(12, DeckColors::role(Theme::textDim())), 0, Qt::AlignVCenter);
    workingText_ = dimText(12, QString(), false, Qt::ElideMiddle);
    workingRow->addWidget(workingText_, 1);
    leadingRow->addWidget(working_, 1);
    idle_ = new QWidget;
    auto* idleRow = new QHBoxLayout(idle_);
    idleRow->setContentsMargins(0, 0, 0, 0);
    idleRow->setSpacing(16);
    footerText_ = dimText(12, QString(), false, Qt::ElideMiddle);
    idleRow->addWidget(footerText_, 1);
    footerCancel_ = new DeckSecondaryButton(u"Cancel"_s, false, [this] { dismiss(); });
    idleRow->addWidget(footerCancel_);
    leadingRow->addWidget(idle_, 1);
    mainButton_ = new DeckMainButton(u"Create disk image"_s, false, std::nullopt, true, [this] { create(); });
    scaffold_->setFooter(new DeckFooter(leading, mainButton_));
}

void DiskImageSheet::placeFormatCards()
{
    const int columns = DeckFlags::compact(*this) ? 1 : 2;
    // Each card leaves its old cell before it gets a new one, since adding it again would not
    // remove the first entry.
    for (DeckOptionCard* card : std::as_const(formatCards_))
        formatGrid_->removeWidget(card);
    // Both columns are set each time, so the second gives up its share of the width in the compact
    // form.
    for (int column = 0; column < 2; ++column)
        formatGrid_->setColumnStretch(column, column < columns ? 1 : 0);
    // The fourth card, index 3, lands in row 1, column 1 of two columns, or in row 3 of a single
    // one.
    for (qsizetype index = 0; index < formatCards_.size(); ++index)
        formatGrid_->addWidget(formatCards_[index], int(index / columns), int(index % columns), Qt::AlignTop);
}

void DiskImageSheet::follow()
{
    const QList<QUrl> files = sources();
    // create() drops the error as it sets running_, so a message left from an earlier try can't
    // show as failed during a new run.
    const bool failed = !running_ && error_.has_value();
    errorRow_->setVisible(error_.has_value());
    errorText_->setText(error_.value_or(QString()));
    if (!tool_) {
        sourceText_->setText(sourceLine());
        createButton_->setEnabled(canCreate());
    } else {
        // The card gets its content at construction, so it is replaced when the files differ and
        // otherwise left alone. The null test makes the first one even when there are no files,
        // where both lists are empty and equal.
        if (!sourceCard_ || files != shownSources_) {
            shownSources_ = files;
            delete sourceCard_;
            QStringList names;
            for (const QUrl& file : files)
                names.append(lastPathComponent(file));
            // Three files give the title "3 items" with their names joined below. With none there
            // is no file to show, the count is 0 and the joined names are empty; names.first() is
            // read only when there is exactly one.
            const bool one = files.size() == 1;
            sourceCard_ = new DeckSourceCard(files.isEmpty() ? std::nullopt : std::optional<QUrl>(files.first()),
                                             one ? names.first() : itemsText(files.size()),
                                             one ? localized(u"Source"_s) : names.join(u", "_s), u"externaldrive"_s, 10);
            sourceHolder_->layout()->addWidget(sourceCard_);
        }
        DeckHead head;
        if (running_) {
            head.state = pseudoMarked(localized(u"CREATING"_s));
            head.stateColor = signalOrange();
        } else if (failed) {
            head.state = pseudoMarked(localized(u"FAILED"_s));
            head.stateColor = Theme::danger();
        }
        head.subtitle = deckSubtitle();
        // follow() runs on every keystroke in the name, so the head is set only when something in
        // it differs.
        if (!(head == scaffold_->head()))
            scaffold_->setHead(head);
        nameDeckField_->setEnabled(!running_);
        for (qsizetype index = 0; index < formatCards_.size(); ++index) {
            formatCards_[index]->setSelected(Format::allCases[index] == format_);
            formatCards_[index]->setEnabled(!running_);
        }
        working_->setVisible(running_);
        idle_->setVisible(!running_);
        workingText_->setText(localized(u"Creating %1…"_s).arg(name_ + u'.' + DiskImage::kExtension));
        const TabModel* tab = destinationTab();
        footerText_->setText(localized(u"Saves to %1"_s).arg(tab ? tab->title() : QString()));
        mainButton_->setActionEnabled(canCreate());
    }
    // Reached in both forms, so the job's busy state changes together with running_.
    tabJob_->setBusy(running_);
}

void DiskImageSheet::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The sources and the destination tab can change while the view is hidden, so its texts and
    // buttons are brought up to date each time it is shown.
    follow();
}

void DiskImageSheet::paintEvent(QPaintEvent*)
{
    // Only the sheet fills its own background with the theme's base colour; the page leaves that
    // to what lies behind it.
    if (tool_)
        return;
    QPainter(this).fillRect(rect(), Theme::base().resolve());
}

} // namespace tarnwick
