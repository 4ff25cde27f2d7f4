/*
 * Builds a header above the catalogue list and keeps its texts in step with the Google client and
 * the state. The picker writes its choice to the state, whose signal comes back to set the picker
 * and recount the families, so a category changed elsewhere shows here too. The catalogue is asked
 * for when the section is shown, not when it is built. makeHeader has to run before showStatus,
 * showError and showLook, which write into widgets it creates.
 */
#include "ui/fonts/GoogleFontsSection.h"

#include "core/theme/ControlInk.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "fonts/google/GoogleCatalogFilter.h"
#include "fonts/google/GoogleFonts.h"
#include "platform/text/Localization.h"
#include "ui/fonts/FamilyPainting.h"
#include "ui/fonts/FontManagerState.h"
#include "ui/fonts/GoogleFamilyActions.h"
#include "ui/fonts/GoogleFontsList.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/LineLimit.h"
#include "ui/kit/ThemeText.h"
#include "ui/meetings/PlainTextButton.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// The header bar's raised ground.
class HeaderBar : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // Resolved at each paint, so no colour is stored that a theme change would make stale.
        painter.fillRect(rect(), Theme::elevated().resolve());
    }
};

} // namespace

GoogleFontsSection::GoogleFontsSection(GoogleFamilyActions& actions, QWidget* parent)
    : QWidget(parent), actions_(actions)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(makeHeader());
    list_ = new GoogleFontsList(actions_, this);
    column->addWidget(list_, 1);

    FontManagerState& state = actions_.state();
    GoogleFonts& google = state.google();
    connect(&google, &GoogleFonts::loadingChanged, this, [this] { showStatus(); });
    connect(&google, &GoogleFonts::catalogChanged, this, [this] { showStatus(); });
    connect(&google, &GoogleFonts::errorChanged, this, [this] { showError(); });
    connect(&state, &FontManagerState::queryChanged, this, [this] { showStatus(); });
    connect(&state, &FontManagerState::googleCategoryChanged, this, [this] {
        picker_->setSelection(actions_.state().googleCategory());
        showStatus();
    });
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { showLook(); });
    // The signals report later changes only, so the present values are shown once by hand.
    showStatus();
    showError();
    showLook();
}

// In each option the value comes first, which the picker hands to setGoogleCategory, and then the
// title.
QList<ThemedPicker::Option> GoogleFontsSection::categoryOptions()
{
    return {{QString(), u"All categories"_s}, {u"Sans Serif"_s, u"Sans Serif"_s}, {u"Serif"_s, u"Serif"_s},
            {u"Display"_s, u"Display"_s},     {u"Handwriting"_s, u"Handwriting"_s},
            {u"Monospace"_s, u"Monospace"_s}};
}

// The count is ignored while loading, which lets showStatus pass 0 then.
QString GoogleFontsSection::statusText(bool loading, qsizetype shown)
{
    if (loading)
        return localized(u"loading catalog…"_s);
    // %lld takes a 64-bit number, while the width of qsizetype follows the platform.
    return localizedNumbers(u"%lld families · files download on demand"_s, {qint64(shown)});
}

QWidget* GoogleFontsSection::makeHeader()
{
    header_ = new HeaderBar(this);
    auto* line = new QHBoxLayout(header_);
    line->setContentsMargins(16, 8, 16, 8);
    line->setSpacing(8);
    globe_ = new GlyphImage(u"globe"_s, 13, Theme::accent(), header_);
    line->addWidget(globe_, 0, Qt::AlignVCenter);

    ThemeText::Style titleStyle;
    titleStyle.size = 13;
    titleStyle.weight = QFont::DemiBold;
    titleStyle.tracking = true;
    line->addWidget(new ThemeText(titleStyle, localized(u"Google Fonts"_s), header_), 0, Qt::AlignVCenter);

    // In a narrow middle the status gives way rather than the window's columns.
    ThemeText::Style statusStyle = FamilyPainting::captionStyle([] { return Theme::textDim().resolve(); });
    statusStyle.elide = Qt::ElideRight;
    status_ = new ThemeText(statusStyle, QString(), header_);
    line->addWidget(status_, 0, Qt::AlignVCenter);

    ThemeText::Style errorStyle = FamilyPainting::captionStyle([] { return Theme::dangerText(); });
    errorStyle.wraps = true;
    // showError cuts the text to this same line count and to kErrorWidth; label and cut have to
    // change together.
    errorStyle.lines = kErrorLines;
    error_ = new ThemeText(errorStyle, QString(), header_);
    error_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    error_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    error_->setMaximumWidth(kErrorWidth);
    line->addWidget(error_, 1, Qt::AlignVCenter);
    // While the error is hidden this spacer takes the free width and keeps the picker and the
    // button at the right edge.
    line->addStretch(0);

    picker_ = new ThemedPicker(categoryOptions(), actions_.state().googleCategory(), header_);
    picker_->setFieldWidth(kPickerWidth);
    picker_->setAccessibleName(localized(u"Category"_s));
    connect(picker_, &ThemedPicker::selectionChanged, this,
            [this](const QVariant& value) { actions_.state().setGoogleCategory(value.toString()); });
    line->addWidget(picker_, 0, Qt::AlignVCenter);

    ThemeText::Style refreshStyle = FamilyPainting::captionStyle([] { return Theme::accentText(); });
    refreshStyle.tracking = false;
    refresh_ = new PlainTextButton(refreshStyle, localized(u"Refresh"_s), QMargins(4, 2, 4, 2), header_);
    refresh_->setAccessibleName(localized(u"Refresh"_s));
    // Forced, where showEvent asks unforced.
    connect(refresh_, &QAbstractButton::clicked, this, [this] { actions_.google().loadCatalog(true); });
    line->addWidget(refresh_, 0, Qt::AlignVCenter);
    return header_;
}

// Qt also sends this when a minimised window is restored, so the request can repeat often;
// unforced, it leaves it to the client whether to fetch.
void GoogleFontsSection::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    actions_.google().loadCatalog(false);
}

void GoogleFontsSection::showStatus()
{
    const FontManagerState& state = actions_.state();
    const GoogleFonts& google = state.google();
    // Filters with the same function and inputs as GoogleFamilyModel, so the number matches its
    // family rows. While loading the filter is spared, as the count would not be shown.
    const qsizetype shown =
        google.loading() ? 0 : visibleGoogleFamilies(google.catalog(), state.query(), state.googleCategory()).size();
    status_->setText(statusText(google.loading(), shown));
}

void GoogleFontsSection::showError()
{
    const std::optional<QString>& error = actions_.google().error();
    const QString text = error.value_or(QString());
    error_->setText(limitedToLines(text, error_->styledFont(), kErrorWidth, kErrorLines));
    // The label may hold a shortened text; the tip keeps the whole of it.
    error_->setToolTip(text);
    // A hidden widget takes no room in the layout, so the line closes up when there is no failure.
    error_->setVisible(error.has_value());
}

// The captions get their inks through the functions given to captionStyle; the globe has to be
// handed its ink again after a theme change.
void GoogleFontsSection::showLook() { globe_->setInk(Theme::accent()); }

} // namespace tarnwick
