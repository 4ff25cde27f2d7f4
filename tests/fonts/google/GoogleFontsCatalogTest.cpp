/*
 * Checks the Google Fonts catalogue from parsing to loading, against a loopback server and a cache
 * file in a temporary home. The first tests call the pure parts directly: parsing, variant keys,
 * filtering and host rules. The later ones prepare the server's answer and the cache, create a
 * client, call loadCatalog and run the event loop until loading() is false. Only then can the
 * catalogue, the error, the cache file and the number of requests be judged, because a fetch
 * finishes asynchronously while a usable cache is shown at once.
 */
#include "fonts/google/GoogleCatalogFilter.h"
#include "fonts/google/GoogleFonts.h"
#include "fonts/google/GoogleHosts.h"
#include "platform/store/Defaults.h"

#include "support/EventLoop.h"
#include "GoogleFixture.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using test::LoopbackHttpServer;

// Families and variants are listed out of order on purpose, so that a parser keeping the order of
// the input would fail.
const QByteArray kTwoFamilies = R"({"familyMetadataList":[
  {"family":"Roboto","category":"Sans Serif","designers":["Christian Robertson"],
   "fonts":{"700i":{},"400":{},"100":{},"700":{},"400i":{}},"popularity":1},
  {"family":"Lora","category":"Serif","designers":["Cyreal","Olga Karpushina"],"fonts":{"400":{}},"popularity":30}
]})";

// Keeps the order of the list, so comparing its result also checks sorting.
QStringList names(const QList<GoogleFamily>& families)
{
    QStringList list;
    for (const GoogleFamily& family : families)
        list.append(family.family);
    return list;
}

class GoogleFontsCatalog : public test::GoogleFixture {
protected:
    QString cache() const { return folder() + u"/catalog.json"_s; }
    // Puts a catalogue in place whose modification time lies ageSeconds in the past, which is what
    // decides whether it is still fresh. It must run before the client loads. A failed assertion
    // inside returns only from this helper; the calling test goes on with its failure recorded.
    void writeCache(const QByteArray& body, qint64 ageSeconds)
    {
        QDir().mkpath(folder());
        QFile file(cache());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(body);
        // Written out first, or closing would date the file now.
        ASSERT_TRUE(file.flush());
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-ageSeconds),
                                     QFileDevice::FileModificationTime));
    }
    // A missing file and an empty one both read as empty, so tests that need to know the
    // difference ask QFile::exists.
    static QByteArray readAll(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Counts what the server has received since the test began, so a test with several loads
    // compares against an earlier count.
    qsizetype metadataRequests() const { return server.requests("/metadata/fonts").size(); }
};

TEST_F(GoogleFontsCatalog, readsTheBodyWithOrWithoutItsPrefix)
{
    const QList<GoogleFamily> plain = GoogleFonts::parseCatalog(kTwoFamilies);
    EXPECT_EQ(GoogleFonts::parseCatalog(")]}'\n" + kTwoFamilies), plain);
    ASSERT_EQ(plain.size(), 2);
    // Lora comes second in the body but first here, as families are sorted by name and not by
    // popularity.
    EXPECT_EQ(plain[0], (GoogleFamily{u"Lora"_s, u"Serif"_s, {u"Cyreal"_s, u"Olga Karpushina"_s}, {u"400"_s}, 30}));
    EXPECT_EQ(plain[1].family, u"Roboto"_s);
    EXPECT_EQ(plain[1].variants, (QStringList{u"100"_s, u"400"_s, u"400i"_s, u"700"_s, u"700i"_s}));
    EXPECT_EQ(plain[1].popularity, 1);
}

TEST_F(GoogleFontsCatalog, fieldsTheServiceLeavesOutTakeTheirDefaults)
{
    // The first two entries have no usable name, one lacking it and one giving a number, so they
    // are dropped. Odd has a name but values of the wrong type, and is kept with the same defaults
    // as Bare.
    const QList<GoogleFamily> families = GoogleFonts::parseCatalog(R"({"familyMetadataList":[
        {"category":"Serif"}, {"family":7}, {"family":"Bare"},
        {"family":"Odd","fonts":[1],"designers":["A",2],"category":3,"popularity":2.5}]})");
    ASSERT_EQ(names(families), (QStringList{u"Bare"_s, u"Odd"_s}));
    for (const GoogleFamily& family : families) {
        EXPECT_TRUE(family.variants.isEmpty()) << family.family.toStdString();
        // One designer that is not a string empties the whole list: the valid "A" is not kept.
        EXPECT_TRUE(family.designers.isEmpty()) << family.family.toStdString();
        EXPECT_EQ(family.category, QString()) << family.family.toStdString();
        // The fraction 2.5 is not accepted as a rank, and is replaced by the default instead of
        // being rounded.
        EXPECT_EQ(family.popularity, 9999) << family.family.toStdString();
    }
}

TEST_F(GoogleFontsCatalog, anUnusableBodyGivesAnEmptyCatalogue)
{
    // The bodies fail at different depths: no JSON at all, an array at the top, a missing or
    // mistyped list, a bad element, and a list cut off after the prefix. The outcome is an empty
    // list in each case, so a caller cannot tell which it was.
    const QList<QByteArray> bodies = {
        "",
        "<html>Not here</html>",
        R"([{"family":"Roboto"}])",
        R"({"families":[{"family":"Roboto"}]})",
        R"({"familyMetadataList":{"family":"Roboto"}})",
        // One element that is not an object spoils the whole list.
        R"({"familyMetadataList":[{"family":"Roboto"},"Lora"]})",
        R"()]}'{"familyMetadataList":[{"family":"Roboto"})",
    };
    for (const QByteArray& body : bodies)
        EXPECT_TRUE(GoogleFonts::parseCatalog(body).isEmpty()) << body.toStdString();
}

TEST_F(GoogleFontsCatalog, familiesSortByNumbersTheirValueAndCaseTogether)
{
    const QList<GoogleFamily> families = GoogleFonts::parseCatalog(R"({"familyMetadataList":[
        {"family":"Name 10"},{"family":"name 3"},{"family":"Zilla"},{"family":"Name 2"},{"family":"Abel"},
        {"family":"NAME 2"}]})");
    const QStringList order = names(families);
    EXPECT_EQ(order.first(), u"Abel"_s);
    EXPECT_EQ(order.last(), u"Zilla"_s);
    // Compared character by character, "Name 10" would come before "Name 2"; by value, the order
    // is 2, 3, 10.
    EXPECT_LT(order.indexOf(u"Name 2"_s), order.indexOf(u"name 3"_s));
    EXPECT_LT(order.indexOf(u"name 3"_s), order.indexOf(u"Name 10"_s));
    // The two names differ only in case, so they must be neighbours, but which of them comes first
    // is left open.
    EXPECT_EQ(std::abs(order.indexOf(u"Name 2"_s) - order.indexOf(u"NAME 2"_s)), 1);
}

TEST_F(GoogleFontsCatalog, variantKeysGiveWeightItalicAndStyleName)
{
    struct Case {
        QString key;
        qint64 weight;
        bool italic;
        QString style;
    };
    // A weight that cannot be read falls back to 400: the key may have no digits, a leading space
    // or a number too large. A plus sign is accepted. Weights without a name of their own show the
    // number, and an italic 400 is just "Italic", without "Regular".
    const QList<Case> cases = {
        {u"400"_s, 400, false, u"Regular"_s},    {u"400i"_s, 400, true, u"Italic"_s},
        {u"700i"_s, 700, true, u"Bold Italic"_s}, {u"100"_s, 100, false, u"Thin"_s},
        {u"950"_s, 950, false, u"950"_s},        {u"450i"_s, 450, true, u"450 Italic"_s},
        {u"i"_s, 400, true, u"Italic"_s},        {u"bold"_s, 400, false, u"Regular"_s},
        {u"+300"_s, 300, false, u"Light"_s},     {u" 300"_s, 400, false, u"Regular"_s},
        {u"99999999999999999999"_s, 400, false, u"Regular"_s},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GoogleFamily::variantInfo(c.key), (GoogleFamily::VariantInfo{c.weight, c.italic}))
            << c.key.toStdString();
        EXPECT_EQ(GoogleFamily::styleName(c.key), c.style) << c.key.toStdString();
    }
}

TEST_F(GoogleFontsCatalog, variantsShowByWeightUprightFirstKeepingEqualKeysInOrder)
{
    const QList<std::pair<QStringList, QStringList>> cases = {
        {{u"700"_s, u"300i"_s, u"400"_s, u"400i"_s, u"300"_s}, {u"300"_s, u"300i"_s, u"400"_s, u"400i"_s, u"700"_s}},
        {{u"400i"_s, u"400"_s}, {u"400"_s, u"400i"_s}},
        // "bold" reads as 400 upright, as "400" does: the two keep their order.
        {{u"bold"_s, u"400i"_s, u"400"_s, u"100"_s}, {u"100"_s, u"bold"_s, u"400"_s, u"400i"_s}},
    };
    // Taken by value because sortVariants reorders the list in place and the cases are const.
    for (auto [keys, shown] : cases) {
        GoogleFamily::sortVariants(keys);
        EXPECT_EQ(keys, shown);
    }
}

TEST_F(GoogleFontsCatalog, theSectionShowsACategoryExactlyAndSearchesNamesOnly)
{
    // Each entry guards one rule: Lora's designer holds text that a wider search would find,
    // Robotic has no category, and Zilla's differs from "Serif" only in case.
    const QList<GoogleFamily> catalog = {
        {u"Lora"_s, u"Serif"_s, {u"Robert Slimbach"_s}, {}, 1},
        {u"Roboto"_s, u"Sans Serif"_s, {}, {}, 2},
        {u"Roboto Serif"_s, u"Serif"_s, {}, {}, 3},
        {u"Robotic"_s, QString(), {}, {}, 4},
        {u"Zilla"_s, u"serif"_s, {}, {}, 5},
    };
    struct Case {
        QString query;
        QString category;
        QStringList shown;
    };
    // The query loses its outer blanks and ignores case, but keeps inner spaces, so "o s" is found
    // across the two words of Roboto Serif. The category must match in full: "Serif" does not
    // bring up "Sans Serif" or "serif". An empty query or category filters nothing.
    const QList<Case> cases = {
        {QString(), QString(), {u"Lora"_s, u"Roboto"_s, u"Roboto Serif"_s, u"Robotic"_s, u"Zilla"_s}},
        {QString(), u"Serif"_s, {u"Lora"_s, u"Roboto Serif"_s}},
        {u" \tROBO "_s, QString(), {u"Roboto"_s, u"Roboto Serif"_s, u"Robotic"_s}},
        {u"ROBO"_s, u"Serif"_s, {u"Roboto Serif"_s}},
        // Designers are not searched.
        {u"slimbach"_s, QString(), {}},
        {u"o s"_s, QString(), {u"Roboto Serif"_s}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(names(visibleGoogleFamilies(catalog, c.query, c.category)), c.shown)
            << c.query.toStdString() << " / " << c.category.toStdString();
}

TEST_F(GoogleFontsCatalog, thePreviewVariantIsTheRegularElseTheFirstUpright)
{
    // Without any variants the answer is still 400, so the result need not be in the list. With
    // 300i, 500 and 700 the italic is passed over for 500, and only a family of italics gives its
    // first one.
    const QList<std::pair<QStringList, QString>> cases = {
        {{}, u"400"_s},
        {{u"100"_s, u"400"_s, u"400i"_s}, u"400"_s},
        {{u"300i"_s, u"500"_s, u"700"_s}, u"500"_s},
        {{u"300i"_s, u"700i"_s}, u"300i"_s},
    };
    for (const auto& [variants, preview] : cases) {
        GoogleFamily family;
        family.variants = variants;
        EXPECT_EQ(family.previewVariant(), preview) << variants.join(u',').toStdString();
    }
}


TEST_F(GoogleFontsCatalog, addressesAreSecureUnlessTheHostIsThisMachine)
{
    // These defaults set no hosts, so the built-in ones apply.
    const GoogleHosts standard = GoogleHosts::fromDefaults(Defaults(temp / u"empty.json"_s));
    EXPECT_EQ(standard.metadataUrl().toString(), u"https://fonts.google.com/metadata/fonts"_s);
    EXPECT_EQ(standard.cssBase().toString(), u"https://fonts.googleapis.com"_s);
    EXPECT_EQ(standard.specimenUrl(u"Open Sans"_s).toString(), u"https://fonts.google.com/specimen/Open+Sans"_s);
    EXPECT_TRUE(standard.allowsFile(QUrl(u"https://fonts.gstatic.com/s/a.ttf"_s)));
    // Host names ignore case, and 443 is what https uses anyway, so this is the same place as the
    // address above.
    EXPECT_TRUE(standard.allowsFile(QUrl(u"https://FONTS.gstatic.com:443/s/a.ttf"_s)));
    // Scheme, port and full host must all agree. A host that merely begins with the permitted name
    // is refused as well.
    EXPECT_FALSE(standard.allowsFile(QUrl(u"http://fonts.gstatic.com/s/a.ttf"_s)));
    EXPECT_FALSE(standard.allowsFile(QUrl(u"https://fonts.gstatic.com:8443/s/a.ttf"_s)));
    EXPECT_FALSE(standard.allowsFile(QUrl(u"https://fonts.gstatic.com.example/s/a.ttf"_s)));

    // The fixture's defaults name the test server, so requests go to its own base address.
    const GoogleHosts loopback = GoogleHosts::fromDefaults(defaults);
    EXPECT_EQ(loopback.metadataUrl().toString(), server.base().toString() + u"/metadata/fonts"_s);
}

TEST_F(GoogleFontsCatalog, aFetchFillsTheCatalogueAndKeepsTheBodyAsItCame)
{
    const QByteArray body = ")]}'" + kTwoFamilies;
    server.answer("/metadata/fonts", LoopbackHttpServer::Answer::json(body));
    QDir().mkpath(folder() + u"/Lora"_s);
    // The temporary QFile creates an empty file and closes it at once. Its presence is enough to
    // mark the family as downloaded.
    QFile(folder() + u"/Lora/Lora-400.ttf"_s).open(QIODevice::WriteOnly);
    const auto google = fonts();
    google->loadCatalog(false);
    // Loading is already true when the call returns, so the wait below cannot end before the fetch
    // has begun.
    EXPECT_TRUE(google->loading());
    ASSERT_TRUE(test::spinUntil([&] { return !google->loading(); }));
    EXPECT_EQ(names(google->catalog()), (QStringList{u"Lora"_s, u"Roboto"_s}));
    // The cache holds the body byte for byte, prefix included, so reading it back must go through
    // the same parser.
    EXPECT_EQ(readAll(cache()), body);
    EXPECT_EQ(google->downloaded(), QSet<QString>{u"Lora"_s});
    EXPECT_FALSE(google->error().has_value());
}

TEST_F(GoogleFontsCatalog, aFreshCacheSparesTheNetworkUnlessForced)
{
    server.answer("/metadata/fonts", LoopbackHttpServer::Answer::json(kTwoFamilies));
    // Six days old, so one day within the limit.
    writeCache(R"({"familyMetadataList":[{"family":"Cached"}]})", 6 * 86400);
    const auto google = fonts();
    google->loadCatalog(false);
    // A fresh cache is read during the call itself, without the event loop.
    EXPECT_EQ(names(google->catalog()), QStringList{u"Cached"_s});
    EXPECT_FALSE(google->loading());
    // Gives a request sent by mistake time to reach the server; the count would be zero here
    // without this wait.
    test::runEventLoop(std::chrono::milliseconds(100));
    EXPECT_EQ(metadataRequests(), 0);

    // Forcing skips the check of the cache's age, so the served families replace the cached one.
    google->loadCatalog(true);
    EXPECT_TRUE(google->loading());
    // A second load while one runs starts nothing.
    google->loadCatalog(true);
    ASSERT_TRUE(test::spinUntil([&] { return !google->loading(); }));
    EXPECT_EQ(metadataRequests(), 1);
    EXPECT_EQ(names(google->catalog()), (QStringList{u"Lora"_s, u"Roboto"_s}));
}

TEST_F(GoogleFontsCatalog, aCacheOfSevenDaysOrAnEmptyOneIsFetchedAgain)
{
    server.answer("/metadata/fonts", LoopbackHttpServer::Answer::json(kTwoFamilies));
    // The first cache is readable but too old, the second is recent but does not parse. The extra
    // five seconds keep the first clearly past the limit.
    for (const auto& [body, age] : QList<std::pair<QByteArray, qint64>>{
             {R"({"familyMetadataList":[{"family":"Cached"}]})", GoogleFonts::kCacheSeconds + 5},
             {"garbled", 60}}) {
        writeCache(body, age);
        // One server serves both rounds, so only the increase counts. writeCache also has to
        // replace the file that the first round's fetch left behind.
        const qsizetype before = metadataRequests();
        const auto google = fonts();
        google->loadCatalog(false);
        ASSERT_TRUE(test::spinUntil([&] { return !google->loading(); }));
        EXPECT_EQ(metadataRequests(), before + 1) << body.toStdString();
        EXPECT_EQ(names(google->catalog()), (QStringList{u"Lora"_s, u"Roboto"_s})) << body.toStdString();
    }
}

TEST_F(GoogleFontsCatalog, anEmptyFetchKeepsTheShownCatalogueElseSaysSo)
{
    // The status is 500, yet the outcome checked below is that of an empty catalogue, with its own
    // message.
    server.answer("/metadata/fonts", LoopbackHttpServer::Answer::json(R"({"familyMetadataList":[]})", 500));
    const QByteArray cached = R"({"familyMetadataList":[{"family":"Cached"}]})";
    writeCache(cached, 60);
    {
        const auto google = fonts();
        google->loadCatalog(true);
        ASSERT_TRUE(test::spinUntil([&] { return !google->loading(); }));
        EXPECT_EQ(names(google->catalog()), QStringList{u"Cached"_s});
        EXPECT_FALSE(google->error().has_value());
        // An empty answer must not overwrite the cache, or the next start would have nothing to
        // show.
        EXPECT_EQ(readAll(cache()), cached);
    }
    // With the cache gone, a new client has no families to fall back on, so the same answer now
    // becomes an error.
    QFile::remove(cache());
    const auto google = fonts();
    google->loadCatalog(false);
    ASSERT_TRUE(test::spinUntil([&] { return !google->loading(); }));
    EXPECT_TRUE(google->catalog().isEmpty());
    EXPECT_EQ(google->error(), u"Catalog is empty"_s);
    // The empty body was not saved, so a later load will ask the server again.
    EXPECT_FALSE(QFile::exists(cache()));
}

TEST_F(GoogleFontsCatalog, aFailedRequestIsShownOnlyWithoutACatalogue)
{
    server.answer("/metadata/fonts", LoopbackHttpServer::Answer::closing());
    {
        const auto google = fonts();
        google->loadCatalog(false);
        ASSERT_TRUE(test::spinUntil([&] { return !google->loading(); }));
        ASSERT_TRUE(google->error().has_value());
        EXPECT_FALSE(google->error()->isEmpty());
        // The message must come from the failed request, as no body arrived that could be called
        // empty.
        EXPECT_NE(google->error(), u"Catalog is empty"_s);
    }
    writeCache(R"({"familyMetadataList":[{"family":"Cached"}]})", 60);
    const auto google = fonts();
    // The cache is only a minute old, so the load has to be forced to reach the failing server.
    google->loadCatalog(true);
    ASSERT_TRUE(test::spinUntil([&] { return !google->loading(); }));
    EXPECT_EQ(names(google->catalog()), QStringList{u"Cached"_s});
    EXPECT_FALSE(google->error().has_value());
}

TEST_F(GoogleFontsCatalog, onlyFoldersHoldingALowerCaseTtfCountAsDownloaded)
{
    // Only Lora has a matching file directly in its folder. The others have an upper-case ending,
    // another format, or a file one level too deep.
    const QList<std::pair<QString, QString>> entries = {
        {u"Lora"_s, u"Lora-400.ttf"_s},   {u"Upper"_s, u"Upper-400.TTF"_s},
        {u"Open"_s, u"Open-400.otf"_s},   {u"Nested"_s, u"inner/Nested-400.ttf"_s},
    };
    for (const auto& [family, file] : entries) {
        // Creates the parent of the file and not just the family's folder, which the nested entry
        // needs.
        QDir().mkpath(QFileInfo(folder() + u'/' + family + u'/' + file).absolutePath());
        QFile(folder() + u'/' + family + u'/' + file).open(QIODevice::WriteOnly);
    }
    QDir().mkpath(folder() + u"/Empty"_s);
    QFile(folder() + u"/loose.ttf"_s).open(QIODevice::WriteOnly);
    const auto google = fonts();
    // Attached before the first refresh, so that its signal is counted.
    QSignalSpy changes(google.get(), &GoogleFonts::downloadedChanged);
    google->refreshDownloaded();
    EXPECT_EQ(google->downloaded(), QSet<QString>{u"Lora"_s});
    google->refreshDownloaded();
    // The second refresh finds the same set and must stay silent; the one signal belongs to the
    // first.
    EXPECT_EQ(changes.size(), 1);
}

} // namespace
} // namespace tarnwick
