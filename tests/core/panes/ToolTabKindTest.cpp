/*
 * Checks how tool tabs relate to the older-style tool sheets: which kind belongs to which sheet,
 * what each kind accepts, how its tab is labelled and whether tools open as tabs at all. The sheet
 * mapping is walked in both directions, from each SheetKind to a Kind and back. Labels are checked
 * with a small translator installed in the application, and the setting is read from a Defaults
 * file in a temporary folder.
 */
#include "core/panes/SheetKind.h"
#include "core/panes/ToolTab.h"
#include "platform/store/Defaults.h"
#include "support/TempFolder.h"

#include <QCoreApplication>
#include <QTranslator>

#include <gtest/gtest.h>

using namespace tarnwick;

namespace {

using Kind = ToolTab::Kind;

TEST(ToolTabKindTest, EachToolSheetOpensAsTheOneToolThatNamesItAndFiveSheetsHaveNone)
{
    int tools = 0;
    // Walks the whole table, so a new sheet is covered without being added here; if it has a tool,
    // the count of 24 below has to grow.
    for (const auto& entry : RawValueTable<SheetKind>::entries) {
        const SheetKind sheet = entry.value;
        const std::optional<Kind> tool = Kind::fromSheet(sheet);
        if (!tool)
            continue;
        ++tools;
        // The way back must give the same sheet, so no two sheets can share a tool.
        EXPECT_EQ(tool->sheet(), sheet) << sheet.rawValue().toStdString();
    }
    EXPECT_EQ(tools, 24);
    for (const SheetKind sheet : {SheetKind::preview, SheetKind::newFolder, SheetKind::note,
                                  SheetKind::comment, SheetKind::themes})
        EXPECT_EQ(Kind::fromSheet(sheet), std::nullopt) << sheet.rawValue().toStdString();
    EXPECT_EQ(Kind::fromSheet(SheetKind::imageEditor), Kind::editImage);
    // The other direction has gaps as well: these tools exist only as tabs.
    for (const Kind kind : {Kind::sizeMap, Kind::duplicates, Kind::allTools})
        EXPECT_EQ(kind.sheet(), std::nullopt) << kind.rawValue().toStdString();
    // "Convert" is a title, not a raw value, so it names no kind.
    EXPECT_EQ(Kind::fromRawValue(QStringLiteral("Convert")), std::nullopt);
}

TEST(ToolTabKindTest, TheFlagsOfAKindFollowItsFiles)
{
    // Taking drops implies taking files, but not the reverse: brandGuardian and duplicates take
    // files and refuse drops.
    struct Case {
        Kind kind;
        bool takesFiles, acceptsDrops, isPair, rebuilds;
        const char* symbol;
    } cases[] = {
        {Kind::convert, true, true, false, true, "arrow.triangle.2.circlepath"},
        {Kind::brandGuardian, true, false, false, true, "paintpalette"},
        {Kind::hexViewer, true, true, false, false, "chevron.left.forwardslash.chevron.right"},
        {Kind::visualDiff, true, true, true, false, "square.on.square.intersection.dashed"},
        {Kind::compareFiles, true, true, true, true, "equal.square"},
        {Kind::duplicates, true, false, false, true, "doc.on.doc"},
        {Kind::findFiles, false, false, false, true, "magnifyingglass"},
        {Kind::allTools, false, false, false, true, "square.grid.2x2"},
    };
    for (const Case& step : cases) {
        const std::string name = step.kind.rawValue().toStdString();
        EXPECT_EQ(step.kind.takesFiles(), step.takesFiles) << name;
        EXPECT_EQ(step.kind.acceptsDrops(), step.acceptsDrops) << name;
        EXPECT_EQ(step.kind.isPair(), step.isPair) << name;
        EXPECT_EQ(step.kind.rebuildsOnRevision(), step.rebuilds) << name;
        // Keeping the view and rebuilding it exclude each other, and one of the two must hold.
        EXPECT_NE(step.kind.keepsViewOnRevision(), step.rebuilds) << name;
        EXPECT_EQ(step.kind.symbol(), QString::fromLatin1(step.symbol)) << name;
    }
    // Every kind that takes drops takes files.
    for (const Kind kind : Kind::allCases)
        EXPECT_TRUE(!kind.acceptsDrops() || kind.takesFiles()) << kind.rawValue().toStdString();
    EXPECT_EQ(Kind(Kind::directTransfer).tagline(), QStringLiteral("Computer to computer, no cloud."));
    EXPECT_EQ(Kind(Kind::compress).tagline(), QStringLiteral("Make it lighter."));
}

// A string table with a tab label of its own for one tool only.
class TabLabels : public QTranslator {
public:
    QString translate(const char*, const char* source, const char*, int) const override
    {
        // The title with " (tab)" added is looked up as the label's own text. Convert has only its
        // title translated.
        if (QString::fromUtf8(source) == u"Reduce Size (tab)")
            return QStringLiteral("Shrink");
        if (QString::fromUtf8(source) == u"Convert")
            return QStringLiteral("Umwandeln");
        // A null string tells Qt that there is no translation, so it falls back to the source
        // text.
        return {};
    }
    // A QTranslator that has loaded nothing calls itself empty, and installTranslator returns
    // false for an empty one.
    bool isEmpty() const override { return false; }
};

TEST(ToolTabKindTest, ATabLabelIsItsOwnTranslationElseTheTranslatedTitle)
{
    TabLabels labels;
    QCoreApplication::installTranslator(&labels);
    // The three steps of the fallback: a label of its own, the translated title, the untranslated
    // title.
    EXPECT_EQ(Kind(Kind::compress).tabLabel(), QStringLiteral("Shrink"));
    EXPECT_EQ(Kind(Kind::convert).tabLabel(), QStringLiteral("Umwandeln"));
    EXPECT_EQ(Kind(Kind::upscale).tabLabel(), QStringLiteral("Upscale"));
    // `labels` is a local object, so it is taken out before it goes away and cannot affect later
    // tests.
    QCoreApplication::removeTranslator(&labels);
}

TEST(ToolTabKindTest, ToolsOpenAsTabsUnlessTheSettingIsTheFlagFalse)
{
    test::TempFolder temp;
    Defaults defaults(temp / "defaults.json");
    const QString key = QStringLiteral("toolsAsTabs");
    // With nothing stored, tools open as tabs.
    EXPECT_TRUE(ToolTab::toolsAsTabs(defaults));
    const struct {
        QVariant stored;
        // QVariant::toBool() would turn both the text "false" and the number 0 into false, so the
        // stored type matters, not just the converted value.
        bool asTabs;
    } cases[] = {{false, false}, {true, true}, {QStringLiteral("false"), true}, {0, true}};
    for (const auto& step : cases) {
        defaults.set(key, step.stored);
        EXPECT_EQ(ToolTab::toolsAsTabs(defaults), step.asTabs) << step.stored.toString().toStdString();
    }
}

} // namespace
