/*
 * Checks the toolbar in both directions: what is clicked, typed or slid must reach the view state,
 * the library or the window bars, and changes made there must show in the controls. The list's
 * preview size and the sample text belong to the library and are written to its state file, while
 * mode, search, toggles and the compare size are read from the view. One slider serves both sizes,
 * so the mode has to be set before a size is committed. The last tests measure the layout, which
 * depends on the width and on whether an error is shown.
 */
#include "ui/fonts/FontViewFixture.h"

#include "core/theme/ControlInk.h"
#include "platform/text/KeyHints.h"
#include "ui/chrome/ToolbarIconButton.h"
#include "ui/fonts/FontToolbar.h"
#include "ui/kit/SymbolButton.h"
#include "ui/kit/ThemeSlider.h"
#include "ui/kit/ThemeText.h"
#include "ui/menus/MenuModel.h"
#include "ui/strips/StripText.h"
#include "ui/theme/SegmentedChoice.h"

#include <QDir>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <limits>

namespace tarnwick::test {
namespace {

using Mode = FontManagerState::Mode;
using Bar = ::tarnwick::FontToolbar;

// Named like the widget it tests, which it hides in this namespace; Bar stands for the widget.
class FontToolbar : public FontViewTest {
protected:
    // The toolbar is created before the window is shown, so it appears together with it. It keeps
    // the height it asks for now; a test that makes it need more has to resize it.
    Bar& toolbar()
    {
        auto* made = new Bar(view(), bars(), &window);
        made->resize(1100, made->sizeHint().height());
        showWindow(1100, 200);
        return *made;
    }
    // Reads the file and not the library, so a size that was changed only in memory is noticed.
    double savedSize() const { return FontLibraryState::read(stateFile()).state.previewSize; }
    // Fails an activation with a long message: a name of 255 bytes, taken
    // in the link folder by another's file, leaves no free link name short
    // enough to be made. Gives the name.
    QString failActivation()
    {
        // 251 letters plus ".ttf" are 255 bytes, which leaves no room for even one more character
        // in a file name.
        const QString longName = QString(251, u'b') + QStringLiteral(".ttf");
        const QString font = temp.file(longName, dejavu("DejaVuSans.ttf"));
        const QString links = XdgFolders::dataHome() + QStringLiteral("/fonts/Tarnwick");
        QDir().mkpath(links);
        QFile taken(links + u'/' + longName);
        EXPECT_TRUE(taken.open(QIODevice::WriteOnly));
        taken.close();
        // The families returned are of no interest; the failure leaves its message in lastError(),
        // which the toolbar shows.
        library().setActive(true, QList<QUrl>{fileURL(font)});
        return longName;
    }
    // The toolbar at `width`, as high as it then asks, laid out.
    static void fit(Bar& bar, int width)
    {
        // The height asked for depends on the width, because rows and error text are arranged anew
        // when it changes. The first pass applies the width with a height that may be out of date,
        // and the second takes the height that fits the new arrangement.
        bar.resize(width, bar.sizeHint().height());
        settle();
        bar.resize(width, bar.sizeHint().height());
        settle();
    }
    void setListSize(double size)
    {
        // Writes the state directly, past the slider with its rounding and limits, so values such
        // as 42.9 or NaN can be stored.
        FontLibraryState next = library().state();
        next.previewSize = size;
        library().setState(next);
    }
};

TEST_F(FontToolbar, TheCompareSegmentCountsTheStarredStyles)
{
    // The faces starred below are looked up in the library, so they have to be scanned first.
    scanned();
    Bar& bar = toolbar();
    EXPECT_EQ(bar.modePicker().labels().value(2), QStringLiteral("Compare"));
    for (const char* name : {"DejaVuSans", "DejaVuSerif", "DejaVuSansMono"})
        library().toggleFavoriteFace(face(QString::fromUtf8(name)));
    EXPECT_EQ(bar.modePicker().labels().value(2), QStringLiteral("Compare 3"));
    // Clicking a segment only sets the mode.
    QTest::mouseClick(&bar.modePicker(), Qt::LeftButton, {}, bar.modePicker().segment(2).center().toPoint());
    EXPECT_EQ(view().mode(), Mode::compare);
    QTest::mouseClick(&bar.modePicker(), Qt::LeftButton, {}, bar.modePicker().segment(1).center().toPoint());
    EXPECT_EQ(view().mode(), Mode::grid);
}

TEST_F(FontToolbar, CompareModeDisablesAlignmentAndGlyphsKeepingTheirValuesButNotTheLightToggle)
{
    Bar& bar = toolbar();
    // Both toggles start off, so one click each turns them on; the asserts make sure there are
    // values that compare mode could lose.
    QTest::mouseClick(&bar.alignToggle(), Qt::LeftButton);
    QTest::mouseClick(&bar.glyphsToggle(), Qt::LeftButton);
    ASSERT_TRUE(view().centered());
    ASSERT_TRUE(view().showGlyphs());
    EXPECT_EQ(bar.alignToggle().isOn(), true);
    view().setMode(Mode::compare);
    EXPECT_FALSE(bar.alignToggle().isEnabled());
    EXPECT_FALSE(bar.glyphsToggle().isEnabled());
    EXPECT_TRUE(bar.lightToggle().isEnabled());
    QTest::mouseClick(&bar.lightToggle(), Qt::LeftButton);
    EXPECT_TRUE(view().lightPreview());
    // Leaving compare mode must bring the toggles back both enabled and still on.
    view().setMode(Mode::list);
    EXPECT_TRUE(bar.alignToggle().isEnabled());
    EXPECT_TRUE(bar.alignToggle().isOn());
    EXPECT_TRUE(bar.glyphsToggle().isOn());
    EXPECT_TRUE(view().centered());
    EXPECT_TRUE(view().showGlyphs());
}

TEST_F(FontToolbar, TheListSliderStoresWholeSizesAndSavesThem)
{
    Bar& bar = toolbar();
    EXPECT_EQ(bar.slider().upper(), 160);
    // Halves are rounded up, 41.5 to 42, while 12.49 further down becomes 12.
    bar.slider().commit(41.5);
    EXPECT_EQ(library().state().previewSize, 42);
    EXPECT_EQ(savedSize(), 42) << "written to the state file";
    EXPECT_EQ(bar.sizeLabel().text(), QStringLiteral("42 px"));
    bar.slider().commit(12.49);
    EXPECT_EQ(library().state().previewSize, 12);
    bar.slider().commit(500);
    EXPECT_EQ(library().state().previewSize, 160) << "the list's range ends at 160";
}

TEST_F(FontToolbar, CompareModeHasItsOwnRangeAndSizeAndTheListKeepsItsOwn)
{
    Bar& bar = toolbar();
    bar.slider().commit(30);
    view().setMode(Mode::compare);
    EXPECT_EQ(bar.slider().upper(), 600);
    // The compare size starts at its own 160, untouched by the 30 just set for the list.
    EXPECT_EQ(bar.slider().value(), 160);
    EXPECT_EQ(bar.sizeLabel().text(), QStringLiteral("160 px"));
    bar.slider().commit(420.4);
    EXPECT_EQ(view().compareSize(), 420);
    EXPECT_EQ(library().state().previewSize, 30);
    view().setMode(Mode::grid);
    // The upper limit has to follow the mode along with the value: 420 would not fit the list's
    // range, and the list still has its 30.
    EXPECT_EQ(bar.slider().upper(), 160);
    EXPECT_EQ(bar.slider().value(), 30);
    EXPECT_EQ(bar.sizeLabel().text(), QStringLiteral("30 px"));
    view().setMode(Mode::compare);
    EXPECT_EQ(bar.sizeLabel().text(), QStringLiteral("420 px")) << "kept while the view lives";
}

TEST_F(FontToolbar, ResetSetsTheSizeOfTheCurrentModeAndThePangram)
{
    // The sizes expected after a reset. Before it the list has 90 and compare 300, so list and
    // grid give 42 and 300, as they share one size, and compare gives 90 and 160.
    const struct {
        Mode mode;
        double listSize;
        double compareSize;
    } cases[] = {
        {Mode::list, 42, 300},
        {Mode::grid, 42, 300},
        {Mode::compare, 90, 160},
    };
    Bar& bar = toolbar();
    for (const auto& c : cases) {
        // The slider writes the size of the current mode, so the mode is switched before each
        // commit. Every case sets both sizes again, since the one before has reset one of them.
        view().setMode(Mode::compare);
        bar.slider().commit(300);
        view().setMode(Mode::list);
        bar.slider().commit(90);
        library().setPreviewText(QStringLiteral("Sample"));
        view().setMode(c.mode);
        QTest::mouseClick(&bar.resetButton(), Qt::LeftButton);
        EXPECT_EQ(library().state().previewSize, c.listSize);
        EXPECT_EQ(savedSize(), c.listSize);
        EXPECT_EQ(view().compareSize(), c.compareSize);
        EXPECT_EQ(library().state().previewText, FontManagerState::kPangram);
        EXPECT_EQ(FontLibraryState::read(stateFile()).state.previewText, FontManagerState::kPangram);
    }
}

TEST_F(FontToolbar, TheSizeLabelDropsTheFractionAndReadsFortyTwoForSizesWithoutAWholeNumber)
{
    // The fraction is cut towards zero, so 42.9 reads 42 and -3.7 reads -3. The last two rows sit
    // at the edge of a signed 64-bit integer: 2^63 no longer fits and falls back to 42, while the
    // next smaller double, 2^63 - 1024, fits and is printed in full.
    const struct {
        double size;
        const char* label;
    } cases[] = {
        {42.9, "42 px"},
        {12, "12 px"},
        {-3.7, "-3 px"},
        {std::numeric_limits<double>::quiet_NaN(), "42 px"},
        {std::numeric_limits<double>::infinity(), "42 px"},
        {-std::numeric_limits<double>::infinity(), "42 px"},
        {1e300, "42 px"},
        {9223372036854775808.0, "42 px"},
        {9223372036854774784.0, "9223372036854774784 px"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FontManagerState::sizeLabel(c.size), QString::fromUtf8(c.label)) << c.size;

    Bar& bar = toolbar();
    setListSize(42.9);
    EXPECT_EQ(bar.sizeLabel().text(), QStringLiteral("42 px"));
    setListSize(std::numeric_limits<double>::quiet_NaN());
    settle();
    EXPECT_EQ(bar.sizeLabel().text(), QStringLiteral("42 px"));
    // NaN is not equal even to itself, so the stored value is tested with isnan and not by
    // comparison.
    EXPECT_TRUE(std::isnan(library().state().previewSize)) << "showing it never writes it back";
}

TEST_F(FontToolbar, TheClearButtonShowsOnlyWithASearchTextAndEmptiesIt)
{
    Bar& bar = toolbar();
    EXPECT_FALSE(bar.clearButton().isVisible());
    // Typing goes through the real field, so this covers the way from a keystroke to the query,
    // and the button's click covers the way back to an empty field.
    bar.searchField().setFocus();
    QTest::keyClicks(&bar.searchField(), QStringLiteral("Se"));
    EXPECT_EQ(view().query(), QStringLiteral("Se"));
    EXPECT_TRUE(bar.clearButton().isVisible());
    QTest::mouseClick(&bar.clearButton(), Qt::LeftButton);
    EXPECT_EQ(view().query(), QString());
    EXPECT_EQ(bar.searchField().text(), QString());
    EXPECT_FALSE(bar.clearButton().isVisible());
}

TEST_F(FontToolbar, TheSearchKeepsTheFamiliesWhoseNameOrAStyleHoldsTheTrimmedText)
{
    scanned();
    const QStringList all{QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Sans Mono"),
                          QStringLiteral("DejaVu Serif")};
    // Blank text filters nothing, and case and surrounding blanks do not matter, as " MONO "
    // shows. "bold" is in no family name; it finds DejaVu Sans through its Bold style. The names
    // are compared as lists, so their order counts too.
    const struct {
        const char* query;
        QStringList names;
    } cases[] = {
        {"", all},
        {"  \t ", all},
        {" MONO ", {QStringLiteral("DejaVu Sans Mono")}},
        {"bold", {QStringLiteral("DejaVu Sans")}},
        {"garamond", {}},
    };
    for (const auto& c : cases) {
        view().setQuery(QString::fromUtf8(c.query));
        QStringList names;
        for (const FontFamily& family : view().visibleFamilies())
            names.append(family.name);
        EXPECT_EQ(names, c.names) << c.query;
    }
}

TEST_F(FontToolbar, TheSampleMenuSetsItsTextsAndFamilyNameEmptiesTheField)
{
    Bar& bar = toolbar();
    MenuModel menu;
    // The menu is filled without the toolbar and its actions write to the library; the toolbar's
    // field must then follow the library.
    Bar::sampleTextMenu(menu, library());
    const struct {
        const char* title;
        QString text;
    } cases[] = {
        {"Pangram", FontManagerState::kPangram},
        {"Alphabet", QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz")},
        {"Numbers & symbols", QStringLiteral("0123456789 !@#$%&*()[]{}?")},
        {"Cyrillic", QStringLiteral("Съешь же ещё этих мягких французских булок")},
        {"Family name", QString()},
    };
    // An assert, because the loop uses the menu's index for the table as well and would read past
    // its end if the menu were longer.
    ASSERT_EQ(menu.entries().size(), std::size(cases));
    for (qsizetype i = 0; i < menu.entries().size(); ++i) {
        const MenuEntry& entry = *menu.entries()[i];
        EXPECT_EQ(entry.title, QString::fromUtf8(cases[i].title));
        EXPECT_TRUE(entry.isEnabled);
        entry.action()();
        EXPECT_EQ(library().state().previewText, cases[i].text);
        EXPECT_EQ(bar.sampleField().text(), cases[i].text);
    }
    // The last entry, "Family name", left the text empty, so the placeholder is in view and the
    // typing below starts from nothing.
    EXPECT_EQ(bar.sampleField().placeholderText(), QStringLiteral("Sample text — any word or line"));
    // Each keystroke stores and saves the whole text.
    bar.sampleField().setFocus();
    QTest::keyClicks(&bar.sampleField(), QStringLiteral("Ab"));
    EXPECT_EQ(library().state().previewText, QStringLiteral("Ab"));
    EXPECT_EQ(FontLibraryState::read(stateFile()).state.previewText, QStringLiteral("Ab"));
}

TEST_F(FontToolbar, CloseHidesTheFontManagerAndWhenHiddenAlreadyNotifiesNobody)
{
    Bar& bar = toolbar();
    EXPECT_EQ(bar.closeButton().toolTip(), QStringLiteral("Close Font Manager (") + keyHint(Shortcut::fontManager) + u')');
    // Reading the hint back as native text shows that the words in the tooltip stand for the
    // actual key combination.
    EXPECT_EQ(QKeySequence::fromString(keyHint(Shortcut::fontManager), QKeySequence::NativeText),
              QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_O));
    EXPECT_EQ(bar.closeButton().accessibleName(), QStringLiteral("Close Font Manager"));
    // Opened before the spy is attached, so the spy counts only what the close button causes.
    bars().setShowFontManager(true);
    QSignalSpy shown(&bars(), &WindowBars::showFontManagerChanged);
    QTest::mouseClick(&bar.closeButton(), Qt::LeftButton);
    EXPECT_FALSE(bars().showFontManager());
    EXPECT_EQ(shown.count(), 1);
    // The font manager is hidden by now, so setting the same value again must not emit the signal
    // a second time.
    QTest::mouseClick(&bar.closeButton(), Qt::LeftButton);
    EXPECT_EQ(shown.count(), 1);
}

TEST_F(FontToolbar, ASearchFocusRequestFocusesTheSearchField)
{
    Bar& bar = toolbar();
    window.activateWindow();
    // Focus is put on the other field first, otherwise the search field might have it already and
    // the test would prove nothing.
    bar.sampleField().setFocus();
    // The request is a counter, so raising it by one counts as a new request even if the last one
    // was the same.
    bars().setSearchFocusRequest(bars().searchFocusRequest() + 1);
    EXPECT_TRUE(spinUntil([&] { return bar.searchField().hasFocus(); }));
}

TEST_F(FontToolbar, ALongActivationFailureWrapsToThreeLinesWithin420PointsAndCanBeSelected)
{
    Bar& bar = toolbar();
    EXPECT_FALSE(bar.errorText().isVisible());
    const QString longName = failActivation();
    const QString error = library().lastError();
    ASSERT_TRUE(error.startsWith(longName)) << error.toStdString();
    // The window's layout gives the toolbar the height it now asks for.
    bar.resize(bar.width(), bar.sizeHint().height());
    settle();
    ThemeText& text = bar.errorText();
    EXPECT_TRUE(text.isVisible());
    EXPECT_EQ(text.toolTip(), error) << "the tip holds it whole";
    // The label shows a shortened, wrapped form of the message, so only its beginning is compared
    // with the name.
    EXPECT_TRUE(text.text().startsWith(longName.left(40))) << text.text().toStdString();
    // Two line breaks make three lines.
    EXPECT_EQ(text.text().count(u'\n'), 2) << "the name alone takes more than three lines";
    EXPECT_LE(text.width(), Bar::kErrorWidth);
    // The limits come from the label's own font. With a line spacing of 14.5, for example, the
    // height may be at most ceil(43.5) + 2 = 46 and must be more than 29, which only a third line
    // can reach.
    const double line = QFontMetricsF(text.styledFont()).lineSpacing();
    EXPECT_LE(text.height(), std::ceil(3 * line) + 2) << "at most three lines";
    EXPECT_GT(text.height(), std::ceil(2 * line)) << "it wraps";
    EXPECT_TRUE(text.textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_EQ(text.ink(), Theme::dangerText());
}

TEST_F(FontToolbar, FromItsLeastWidthUpNoControlIsSqueezedOrCutAndTheSizeRowJoinsTheFirstWhenThereIsRoom)
{
    // The three starred faces give the mode picker its longer label "Compare 3", so the least
    // width is measured with it.
    scanned();
    for (const char* name : {"DejaVuSans", "DejaVuSerif", "DejaVuSansMono"})
        library().toggleFavoriteFace(face(QString::fromUtf8(name)));
    Bar& bar = toolbar();
    const int least = bar.minimumSizeHint().width();
    // compareAtMost switches to compare mode at 600, so that the size label reads "600 px", with
    // three digits in place of two.
    struct Case {
        int width;
        bool failing;
        bool sizeOnFirstRow;
        bool compareAtMost = false;
    };
    // 430 is what the middle has beside the two columns in a default window.
    const Case cases[] = {
        {least, false, false},      {430, false, false}, {1100, false, true},
        {least, false, false, true}, {least, true, false}, {1100, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        view().setMode(c.compareAtMost ? Mode::compare : Mode::list);
        if (c.compareAtMost)
            view().setCompareSize(600);
        // One failure serves both failing cases, as the message stays in the library.
        if (c.failing && library().lastError().isEmpty())
            failActivation();
        // If an error raised the least width, the cases built from the value measured earlier
        // would squeeze the controls.
        ASSERT_EQ(bar.minimumSizeHint().width(), least) << "a failure shown keeps the least width";
        fit(bar, c.width);
        EXPECT_EQ(bar.sizeOnFirstRow(), c.sizeOnFirstRow);
        // Gives a control's rectangle in the toolbar's coordinates, so that controls with
        // different parents can be compared.
        const auto place = [&bar](const QWidget& widget) { return QRect(widget.mapTo(&bar, QPoint()), widget.size()); };
        EXPECT_GE(bar.modePicker().width(), bar.modePicker().sizeHint().width()) << "\"Compare 3\" whole";
        EXPECT_GE(bar.slider().width(), Bar::kSliderLeast);
        EXPECT_FALSE(place(bar.sizeLabel()).intersects(place(bar.resetButton()))) << "\"42 px\" clear of the reset";
        EXPECT_GE(bar.sizeLabel().width(), bar.sizeLabel().sizeHint().width()) << bar.sizeLabel().text().toStdString();
        EXPECT_GE(bar.searchField().width(),
                  QFontMetrics(bar.searchField().font()).horizontalAdvance(bar.searchField().placeholderText()))
            << "\"Search fonts\" whole";
        const QWidget* controls[] = {&bar.modePicker(), &bar.lightToggle(),  &bar.alignToggle(), &bar.glyphsToggle(),
                                     &bar.slider(),     &bar.sizeLabel(),    &bar.resetButton(), &bar.closeButton(),
                                     &bar.searchField(), &bar.sampleField(), &bar.errorText()};
        for (const QWidget* control : controls) {
            // The error text is hidden until an activation fails, and a hidden control's position
            // says nothing about the layout.
            if (control->isVisible()) {
                EXPECT_TRUE(bar.rect().contains(place(*control)))
                    << control->metaObject()->className() << " at " << place(*control).x() << "+"
                    << place(*control).width() << " in " << bar.width();
            }
        }
        // The mode picker must end above the fields at every width, whether or not the size
        // controls share its row.
        EXPECT_LT(place(bar.modePicker()).bottom(), place(bar.searchField()).top());
        EXPECT_LT(place(bar.slider()).bottom(), place(bar.searchField()).top()) << "the size row above the fields";
        if (c.failing) {
            EXPECT_LE(bar.errorText().width(), Bar::kErrorWidth);
            EXPECT_EQ(bar.errorText().text().count(u'\n'), 2) << "three lines still";
            EXPECT_LT(place(bar.errorText()).bottom(), place(bar.searchField()).top());
        }
    }
    // Checks that the 430 used above is a width the toolbar can really be given, and not one below
    // its least.
    EXPECT_LE(least, 430) << "the first row without the size controls fits the narrowest middle";
}

} // namespace
} // namespace tarnwick::test
