/*
 * Builds the sheet's widgets and keeps them in step with a ChecksumSheetModel, which holds the
 * files, digests, errors and pasted text. User actions go to the model's methods, its changed
 * signal comes back to follow(), and follow() redraws the rows, labels and buttons from the
 * model's present state. Progress reports take a shorter path that only moves the rows' bars. The
 * first show starts the work through the model's open(), and closing stops it before the sheet is
 * dismissed.
 */
#include "ui/checksum/ChecksumSheet.h"

#include "core/files/FolderPaths.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "platform/text/Localization.h"
#include "ui/checksum/ChecksumSheetModel.h"
#include "ui/glyphs/SymbolCatalog.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/FormRow.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/SheetTextField.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/menus/ThemedPicker.h"
#include "ui/strips/StripText.h"
#include "ui/tools/ToolTabJob.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QScrollArea>
#include <QToolButton>

namespace tarnwick {
namespace {

QFont mono(int size)
{
    // Sizes here are the typography's points, which are pixels on screen.
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(size);
    return font;
}

// Writes the colour into a copy of the widget's palette, leaving the other roles alone. The colour
// stays fixed until the next call, so a colour taken from the theme has to be resolved and set
// again in each follow().
void ink(QWidget& widget, const QColor& color)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    widget.setPalette(palette);
}

// The borderless copy button: the catalogue's copy symbol drawn in the dim
// text colour of the theme in force at each paint.
class CopyButton : public QToolButton {
public:
    static constexpr double kSymbol = 10;

    // The button is 18 pixels square and the symbol 10, so paintEvent leaves (18 - 10) / 2 = 4
    // pixels on each side. The base paintEvent is not called, so no frame is drawn on hover or
    // press.
    CopyButton(QWidget* parent) : QToolButton(parent)
    {
        setAutoRaise(true);
        setCursor(Qt::PointingHandCursor);
        setFixedSize(18, 18);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QRectF square((width() - kSymbol) / 2, (height() - kSymbol) / 2, kSymbol, kSymbol);
        SymbolCatalog::paint(painter, square, QStringLiteral("doc.on.doc"), Theme::textDim().resolve());
    }
};

} // namespace

// One file's line: its name, then the first of digest, error, progress bar
// or "…" that applies.
class ChecksumSheet::Row : public QWidget {
public:
    // Creates the parts for all the states at once; follow() later shows the ones that apply and
    // hides the rest. Only the digest and the error get a stretch of 1, so whichever is visible
    // takes the width the fixed parts leave.
    Row(const QUrl& file, QWidget* parent)
        : QWidget(parent)
        , file_(file)
        , name_(new QLabel(this))
        , digest_(new QLabel(this))
        , check_(new QLabel(QStringLiteral("✓"), this))
        , copy_(new CopyButton(this))
        , error_(new QLabel(this))
        , bar_(new QProgressBar(this))
        , waiting_(new QLabel(QStringLiteral("…"), this))
    {
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(6);
        name_->setFont(StripText::tracked(Typography::contentFont(11)));
        name_->setFixedWidth(200);
        // Cut in the middle to the label's fixed 200 pixels, so the start and the extension of a
        // long name both stay readable; the tooltip has the name in full.
        name_->setText(QFontMetrics(name_->font()).elidedText(lastPathComponent(file), Qt::ElideMiddle, 200));
        name_->setToolTip(lastPathComponent(file));
        digest_->setFont(mono(11));
        digest_->setTextInteractionFlags(Qt::TextSelectableByMouse);
        digest_->setWordWrap(true);
        // The digest takes the width left, never widening the list.
        digest_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        check_->setFont(Typography::contentFont(11));
        copy_->setToolTip(localized(QStringLiteral("Copy")));
        error_->setFont(StripText::tracked(Typography::contentFont(10)));
        error_->setWordWrap(true);
        error_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        // The model reports a share from 0 to 1, while the bar takes integers. Thousandths keep
        // the movement smooth: a share of 0.25 becomes 250.
        bar_->setRange(0, 1000);
        bar_->setTextVisible(false);
        bar_->setFixedWidth(120);
        bar_->setFixedHeight(6);
        waiting_->setFont(StripText::tracked(Typography::contentFont(11)));
        line->addWidget(name_, 0, Qt::AlignTop);
        for (QWidget* part : std::initializer_list<QWidget*>{digest_, check_, error_, bar_, waiting_})
            line->addWidget(part, part == digest_ || part == error_ ? 1 : 0, Qt::AlignVCenter);
        line->addWidget(copy_, 0, Qt::AlignVCenter);
        connect(copy_, &QToolButton::clicked, this, [this] {
            // The digest alone, without the row's feedback.
            QGuiApplication::clipboard()->clear();
            QGuiApplication::clipboard()->setText(digest_->property("digest").toString());
        });
    }

    // Picks one state per row in a fixed order: a digest wins over an error, an error over
    // reading, and waiting is what remains. Each flag excludes the earlier ones, so two states are
    // never visible together.
    void follow(const ChecksumSheetModel& model)
    {
        const QString digest = model.results().value(file_);
        const bool hasDigest = model.results().contains(file_);
        const bool hasError = !hasDigest && model.errors().contains(file_);
        const bool reading = !hasDigest && !hasError && model.current() == file_;
        // Compares this file's digest with the whole pasted text, both normalised. The test for an
        // empty normalised digest keeps two empty strings from counting as a match.
        const bool matches = hasDigest && !model.expected().isEmpty()
                             && !Checksum::normalizedHex(digest).isEmpty()
                             && Checksum::normalizedHex(digest) == Checksum::normalizedHex(model.expected());
        digest_->setVisible(hasDigest);
        copy_->setVisible(hasDigest);
        check_->setVisible(matches);
        error_->setVisible(hasError);
        bar_->setVisible(reading);
        waiting_->setVisible(!hasDigest && !hasError && !reading);
        // A hex run has no break opportunity: the long digests (SHA-384,
        // SHA-512) go onto lines of 64 digits so the row never scrolls
        // sideways. The copy button copies the digest whole.
        QStringList pieces;
        // A digest of 64 digits gives one piece, 96 digits give 64 + 32, and 128 give two full
        // lines. Without a digest the list stays empty.
        for (qsizetype at = 0; at < digest.size(); at += 64)
            pieces.append(digest.mid(at, 64));
        digest_->setText(pieces.join(u'\n'));
        // Keeps the digest without the line breaks added to the label; the copy button's click
        // handler reads this property instead of the label's text.
        digest_->setProperty("digest", digest);
        // One line of the list's rhythm per line of digits.
        setFixedHeight((kRowHeight - 4) * int(std::max<qsizetype>(1, pieces.size())));
        ink(*digest_, model.expected().isEmpty() ? Theme::text().resolve()
                      : matches                  ? Theme::accent()
                                                 : Theme::textDim().resolve());
        ink(*check_, Theme::accent());
        ink(*name_, Theme::text().resolve());
        ink(*waiting_, Theme::textDim().resolve());
        error_->setText(model.errors().value(file_));
        ink(*error_, Theme::danger());
        progress(model);
    }

    // The model has one progress value, for the file being read, and each row receives it. That
    // does no harm in the other rows, because follow() shows the bar only in the row of the
    // current file.
    void progress(const ChecksumSheetModel& model) { bar_->setValue(int(model.progress() * 1000)); }

private:
    QUrl file_;
    QLabel* name_;
    QLabel* digest_;
    QLabel* check_;
    QToolButton* copy_;
    QLabel* error_;
    QProgressBar* bar_;
    QLabel* waiting_;
};

ChecksumSheet::ChecksumSheet(AppState& app, ToolTab* tool, QWidget* parent)
    : QWidget(parent)
    , model_(std::make_unique<ChecksumSheetModel>(app, tool))
    , job_(new ToolTabJob(*this, false, [] { return false; }, [this] { model_->stop(); }))
    , title_(new StripText([] { return StripText::tracked(Typography::font(13, QFont::DemiBold)); },
                           [](const QPalette&) { return Theme::text().resolve(); }, this))
    , count_(new StripText([] { return StripText::tracked(Typography::contentFont(11)); },
                           [](const QPalette&) { return Theme::textDim().resolve(); }, this))
    , picker_(nullptr)
    , weak_(new QLabel(this))
    , list_(new QScrollArea(this))
    , rows_(nullptr)
    , verify_(new SheetTextField(localized(QStringLiteral("paste a hash to compare")), true, this))
    , verdict_(new QLabel(this))
    , copyAll_(new SheetButton(localized(QStringLiteral("Copy All")), SheetButtonStyle::Weight::normal, this))
    , save_(new SheetButton(QString(), SheetButtonStyle::Weight::normal, this))
    , stop_(new SheetButton(localized(QStringLiteral("Stop")), SheetButtonStyle::Weight::danger, this))
    , close_(new SheetButton(localized(QStringLiteral("Close")), SheetButtonStyle::Weight::normal, this))
{
    // The picker carries each algorithm as an int inside a QVariant. The selectionChanged handler
    // and follow() use the same form, so the three places must change together.
    QList<ThemedPicker::Option> options;
    for (const auto value : Checksum::Algorithm::allCases)
        options.append({QVariant::fromValue(int(value)), Checksum::Algorithm(value).title()});
    picker_ = new ThemedPicker(options, QVariant::fromValue(int(model_->algorithm())), this);
    picker_->setFieldWidth(120);

    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 12, 12);
    column->setSpacing(12);

    auto* header = new QHBoxLayout;
    title_->setText(localized(QStringLiteral("Checksum")));
    header->addWidget(title_);
    header->addWidget(count_);
    header->addStretch(1);
    header->addWidget(picker_);
    column->addLayout(header);

    weak_->setWordWrap(true);
    weak_->setFont(StripText::tracked(Typography::contentFont(10)));
    column->addWidget(weak_);

    auto* inside = new QWidget;
    rows_ = new QVBoxLayout(inside);
    rows_->setContentsMargins(8, 8, 8, 8);
    rows_->setSpacing(4);
    // The stretch stays the last item and pushes the rows to the top; follow() relies on it when
    // it inserts rows at count() - 1.
    rows_->addStretch(1);
    list_->setWidget(inside);
    list_->setWidgetResizable(true);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    inside->setAutoFillBackground(true);
    list_->setFrameShape(QFrame::StyledPanel);
    list_->setFixedHeight(listHeight(0));
    column->addWidget(list_);

    auto* verifyLine = new QWidget;
    auto* verifyRow = new QHBoxLayout(verifyLine);
    verifyRow->setContentsMargins(0, 0, 0, 0);
    verifyRow->setSpacing(8);
    verify_->setFont(mono(11));
    verifyRow->addWidget(verify_, 1);
    verdict_->setFont(StripText::tracked(Typography::contentFont(11)));
    verifyRow->addWidget(verdict_);
    column->addWidget(new FormRow(localized(QStringLiteral("Verify")), FormRow::Alignment::center, verifyLine));

    auto* footer = new QHBoxLayout;
    footer->setSpacing(8);
    footer->addWidget(copyAll_);
    footer->addWidget(save_);
    footer->addStretch(1);
    footer->addWidget(stop_);
    footer->addWidget(close_);
    column->addLayout(footer);

    connect(picker_, &ThemedPicker::selectionChanged, this, [this](const QVariant& value) {
        model_->setAlgorithm(Checksum::Algorithm::Value(value.toInt()));
    });
    // textEdited fires only for the user's own edits, not when the text is set from code.
    connect(verify_, &QLineEdit::textEdited, this, [this](const QString& text) { model_->setExpected(text); });
    connect(copyAll_, &QAbstractButton::clicked, this, [this] { model_->copyAll(); });
    connect(save_, &QAbstractButton::clicked, this, [this] { model_->save(); });
    connect(stop_, &QAbstractButton::clicked, this, [this] { model_->stop(); });
    connect(close_, &QAbstractButton::clicked, this, &ChecksumSheet::close);
    connect(model_.get(), &ChecksumSheetModel::changed, this, &ChecksumSheet::follow);
    // Kept apart from changed, so a progress report only moves the bars and does not run a whole
    // follow().
    connect(model_.get(), &ChecksumSheetModel::progressChanged, this, [this] {
        for (Row* row : rowWidgets_)
            row->progress(*model_);
    });
    // Fills the sheet once before it is shown, when the model has not been opened yet.
    follow();
}

ChecksumSheet::~ChecksumSheet() = default;

// Three files give 22 · 3 + 16 = 82 and eleven give 258; twelve would give 280 and are held at
// 260. A digest on two lines is not counted here, so such a list scrolls sooner.
int ChecksumSheet::listHeight(int files) { return std::min(kRowHeight * files + kListPadding, kListCap); }

// Gives null past the last row, which includes the time before the files are known. The index must
// not be negative.
QWidget* ChecksumSheet::row(int index) const { return index < rowWidgets_.size() ? rowWidgets_[index] : nullptr; }

// Runs again whenever the sheet is shown anew; open() ignores the later calls.
void ChecksumSheet::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    model_->open();
}

// Stops the job first, then calls the dismiss action taken from the view environment.
// QWidget::close() is not virtual, so it does not lead here; the Close button's connection does.
void ChecksumSheet::close()
{
    model_->stop();
    ViewEnvironment::value<SheetDismissKey>(*this)();
}

// Redraws from the model alone and keeps no state of its own besides the rows, so it may run at
// any time and any number of times. The rows have to be made before the loop that fills them.
void ChecksumSheet::follow()
{
    const ChecksumSheetModel& model = *model_;
    QPalette fill = list_->widget()->palette();
    fill.setColor(QPalette::Window, Theme::elevated().resolve());
    list_->widget()->setPalette(fill);
    // The files are known once; their lines are made then.
    if (rowWidgets_.size() != model.files().size()) {
        qDeleteAll(rowWidgets_);
        rowWidgets_.clear();
        for (const QUrl& file : model.files()) {
            auto* line = new Row(file, list_->widget());
            // Goes in just before the trailing stretch: with only the stretch there the index is
            // 0, then 1, so the rows keep the order of the files.
            rows_->insertWidget(rows_->count() - 1, line);
            rowWidgets_.append(line);
        }
        list_->setFixedHeight(listHeight(int(model.files().size())));
    }
    for (Row* line : rowWidgets_)
        line->follow(model);

    count_->setText(countPhrase(model.files().size(), localized(QStringLiteral("file")), localized(QStringLiteral("files"))));
    picker_->setSelection(QVariant::fromValue(int(model.algorithm())));
    picker_->setEnabled(!model.running());
    weak_->setText(model.weakNote());
    weak_->setVisible(!model.weakNote().isEmpty());
    ink(*weak_, Theme::warning());

    // Speaks for the whole sheet: one matching file is enough, while a row's check mark looks at
    // its own digest only. Without a verdict the label is hidden, and the text set below is not
    // seen.
    const std::optional<bool> verdict = model.verifyMatches();
    verdict_->setVisible(verdict.has_value());
    verdict_->setText(verdict.value_or(false) ? QStringLiteral("✓ ") + localized(QStringLiteral("Match"))
                                              : QStringLiteral("✕ ") + localized(QStringLiteral("No match")));
    ink(*verdict_, verdict.value_or(false) ? Theme::accent() : Theme::danger());

    copyAll_->setEnabled(!model.results().isEmpty());
    save_->setText(model.saveTitle(true));
    // Copy All works on the digests ready so far, but saving waits for the end of the job; the
    // model's save() makes the same two checks.
    save_->setEnabled(!model.results().isEmpty() && !model.running());
    stop_->setVisible(model.running());
    job_->setBusy(model.running());
}

} // namespace tarnwick
