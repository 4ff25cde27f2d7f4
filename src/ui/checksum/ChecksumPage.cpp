/*
 * Shows the checksums of the chosen files, one card each, with a field to compare them against a
 * pasted value. The state lives in ChecksumSheetModel; the widgets call its setters and actions,
 * and its changed signal brings control back to ChecksumPage::follow(), which sets the whole page
 * and asks each card to follow as well. Progress takes a shorter path that touches only the card
 * of the file being read. The section builders fill the member pointers that follow() uses
 * unchecked, so all of them must run before its first call. Hashing starts from the model's
 * open(), called when the page is shown, and both closing the page and the tab's stop end it.
 */
#include "ui/checksum/ChecksumPage.h"

#include "core/files/FolderPaths.h"
#include "core/theme/Appearance.h"
#include "core/theme/ControlInk.h"
#include "core/theme/Theme.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "platform/text/Localization.h"
#include "ui/checksum/ChecksumSheetModel.h"
#include "ui/deck/DeckCard.h"
#include "ui/deck/DeckCardBackground.h"
#include "ui/deck/DeckColors.h"
#include "ui/deck/DeckFileTile.h"
#include "ui/deck/DeckFlags.h"
#include "ui/deck/DeckFooter.h"
#include "ui/deck/DeckMainButton.h"
#include "ui/deck/DeckMenu.h"
#include "ui/deck/DeckSecondaryButton.h"
#include "ui/deck/ToolDeckScaffold.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/Mono.h"
#include "ui/kit/NoteEditor.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/tools/ToolTabHeader.h"
#include "ui/tools/ToolTabJob.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QVBoxLayout>

#include <cmath>

namespace tarnwick {
namespace {

using Kind = ChecksumSheetModel::CompareState::Kind;

std::function<QColor()> dim() { return DeckColors::role(Theme::textDim()); }

// Holds one colour by value, so the ink stays as it was until a new style is set.
// FileCard::follow() uses it for inks that depend on the verdict.
std::function<QColor()> fixed(const QColor& colour)
{
    return [colour] { return colour; };
}

// Resolved anew on each call, so painting code that asks for it picks up the current theme. Both
// the file cards and the untinted comparison card use it.
QColor cardSurface()
{
    return Theme::resolved().glass ? Theme::glassCard().resolve() : Theme::elevated().resolve();
}

// A thin bar showing a fraction of 1 in the signal orange on a faint track.
class ReadingBar : public QWidget {
public:
    ReadingBar() { setFixedHeight(4); }
    // Values outside the range are pulled to the nearest end, for example 1.2 to 1, so the painted
    // part never runs past the track.
    void setFraction(double fraction)
    {
        fraction_ = std::clamp(fraction, 0.0, 1.0);
        update();
    }
    double fraction() const { return fraction_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF track(rect());
        // Half the height gives fully round ends: 2 for the fixed height of 4.
        const double radius = track.height() / 2;
        QPainterPath whole;
        whole.addRoundedRect(track, radius, radius);
        painter.fillPath(whole, DeckColors::at(Theme::text().resolve(), 0.08));
        QPainterPath done;
        // The filled part starts at the left edge and takes its share of the width: a 200 wide bar
        // at 0.25 fills 50. At 0 it has no width and only the track shows.
        done.addRoundedRect(QRectF(track.left(), track.top(), track.width() * fraction_, track.height()), radius,
                            radius);
        painter.fillPath(done, signalOrange());
    }

private:
    double fraction_ = 0;
};

// The comparison's state card: tinted by the verdict, else the card surface
// with a hairline in the light appearance.
class StateCard : public QWidget {
public:
    // Asked at each painting, so the owner needs only to call update() when the verdict changes.
    // Both an unset function and an empty answer mean the plain card surface.
    std::function<std::optional<QColor>()> tint;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double radius = Theme::radius(16);
        QPainterPath shape;
        // The half-unit inset centres the one-wide pen inside the widget; on the bare edge, half
        // of the line would be cut off. FileCard paints its shape the same way.
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        const std::optional<QColor> colour = tint ? tint() : std::nullopt;
        painter.fillPath(shape, colour ? DeckColors::at(*colour, 0.12) : cardSurface());
        // A tinted card stands out by its colour, and a dark theme gets no hairline here, so the
        // line is drawn only when neither holds.
        if (!colour && !Theme::isDark()) {
            painter.setPen(QPen(Theme::stroke().resolve(), 1));
            painter.drawPath(shape);
        }
    }
};

} // namespace

// The card keeps a reference to the model and reads all its changing state from there, so the
// model must outlive it. The widgets are made without a parent and get one as they enter the
// layouts. Digest, match line, error, progress and waiting text are all stacked here from the
// start, and follow() shows the ones that apply.
ChecksumPage::FileCard::FileCard(const ChecksumSheetModel& model, const QUrl& file, std::function<void()> copy,
                                 QWidget* parent)
    : QWidget(parent)
    , model_(model)
    , file_(file)
    , name_(new ThemeText({.size = 13, .weight = QFont::Medium, .tracking = true, .elide = Qt::ElideMiddle},
                          lastPathComponent(file)))
    , subtitle_(new ThemeText({.size = 11, .tracking = true, .ink = dim(), .elide = Qt::ElideRight}))
    , copy_(new DeckSecondaryButton(QStringLiteral("Copy hash"), true, std::move(copy)))
    , digest_(new ThemeText({.size = 13, .face = ThemeText::Face::monospaced, .wraps = true}))
    , match_(new QWidget)
    , matchGlyph_(new GlyphImage(QStringLiteral("checkmark.circle.fill"), 12))
    , matchText_(new ThemeText({.size = 12, .tracking = true, .ink = dim()}))
    , errorRow_(new QWidget)
    , error_(new ThemeText({.size = 12, .tracking = true, .ink = fixed(Theme::danger()), .wraps = true}))
    , progress_(new QWidget)
    , bar_(new ReadingBar)
    , progressText_(new ThemeText({.size = 12, .tracking = true, .ink = dim()}))
    , waiting_(new ThemeText({.size = 12, .tracking = true, .ink = dim()}, localized(QStringLiteral("Waiting\u2026"))))
{
    auto* stack = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    head->setSpacing(14);
    head->addWidget(new DeckFileTile(file, std::nullopt), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    // With the width hint ignored, a long name is shortened to the room left beside the copy
    // button instead of pushing the card wider. The other texts with this policy wrap or shorten
    // for the same reason.
    name_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    subtitle_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(name_);
    texts->addWidget(subtitle_);
    head->addLayout(texts, 1);
    head->addSpacing(8);
    head->addWidget(copy_, 0, Qt::AlignVCenter);
    stack->addLayout(head);

    digest_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    digest_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    stack->addWidget(digest_);
    auto* matchLine = new QHBoxLayout(match_);
    matchLine->setContentsMargins(0, 0, 0, 0);
    matchLine->setSpacing(6);
    matchLine->addWidget(matchGlyph_, 0, Qt::AlignVCenter);
    matchLine->addWidget(matchText_, 1, Qt::AlignVCenter);
    stack->addWidget(match_);

    auto* errorLine = new QHBoxLayout(errorRow_);
    errorLine->setContentsMargins(0, 0, 0, 0);
    errorLine->setSpacing(6);
    // Aligned to the top so the symbol stays beside the first line when a long error wraps.
    errorLine->addWidget(new GlyphImage(QStringLiteral("xmark.circle"), 12, Theme::danger()), 0, Qt::AlignTop);
    error_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    errorLine->addWidget(error_, 1);
    stack->addWidget(errorRow_);

    auto* reading = new QVBoxLayout(progress_);
    reading->setContentsMargins(0, 0, 0, 0);
    reading->setSpacing(6);
    reading->addWidget(bar_);
    reading->addWidget(progressText_);
    stack->addWidget(progress_);
    stack->addWidget(waiting_);

    // A change of the deck's flags alters margins and type size and needs relayout(), while a
    // theme change only needs the card's surface and outline painted again.
    DeckFlags::watch(*this, [this] { relayout(); });
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { update(); });
    relayout();
    follow();
}

void ChecksumPage::FileCard::relayout()
{
    const bool compact = DeckFlags::compact(*this);
    const int padding = int(DeckCardBackground::padding(compact));
    layout()->setContentsMargins(padding, padding, padding, padding);
    layout()->setSpacing(compact ? 12 : 16);
    // Starts from the present style and changes only the size, so the ink that follow() chose for
    // the digest survives. follow() in turn keeps the size set here.
    ThemeText::Style style = digest_->style();
    style.size = DeckFlags::narrow(*this) ? 12 : 13;
    digest_->setStyle(style);
}

QColor ChecksumPage::FileCard::fill() const { return cardSurface(); }

// The verdict has three states. Without one the card gets a hairline in the light appearance and
// no line in the dark; true gives the green and false the danger colour, each partly transparent.
std::optional<QColor> ChecksumPage::FileCard::outline() const
{
    if (!verdict_)
        return Theme::isDark() ? std::nullopt : std::optional<QColor>(Theme::stroke().resolve());
    return *verdict_ ? DeckColors::at(matchGreen(), 0.6) : DeckColors::at(Theme::danger(), 0.5);
}

void ChecksumPage::FileCard::follow()
{
    // Kept in a member because outline() needs it later, when the card is painted.
    verdict_ = model_.matchState(file_);
    const bool hasDigest = model_.results().contains(file_);
    // The states exclude each other in a fixed order: a digest wins over an error, an error over
    // reading, and whatever is left is waiting. A file that has its digest while the model still
    // names it as current therefore shows the digest and no bar.
    const bool hasError = !hasDigest && model_.errors().contains(file_);
    const bool reading = !hasDigest && !hasError && model_.current() == file_;
    // A lone file gets a plain label here; its size appears beside the algorithm in the line under
    // the digest as long as there is no verdict.
    subtitle_->setText(model_.files().size() == 1 ? localized(QStringLiteral("Selected file"))
                                                  : model_.sizeText(file_));
    copy_->setVisible(hasDigest);
    copy_->setText(localized(model_.copied() == file_ ? QStringLiteral("Copied") : QStringLiteral("Copy hash")));
    // "Copied" and "Copy hash" differ in width, so the layout is told to measure the button again.
    copy_->updateGeometry();

    digest_->setVisible(hasDigest);
    match_->setVisible(hasDigest);
    // A file without a result yields an empty text, which also clears an earlier digest while the
    // row is hidden. The error text below works the same way.
    digest_->setText(model_.results().value(file_));
    const QColor verdictInk = !verdict_ ? Theme::textDim().resolve() : *verdict_ ? matchGreen() : Theme::danger();
    ThemeText::Style digestStyle = digest_->style();
    // No verdict and a mismatch are treated alike here: only a match colours the digest, otherwise
    // the ink is left unset. The mismatch is told by the line below and the outline.
    digestStyle.ink = verdict_.value_or(false) ? fixed(matchGreen()) : std::function<QColor()>{};
    digest_->setStyle(digestStyle);
    ThemeText::Style lineStyle = matchText_->style();
    lineStyle.ink = fixed(verdictInk);
    matchText_->setStyle(lineStyle);
    matchGlyph_->setVisible(verdict_.has_value());
    if (verdict_) {
        matchGlyph_->setSymbol(*verdict_ ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("xmark.circle"));
        matchGlyph_->setInk(verdictInk);
        matchText_->setText(localized(*verdict_ ? QStringLiteral("Matches the pasted checksum")
                                                : QStringLiteral("Doesn't match the pasted checksum")));
    } else {
        // With nothing to compare against, the line names the algorithm and the file's size
        // instead of a verdict.
        matchText_->setText(model_.algorithm().title() + QStringLiteral(" \u00B7 ") + model_.sizeText(file_));
    }

    errorRow_->setVisible(hasError);
    error_->setText(model_.errors().value(file_));
    progress_->setVisible(reading);
    waiting_->setVisible(!hasDigest && !hasError && !reading);
    followProgress();
    // The outline is painted by the card itself, so a changed verdict needs a repaint even when no
    // child widget changed.
    update();
}

// Separate from follow() so that frequent progress reports don't restyle the whole card. The model
// has one progress value, that of the file being read, so the page calls this directly only for
// the card whose file is current.
void ChecksumPage::FileCard::followProgress()
{
    // The constructor puts nothing but a ReadingBar in bar_, which is what makes the unchecked
    // cast valid.
    static_cast<ReadingBar*>(bar_)->setFraction(model_.progress());
    // The fraction is cut and not rounded: 0.999 gives 99, so 100% appears only when the model
    // reports the full amount.
    progressText_->setText(localizedNumbers(QStringLiteral("Reading\u2026 %lld%"),
                                            {qint64(std::trunc(model_.progress() * 100))}));
}

void ChecksumPage::FileCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = Theme::radius(DeckCardBackground::designRadius(DeckFlags::compact(*this)));
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.fillPath(shape, fill());
    if (const std::optional<QColor> line = outline()) {
        painter.setPen(QPen(*line, 1));
        painter.drawPath(shape);
    }
}

// The model is made first because the menu, the buttons and the tab's stop all call it. The cards
// are added in the order they appear, and the closing follow() gives the still empty texts their
// content.
ChecksumPage::ChecksumPage(AppState& app, ToolTab& tool, QWidget* parent)
    : QWidget(parent)
    , model_(std::make_unique<ChecksumSheetModel>(app, &tool))
    , job_(new ToolTabJob(*this, false, [] { return false; }, [this] { model_->stop(); }))
    , deck_(new ToolDeckScaffold(new ToolTabHeader(app, tool), DeckHead{}, kSpacing, kCompactSpacing,
                                 [](double) {}, this))
{
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(deck_);
    deck_->addCard(algorithmRow());
    empty_ = new ThemeText({.size = 12, .tracking = true, .ink = dim(), .wraps = true},
                           localized(QStringLiteral("Select files (not folders) to get their checksums.")));
    deck_->addCard(empty_);
    cardColumn_ = new QWidget;
    auto* cards = new QVBoxLayout(cardColumn_);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(12);
    deck_->addCard(cardColumn_);
    deck_->addCard(compareSection());
    deck_->setFooter(footer());

    connect(model_.get(), &ChecksumSheetModel::changed, this, &ChecksumPage::follow);
    // Progress goes only to the card of the current file. If the current file has no card, nothing
    // happens. std::as_const keeps the loop from detaching the shared list.
    connect(model_.get(), &ChecksumSheetModel::progressChanged, this, [this] {
        for (FileCard* card : std::as_const(cards_)) {
            if (model_->current() == card->file())
                card->followProgress();
        }
    });
    follow();
}

ChecksumPage::~ChecksumPage() = default;

// The menu holds no selection of its own: it asks the model for the algorithm and writes a choice
// back to it. Values travel as plain integers inside a QVariant, so both directions must convert
// through the same Value type.
QWidget* ChecksumPage::algorithmRow()
{
    QList<DeckMenu::Option> options;
    for (const auto value : Checksum::Algorithm::allCases)
        options.append({QVariant(int(value)), Checksum::Algorithm(value).title()});
    menu_ = new DeckMenu({[this] { return QVariant(int(Checksum::Algorithm::Value(model_->algorithm()))); },
                          [this](const QVariant& value) {
                              model_->setAlgorithm(Checksum::Algorithm::Value(value.toInt()));
                          }},
                         options, false, false);
    auto* line = new QWidget;
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(new Mono(QStringLiteral("ALGORITHM")), 0, Qt::AlignVCenter);
    layout->addSpacing(8);
    layout->addStretch(1);
    layout->addWidget(menu_, 0, Qt::AlignVCenter);
    // Starts without text; follow() fills it with the model's note on the chosen algorithm and
    // hides it when there is none.
    weak_ = new ThemeText({.size = 12, .tracking = true, .ink = [] { return Theme::warningInk().resolve(); }, .wraps = true});
    auto* box = new QWidget;
    auto* stack = new QVBoxLayout(box);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(10);
    stack->addWidget(line);
    stack->addWidget(weak_);
    return box;
}

QWidget* ChecksumPage::compareSection()
{
    auto* content = new QWidget;
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(12);

    editor_ = new NoteEditor;
    editor_->setFixedHeight(kEditorHeight);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSizeF(13);
    editor_->setNoteFont(mono);
    editor_->setCornerRadius(Theme::radius(14));
    editor_->setInset(11, 10);
    editor_->setCardFill([] { return Theme::resolved().glass ? Theme::glassElevated().resolve() : Theme::elevated().resolve(); });
    editor_->setAccessibleName(localized(QStringLiteral("Expected checksum")));
    // Typing goes straight to the model, and the verdict on screen comes back through follow().
    connect(editor_, &NoteEditor::textEdited, this, [this](const QString& text) { model_->setExpected(text); });
    // The placeholder is a child of the editor lying on top of it, outside any layout. That is why
    // it is placed by hand here and resized by follow() whenever its text is set.
    placeholder_ = new ThemeText({.size = 13, .face = ThemeText::Face::monospaced, .ink = DeckColors::role(Theme::promptInk())},
                                 QString(), editor_);
    // Lets clicks through to the editor beneath, which would otherwise not get the ones that land
    // on the hint.
    placeholder_->setAttribute(Qt::WA_TransparentForMouseEvents);
    placeholder_->move(16, 10);
    stack->addWidget(editor_);

    auto* card = new StateCard;
    // Only a definite verdict tints the card. Idle, pending and a wrong length give no colour and
    // so leave the plain surface.
    card->tint = [this]() -> std::optional<QColor> {
        switch (model_->compareState().kind) {
        case Kind::matches: return matchGreen();
        case Kind::noMatch: return Theme::danger();
        default: return std::nullopt;
        }
    };
    compareCard_ = card;
    auto* line = new QHBoxLayout(card);
    line->setContentsMargins(18, 16, 18, 16);
    line->setSpacing(14);
    auto* iconBox = new QWidget;
    // The idle sign, the glyph and the busy bar take turns in this box; its fixed width keeps the
    // texts beside it from shifting as they change.
    iconBox->setFixedWidth(22);
    auto* icon = new QHBoxLayout(iconBox);
    icon->setContentsMargins(0, 0, 0, 0);
    compareIcon_ = new ThemeText({.size = 18, .ink = dim()}, QStringLiteral("\u2248"));
    icon->addWidget(compareIcon_, 0, Qt::AlignCenter);
    compareGlyph_ = new GlyphImage(QStringLiteral("checkmark.circle.fill"), 17);
    icon->addWidget(compareGlyph_, 0, Qt::AlignCenter);
    auto* busy = new QProgressBar;
    // An equal minimum and maximum of 0 makes a QProgressBar show activity without a percentage.
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    busy->setFixedSize(18, 4);
    compareBusy_ = busy;
    icon->addWidget(compareBusy_, 0, Qt::AlignCenter);
    line->addWidget(iconBox, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    compareTitle_ = new ThemeText({.size = 14, .weight = QFont::DemiBold, .tracking = true});
    compareDetail_ = new ThemeText({.size = 13, .tracking = true, .ink = dim(), .wraps = true});
    compareDetail_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(compareTitle_);
    texts->addWidget(compareDetail_);
    line->addLayout(texts, 1);
    line->addSpacing(8);
    suggest_ = new DeckSecondaryButton(QString(), true, [this] {
        // The state is read again at the click rather than remembered, so the guess is the current
        // one. It is used only for a wrong length, the one state in which the button is shown.
        const ChecksumSheetModel::CompareState state = model_->compareState();
        if (state.kind == Kind::wrongLength)
            model_->setAlgorithm(state.guess);
    });
    line->addWidget(suggest_, 0, Qt::AlignVCenter);
    stack->addWidget(card);
    return new DeckCard(QStringLiteral("Compare with a checksum"), nullptr, content);
}

// The left side holds two alternatives, the reading text with its stop button and the copy button;
// follow() shows one or the other by whether the model is running.
QWidget* ChecksumPage::footer()
{
    auto* leading = new QWidget;
    auto* leadingRow = new QHBoxLayout(leading);
    leadingRow->setContentsMargins(0, 0, 0, 0);
    leadingRow->setSpacing(16);
    reading_ = new ThemeText({.size = 12, .tracking = true, .ink = dim(), .elide = Qt::ElideMiddle});
    reading_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    stop_ = new DeckSecondaryButton(QStringLiteral("Stop"), false, [this] { model_->stop(); });
    running_ = new QWidget;
    auto* runningRow = new QHBoxLayout(running_);
    runningRow->setContentsMargins(0, 0, 0, 0);
    runningRow->setSpacing(16);
    runningRow->addWidget(reading_, 1);
    runningRow->addWidget(stop_);
    leadingRow->addWidget(running_, 1);
    copyAll_ = new DeckSecondaryButton(QStringLiteral("Copy all"), false, [this] { model_->copyAll(); });
    leadingRow->addWidget(copyAll_);
    leadingRow->addStretch();

    auto* main = new QWidget;
    auto* mainRow = new QHBoxLayout(main);
    mainRow->setContentsMargins(0, 0, 0, 0);
    mainRow->setSpacing(12);
    // Calls the page's own close() below, which hides the one from QWidget: it stops the model and
    // dismisses through the environment.
    close_ = new DeckSecondaryButton(QStringLiteral("Close"), false, [this] { close(); });
    save_ = new DeckMainButton(QString(), false, std::nullopt, true, [this] { model_->save(); });
    mainRow->addWidget(close_, 0, Qt::AlignVCenter);
    mainRow->addWidget(save_, 0, Qt::AlignVCenter);
    return new DeckFooter(leading, main);
}

void ChecksumPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Runs at each showing of the page, not just the first, so open() has to bear being called
    // again.
    model_->open();
}

void ChecksumPage::close()
{
    // The work is stopped before dismissing, since the page may not outlast the dismissal. The
    // action is copied into a local for the call, and nothing happens if none is set.
    model_->stop();
    if (const auto dismiss = ViewEnvironment::value<SheetDismissKey>(*this))
        dismiss();
}

// Brings the whole page in line with the model. It runs after each change, including those caused
// by the page's own widgets, so writes that could disturb the user or start another round are
// guarded by a comparison.
void ChecksumPage::follow()
{
    const ChecksumSheetModel& model = *model_;
    // The files are known once; their cards are made then.
    if (cards_.size() != model.files().size()) {
        // Only the number of files decides whether cards are remade. Deleted cards leave the
        // column's layout by themselves, but the list must be cleared so that no dangling pointers
        // are followed below.
        qDeleteAll(cards_);
        cards_.clear();
        for (const QUrl& file : model.files()) {
            // The file is captured by value, because the loop variable is gone by the time the
            // button is pressed.
            auto* card = new FileCard(model, file, [this, file] { model_->copyHash(file); });
            cardColumn_->layout()->addWidget(card);
            cards_.append(card);
        }
    }
    for (FileCard* card : std::as_const(cards_))
        card->follow();
    empty_->setVisible(model.files().isEmpty());
    cardColumn_->setVisible(!cards_.isEmpty());

    // The algorithm can't be changed from the menu while files are being hashed.
    menu_->setEnabled(!model.running());
    // The menu reads its value from the model, so a repaint is enough to show an algorithm that
    // was set elsewhere, for example by the suggestion button.
    menu_->update();
    weak_->setText(model.weakNote());
    weak_->setVisible(!model.weakNote().isEmpty());

    const std::optional<ChecksumSheetModel::Status> status = model.status();
    // Stays in its default state when the model has no status, which clears the label left by an
    // earlier run.
    DeckHead head;
    if (status) {
        head.state = ChecksumSheetModel::statusText(*status);
        // Hashing is orange and a match green; every other status takes the danger colour, and so
        // would a newly added one.
        head.stateColor = *status == ChecksumSheetModel::Status::hashing ? signalOrange()
                          : *status == ChecksumSheetModel::Status::match ? matchGreen()
                                                                         : Theme::danger();
    }
    if (!(head == deck_->head()))
        deck_->setHead(head);

    // When a keystroke has just reached the model and both texts agree, the editor is left alone.
    // It is written only if the model's value differs from what it shows.
    if (editor_->text() != model.expected())
        editor_->setText(model.expected());
    // The hint names the chosen algorithm, so its width changes with it and the label has to be
    // resized.
    placeholder_->setText(localized(QStringLiteral("Paste a %1 hash\u2026")).arg(model.algorithm().title()));
    placeholder_->adjustSize();
    placeholder_->setVisible(model.expected().isEmpty());
    const ChecksumSheetModel::CompareState state = model.compareState();
    // At most one of the three signs shows: the idle sign before a comparison, the moving bar
    // while it is pending, and the glyph for a match, a wrong length or a mismatch.
    compareIcon_->setVisible(state.kind == Kind::idle);
    compareBusy_->setVisible(state.kind == Kind::pending);
    auto* glyph = static_cast<GlyphImage*>(compareGlyph_);
    glyph->setVisible(state.kind == Kind::matches || state.kind == Kind::wrongLength || state.kind == Kind::noMatch);
    if (state.kind == Kind::matches) {
        glyph->setSymbol(QStringLiteral("checkmark.circle.fill"));
        glyph->setInk(matchGreen());
    } else if (state.kind == Kind::wrongLength) {
        glyph->setSymbol(QStringLiteral("exclamationmark.circle.fill"));
        // A wrong length gets the warning colour, not the danger one, as it comes with a guess at
        // another algorithm that the suggestion button can apply.
        glyph->setInk(Theme::warning());
    } else if (state.kind == Kind::noMatch) {
        glyph->setSymbol(QStringLiteral("xmark.circle.fill"));
        glyph->setInk(Theme::danger());
    }
    compareTitle_->setText(model.compareTitle());
    compareDetail_->setText(model.compareDetail());
    suggest_->setVisible(state.kind == Kind::wrongLength);
    // The guess is read only in this state. In the others the hidden button keeps its old text.
    if (state.kind == Kind::wrongLength)
        suggest_->setText(pseudoMarked(localized(QStringLiteral("Use %1")).arg(state.guess.title())));
    suggest_->updateGeometry();
    // The tint is worked out during painting, so the card must be repainted for a new verdict to
    // show.
    compareCard_->update();

    running_->setVisible(model.running());
    reading_->setText(model.readingText());
    copyAll_->setVisible(!model.running());
    copyAll_->setEnabled(!model.results().isEmpty());
    save_->setText(model.saveTitle(false));
    // Saving needs at least one result and no run under way. Copying all has the same condition,
    // split between hiding the button during a run and disabling it while there are no results.
    save_->setActionEnabled(!model.results().isEmpty() && !model.running());
    // Passes the running state to the tab's job, whose stop action ends the hashing through the
    // model.
    job_->setBusy(model.running());
}

} // namespace tarnwick
