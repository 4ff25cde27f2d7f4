/*
 * Pins down the words, labels, colours and paths behind the small value types of the window
 * layout. Each type wraps a plain value and turns it into a raw text and back, which one template
 * checks alike for seven of them. The remaining tests compare chosen cases with fixed tables, so a
 * changed label, key binding or default shows up here.
 */
#include "core/layout/HeaderElement.h"
#include "core/layout/HeaderFieldMode.h"
#include "core/layout/SidebarPin.h"
#include "core/layout/SystemPlace.h"
#include "core/listing/MediaFilter.h"
#include "core/panes/TabColor.h"
#include "core/panes/ViewMode.h"
#include "platform/files/NativePath.h"
#include "platform/text/KeyHints.h"
#include "support/TempHome.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

// Every case reads back from its raw value, labels are distinct and none
// is empty, and words that name no case give none.
template <typename Enum>
void expectRoundTrips(const char* name)
{
    SCOPED_TRACE(name);
    QSet<QString> labels;
    // allCases holds plain values, so each is wrapped before its methods can be called.
    for (const auto value : Enum::allCases) {
        const Enum item(value);
        EXPECT_EQ(Enum::fromRawValue(item.rawValue()), value) << item.rawValue().toStdString();
        // A type need not have a label; where there is none the compiler drops this branch, and
        // the same template still fits.
        if constexpr (requires { item.label(); }) {
            EXPECT_FALSE(item.label().isEmpty());
            labels.insert(item.label());
        }
    }
    // A set keeps equal labels once, so two cases sharing a label would leave it smaller than the
    // number of cases.
    if constexpr (requires { Enum(Enum::allCases[0]).label(); }) {
        EXPECT_EQ(labels.size(), qsizetype(Enum::allCases.size()));
    }
    // The lookup is exact: a capital letter, a trailing space or an empty text already makes a
    // word unknown.
    for (const char* stranger : {"", "Red", "LIST", "none ", "purple"})
        EXPECT_FALSE(Enum::fromRawValue(QString::fromLatin1(stranger))) << stranger;
}

} // namespace

TEST(LayoutEnumerationsTest, EveryCaseRoundTripsItsRawValue)
{
    expectRoundTrips<TabColor>("TabColor");
    expectRoundTrips<ViewMode>("ViewMode");
    expectRoundTrips<MediaFilter>("MediaFilter");
    expectRoundTrips<HeaderFieldMode>("HeaderFieldMode");
    expectRoundTrips<HeaderElement>("HeaderElement");
    expectRoundTrips<SystemPlace>("SystemPlace");
    expectRoundTrips<SidebarPin>("SidebarPin");

    // Only gray in lower case is accepted; the other spelling and the capital give nothing.
    EXPECT_FALSE(TabColor::fromRawValue(u"grey"));
    EXPECT_FALSE(TabColor::fromRawValue(u"Gray"));
    EXPECT_EQ(TabColor::fromRawValue(u"gray"), TabColor::gray);
    // The raw value and the label are separate texts and need not resemble each other, as record
    // and Quick buttons show.
    EXPECT_EQ(HeaderElement(HeaderElement::record).rawValue(), "record");
    EXPECT_EQ(HeaderElement(HeaderElement::record).label(), "Quick buttons");
    EXPECT_EQ(HeaderFieldMode(HeaderFieldMode::assistant).label(), "AI agent");
    EXPECT_EQ(ViewMode(ViewMode::slides).label(), "Slides & PDF");
    EXPECT_EQ(TabColor(TabColor::none).label(), "No Color");
}

TEST(LayoutEnumerationsTest, TabColoursAreOpaqueExceptNone)
{
    const struct {
        TabColor::Value tab;
        double red, green, blue;
    } cases[] = {
        {TabColor::red, 0.871, 0.29, 0.216}, {TabColor::blue, 0.227, 0.412, 0.541},
        {TabColor::orange, 0.941, 0.569, 0.173}, {TabColor::gray, 0.725, 0.725, 0.745},
    };
    for (const auto& test : cases) {
        const QColor colour = TabColor(test.tab).color();
        // The tolerance is finer than 8-bit channels: 0.871 rounded to 222 of 255 would be off by
        // about 0.0004 and fail.
        EXPECT_NEAR(colour.redF(), test.red, 0.0001);
        EXPECT_NEAR(colour.greenF(), test.green, 0.0001);
        EXPECT_NEAR(colour.blueF(), test.blue, 0.0001);
        EXPECT_EQ(colour.alphaF(), 1.0);
    }
    EXPECT_EQ(TabColor(TabColor::none).color().alpha(), 0);
}

TEST(LayoutEnumerationsTest, HelpTextsQuoteTheKeysTheTableBinds)
{
    EXPECT_EQ(keyHint(Shortcut::viewList), "Ctrl+1");
    // The key in brackets comes from the same table as keyHint(), so a new binding changes these
    // texts too.
    EXPECT_EQ(ViewMode(ViewMode::list).help(), "List — all files with name, size and date (Ctrl+1)");
    EXPECT_EQ(ViewMode(ViewMode::slides).help(),
              "Slides & PDF — only presentations, PDFs and folders; other files are hidden (Ctrl+5)");
    EXPECT_EQ(ViewMode(ViewMode::preview).help(),
              "Preview Pane — list with a large preview of the selected file; takes the whole window");
    EXPECT_EQ(HeaderElement(HeaderElement::navigation).help(), "Alt+Left Alt+Right Alt+Up work without the buttons");
    EXPECT_EQ(HeaderElement(HeaderElement::newFolderTrash).help(),
              "Ctrl+Shift+N and Del work without the buttons");
    EXPECT_EQ(HeaderElement(HeaderElement::sidebarButton).help(), "Shows and hides the sidebar; F9 works without it");
    EXPECT_EQ(keyHint(Shortcut::editFile), "F4");
    EXPECT_EQ(keyHint(Shortcut::copyToOtherPane), "F5");
    EXPECT_EQ(keyHint(Shortcut::moveToOtherPane), "F6");
    // Reads the hints back in the native format, to show that each names the very key sequence
    // that is bound and is not just a similar text.
    for (const Shortcut shortcut : {Shortcut::viewImages, Shortcut::filterFolder, Shortcut::moveToTrash,
                                    Shortcut::copyToOtherPane})
        EXPECT_TRUE(QKeySequence::fromString(keyHint(shortcut), QKeySequence::NativeText) == keySequence(shortcut));
}

TEST(LayoutEnumerationsTest, ViewModesSetTheirTabsMediaFilter)
{
    // slides goes with documents although the names differ; list, icons and preview give none.
    const struct {
        ViewMode::Value mode;
        MediaFilter::Value filter;
    } cases[] = {
        {ViewMode::list, MediaFilter::none}, {ViewMode::icons, MediaFilter::none},
        {ViewMode::images, MediaFilter::images}, {ViewMode::video, MediaFilter::video},
        {ViewMode::slides, MediaFilter::documents}, {ViewMode::preview, MediaFilter::none},
    };
    for (const auto& test : cases)
        EXPECT_EQ(ViewMode(test.mode).mediaFilter(), test.filter) << ViewMode(test.mode).rawValue().toStdString();
}

TEST(LayoutEnumerationsTest, SidebarPinsKeepOnlyUsablePinsThatDifferFromTheDefault)
{
    EXPECT_EQ(SidebarPin::defaultPin("pockets"), SidebarPin::top);
    EXPECT_EQ(SidebarPin::defaultPin("share"), SidebarPin::bottom);
    EXPECT_EQ(SidebarPin::defaultPin("weather"), SidebarPin::bottom);
    EXPECT_EQ(SidebarPin::defaultPin("volumes"), SidebarPin::scrolls);
    EXPECT_EQ(SidebarPin::defaultPin("no such section"), SidebarPin::scrolls);

    // Only volumes survives: bottom is already the default of share, 2 is no pin name, and neither
    // is middle.
    const QVariantMap stored{{"share", "bottom"}, {"volumes", "top"}, {"clocks", 2}, {"tasks", "middle"}};
    const QHash<QString, SidebarPin> pins = SidebarPin::storedPins(stored);
    EXPECT_EQ(pins.size(), 1);
    // The fallback given to value() differs from the pin expected, so a missing entry fails the
    // check instead of passing by chance.
    EXPECT_EQ(pins.value("volumes", SidebarPin::scrolls), SidebarPin::top);
    EXPECT_TRUE(SidebarPin::storedPins(std::nullopt).isEmpty());
    EXPECT_EQ(SidebarPin::storedPins(QVariantMap{{"pockets", "scrolls"}}).value("pockets", SidebarPin::top),
              SidebarPin::scrolls);
}

TEST(LayoutEnumerationsTest, SystemPlacesNameTheLinuxFolders)
{
    // The home comes first, because the expected paths are built from the data folder set for it.
    // An empty variable would turn them into an empty path and /Trash/files, so the test stops
    // there.
    TempHome home;
    const QString data = qEnvironmentVariable("XDG_DATA_HOME");
    ASSERT_FALSE(data.isEmpty());
    const struct {
        SystemPlace::Value place;
        QString path;
        const char* label;
    } cases[] = {
        {SystemPlace::applications, "/usr/share/applications", "Applications"},
        {SystemPlace::library, "/usr/share", "Shared Data"},
        {SystemPlace::userLibrary, data, "Your Data"},
        {SystemPlace::tmp, "/tmp", "tmp"},
        {SystemPlace::trash, data + "/Trash/files", "Trash"},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(localPath(SystemPlace(test.place).url()), test.path);
        EXPECT_EQ(SystemPlace(test.place).label(), test.label);
    }
}
