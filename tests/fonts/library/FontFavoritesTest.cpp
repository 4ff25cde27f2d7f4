/*
 * Checks stars, preview text, collections and the recent list through the file they are saved in.
 * A test changes a library and then parses the state file afresh, so it passes only if the
 * operation saved by itself. Where a list holds repeats, the tests write the JSON by hand first,
 * since the operations would not produce it.
 */
#include "fonts/library/FontLibrary.h"
#include "platform/files/NativePath.h"

#include "LibraryFixture.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// The state as saved: each test looks at the file after every operation.
class SavedState : public test::LibraryFixture {
protected:
    // Parsed again at each call. A missing or unreadable file gives an empty object, in which
    // lookups find nothing.
    QJsonObject saved() const
    {
        QFile file(stateFile());
        return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
    }
    // A missing key and an empty array both give an empty list here, so tests that care about the
    // difference also check isArray() or contains().
    static QStringList texts(const QJsonValue& value)
    {
        QStringList found;
        for (const QJsonValue& text : value.toArray())
            found.append(text.toString());
        return found;
    }
    // Replaces the folders but keeps the rest of the state. The scan runs in the background, so
    // the faces are read only after finishScan().
    QList<FontFace> scanned(FontLibrary& fonts, const QString& folder)
    {
        FontLibraryState state = fonts.state();
        state.folders = {folder};
        fonts.setState(state);
        fonts.rescan();
        finishScan(fonts);
        return fonts.faces();
    }
};

using FontFavorites = SavedState;
using FontCollections = SavedState;

TEST_F(FontFavorites, TheFirstStarMakesTheListAndTheLastUnstarLeavesItEmptyButSaved)
{
    auto fonts = library();
    // Forces a file to exist before the first star; without it the missing key would prove
    // nothing.
    fonts->save();
    EXPECT_FALSE(saved().contains(u"favoriteFaces"_s));
    FontFace face;
    face.postScript = u"Inter-Bold"_s;
    fonts->toggleFavoriteFace(face);
    EXPECT_EQ(texts(saved().value(u"favoriteFaces"_s)), QStringList{u"Inter-Bold"_s});
    fonts->toggleFavoriteFace(face);
    ASSERT_TRUE(saved().value(u"favoriteFaces"_s).isArray()) << "saved as an empty array";
    EXPECT_TRUE(texts(saved().value(u"favoriteFaces"_s)).isEmpty());
    // The list now has a value that is empty, which is not the same as the missing value it began
    // with.
    EXPECT_EQ(fonts->state().favoriteFaces, QStringList());
}

TEST_F(FontFavorites, ANameStarredTwiceLosesOneCopyAndFamiliesLoseEveryCopy)
{
    // Both lists hold a name twice, and they are treated differently below: a face loses one entry
    // for each toggle, a family loses all of them at once.
    writeState(R"({"folders":[],"files":[],"activated":[],"favorites":["A","B","A"],"collections":{},
"collectionOrder":[],"recent":[],"previewText":"x","previewSize":42,"favoriteFaces":["A-Bold","A-Bold"]})");
    auto fonts = library();
    FontFace face;
    face.postScript = u"A-Bold"_s;
    fonts->toggleFavoriteFace(face);
    EXPECT_EQ(texts(saved().value(u"favoriteFaces"_s)), QStringList{u"A-Bold"_s}) << "still starred";
    // From A, B, A both copies of A go, which leaves B.
    fonts->toggleFavorite(u"A"_s);
    EXPECT_EQ(texts(saved().value(u"favorites"_s)), QStringList{u"B"_s});
    fonts->toggleFavorite(u"C"_s);
    EXPECT_EQ(texts(saved().value(u"favorites"_s)), (QStringList{u"B"_s, u"C"_s}));
    fonts->clearFavorites();
    EXPECT_TRUE(texts(saved().value(u"favorites"_s)).isEmpty());
    // Clearing leaves an empty array in place; the key does not go back to being absent.
    EXPECT_TRUE(saved().value(u"favoriteFaces"_s).isArray());
    EXPECT_TRUE(texts(saved().value(u"favoriteFaces"_s)).isEmpty());
}

TEST_F(FontFavorites, UnstarringAFaceComparedThroughItsFamilyTakesTheFamilysStar)
{
    temp.file(u"Fonts/Sans.ttf"_s, sans);
    temp.file(u"Fonts/Serif.ttf"_s, serif);
    auto fonts = library();
    const QList<FontFace> faces = scanned(*fonts, temp / u"Fonts"_s);
    ASSERT_EQ(faces.size(), 2);
    // The order of the two faces comes from the scan, so the serif is picked by its family name.
    const FontFace& serifFace = faces[0].family == u"DejaVu Serif"_s ? faces[0] : faces[1];
    // Sans is starred as a family and Serif as a face. The starred faces list Serif first although
    // its star came second: faces with a star of their own come before those that are there
    // through their family.
    fonts->toggleFavorite(u"DejaVu Sans"_s);
    fonts->toggleFavoriteFace(serifFace);
    const QList<FontFace> compared = fonts->starredFaces();
    ASSERT_EQ(compared.size(), 2);
    EXPECT_EQ(compared[0].postScript, u"DejaVuSerif"_s);
    EXPECT_EQ(compared[1].postScript, u"DejaVuSans"_s);
    // This face has no star of its own, so the star of its family is the one to take away.
    fonts->unstar(compared[1]);
    EXPECT_TRUE(texts(saved().value(u"favorites"_s)).isEmpty());
    fonts->unstar(compared[0]);
    EXPECT_TRUE(fonts->starredFaces().isEmpty());
    EXPECT_TRUE(texts(saved().value(u"favoriteFaces"_s)).isEmpty());
}

TEST_F(FontFavorites, AnEmptyPreviewTextIsStoredAndSaved)
{
    auto fonts = library();
    fonts->setPreviewText(u"  Hamburgefonstiv  "_s);
    EXPECT_EQ(saved().value(u"previewText"_s).toString(), u"  Hamburgefonstiv  "_s);
    fonts->setPreviewText(QString());
    // A missing value also reads as an empty string, so the key itself is checked first.
    ASSERT_TRUE(saved().contains(u"previewText"_s));
    EXPECT_EQ(saved().value(u"previewText"_s).toString(), QString());
}

TEST_F(FontCollections, ANameTrimmedOfSpacesAndTabsIsCreatedOnceAndAFamilyAddedOnce)
{
    auto fonts = library();
    // The first name is trimmed to "Sans", the second is then a repeat, and the third is empty
    // after trimming, so neither of those adds a collection.
    fonts->createCollection(u"  Sans\t "_s);
    fonts->createCollection(u"Sans"_s);
    fonts->createCollection(u" \t "_s);
    fonts->createCollection(u"Two\n"_s);
    EXPECT_EQ(texts(saved().value(u"collectionOrder"_s)), (QStringList{u"Sans"_s, u"Two\n"_s}))
        << "line breaks are not trimmed";
    fonts->addToCollection(u"Inter"_s, u"Sans"_s);
    fonts->addToCollection(u"Inter"_s, u"Sans"_s);
    // Adding to a collection that does not exist is ignored and does not create it.
    fonts->addToCollection(u"Inter"_s, u"Missing"_s);
    EXPECT_EQ(texts(saved().value(u"collections"_s).toObject().value(u"Sans"_s)), QStringList{u"Inter"_s});
    EXPECT_FALSE(saved().value(u"collections"_s).toObject().contains(u"Missing"_s));
}

TEST_F(FontCollections, DeletingAMissingCollectionStillCleansTheOrder)
{
    // The order names "Stray" twice without a collection behind it; one deletion has to clear both
    // entries and leave "Kept" where it is.
    writeState(R"({"folders":[],"files":[],"activated":[],"favorites":[],"collections":{"Kept":[]},
"collectionOrder":["Stray","Kept","Stray"],"recent":[],"previewText":"x","previewSize":42})");
    auto fonts = library();
    fonts->deleteCollection(u"Stray"_s);
    EXPECT_EQ(texts(saved().value(u"collectionOrder"_s)), QStringList{u"Kept"_s});
    fonts->deleteCollection(u"Kept"_s);
    EXPECT_TRUE(saved().value(u"collections"_s).toObject().isEmpty());
    EXPECT_TRUE(texts(saved().value(u"collectionOrder"_s)).isEmpty());
}

TEST_F(FontCollections, TheRecentListKeepsAHundredMostRecentFirstEachOnce)
{
    auto fonts = library();
    // After a hundred names the list runs from 100 down to 1; the next one goes to the front and
    // pushes out "Family 1", which leaves 101 down to 2.
    for (int n = 1; n <= 101; ++n)
        fonts->noteRecent(u"Family "_s + QString::number(n));
    QStringList recent = texts(saved().value(u"recent"_s));
    ASSERT_EQ(recent.size(), 100);
    EXPECT_EQ(recent.front(), u"Family 101"_s);
    EXPECT_EQ(recent.back(), u"Family 2"_s) << "the oldest went";
    // This name is already in the list, so it moves to the front: the length stays at 100 and 101
    // drops to second place.
    fonts->noteRecent(u"Family 50"_s);
    recent = texts(saved().value(u"recent"_s));
    EXPECT_EQ(recent.size(), 100);
    EXPECT_EQ(recent.front(), u"Family 50"_s);
    EXPECT_EQ(recent.count(u"Family 50"_s), 1);
    EXPECT_EQ(recent[1], u"Family 101"_s);
}

} // namespace
} // namespace tarnwick
