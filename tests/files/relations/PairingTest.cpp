/*
 * Checks how source files are matched with their exports, first by name and then, given a
 * comparer, by how alike they look. The tests create no files; names, folders and scores from a
 * table decide the outcome. Sources keep their order in the result, and one without a match still
 * gets a pair with an empty list.
 */
#include "files/relations/Pairing.h"
#include "platform/files/NativePath.h"
#include "support/RunTask.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace tarnwick::Relations {
namespace {

QUrl at(const char* path)
{
    return fileURL(u"/w/"_s + QString::fromUtf8(path));
}

QList<Pair> paired(const QList<QUrl>& sources, const QList<QUrl>& exports, PairingOptions options = {})
{
    return test::runTask(pairs(sources, exports, std::move(options)));
}

// A comparer that scores from a table by candidate and notes what it was asked.
struct Looks {
    QHash<QUrl, std::optional<float>> scores;
    QList<std::pair<QUrl, QUrl>> asked;

    PairingOptions options(QStringList* lines = nullptr)
    {
        PairingOptions options;
        // Both URLs are taken by value because a coroutine keeps copies of such parameters in its
        // own frame. The captured `this` means that the Looks object must outlive the options.
        options.compare = [this](QUrl source, QUrl candidate) -> QCoro::Task<std::optional<float>> {
            asked.append({source, candidate});
            co_return scores.value(candidate);
        };
        if (lines)
            options.progress = [lines](const QString& line) { lines->append(line); };
        return options;
    }
};

TEST(PairingTest, NamesPairABannerWithAllItsExports)
{
    const QList<QUrl> exports{at("Banner 1920x1080.jpg"), at("Banner_300dpi.png"), at("banner-final.pdf"),
                              at("Poster.png")};
    EXPECT_EQ(paired({at("Banner.psd")}, exports), (QList<Pair>{{at("Banner.psd"), exports.mid(0, 3)}}));
    EXPECT_EQ(paired({at("Banner.psd"), at("final.psd")}, {}),
              (QList<Pair>{{at("Banner.psd"), {}}, {at("final.psd"), {}}}));
    EXPECT_TRUE(paired({}, exports).isEmpty());
}

TEST(PairingTest, LooksCompareOnlyUnclaimedCandidatesInNearbyFolders)
{
    const QUrl logo = at("Job/Logo/logo.psd");
    const QList<QUrl> exports{at("Job/Logo/logo dark.png"), at("Job/parent.png"), at("Job/Logo/Sub/child.png"),
                              at("Job/Other/sibling.png"), at("Far/away/far.png"), at("Job/Logo/Sub/Deeper/deep.png"),
                              at("Job/Logo/poster.png")};
    // Equal high scores for all exports leave the choice of candidates as the thing under test.
    Looks looks;
    for (const QUrl& candidate : exports)
        looks.scores[candidate] = 0.95f;
    QStringList lines;
    // Near logo.psd are its own folder, the parent, a child and a sibling folder. poster.psd finds
    // its export by name, so it is not compared itself.
    const QList<Pair> result = paired({logo, at("Job/poster.psd")}, exports, looks.options(&lines));
    // poster.png is claimed by name; the far and the deep ones are not near.
    EXPECT_EQ(result[0].exports, exports.mid(0, 4));
    EXPECT_EQ(result[1].exports, QList<QUrl>{exports[6]});
    EXPECT_EQ(lines.first(), u"Comparing logo.psd with logo dark.png"_s);
    EXPECT_EQ(lines.size(), 4);
    EXPECT_EQ(looks.asked.size(), 4);
}

TEST(PairingTest, AContestedExportStaysWithTheClosestNames)
{
    const QUrl sale = at("sale banner.psd");
    const QUrl big = at("sale banner big.psd");
    const QUrl png = at("sale banner.png");
    // The export shares 2 of 2 tokens with sale banner but 2 of 3 with sale banner big, so the
    // latter loses it.
    EXPECT_EQ(paired({big, sale}, {png}), (QList<Pair>{{big, {}}, {sale, {png}}}));
    // A tie keeps it with both.
    const QUrl twin = at("sale-banner.psd");
    EXPECT_EQ(paired({sale, twin}, {png}), (QList<Pair>{{sale, {png}}, {twin, {png}}}));
}

TEST(PairingTest, ASourceThatLostItsNameMatchIsComparedButNotWithWhatItLost)
{
    const QUrl sale = at("sale banner.psd");
    const QUrl big = at("sale banner big.psd");
    const QUrl png = at("sale banner.png");
    const QUrl other = at("photo.png");
    Looks looks;
    // This score would pair png with big if it were asked for; the lost export must not come back
    // through its looks.
    looks.scores[png] = 1.0f;
    looks.scores[other] = 0.5f;
    const QList<Pair> result = paired({big, sale}, {png, other}, looks.options());
    EXPECT_EQ(result, (QList<Pair>{{big, {}}, {sale, {png}}}));
    EXPECT_EQ(looks.asked, (QList<std::pair<QUrl, QUrl>>{{big, other}}));
}

TEST(PairingTest, AScoreAtTheThresholdCountsAndNoScoreOrNaNNever)
{
    const QUrl source = at("logo.psd");
    const QList<QUrl> exports{at("a.png"), at("b.png"), at("c.png"), at("d.png")};
    Looks looks;
    // As a float, 0.9 is slightly below the double 0.9, so a threshold held as a double would turn
    // this score away.
    looks.scores[exports[0]] = 0.9f;
    looks.scores[exports[1]] = std::nullopt;
    // NaN fails a comparison with >=, while a test for being below the threshold would let it
    // through.
    looks.scores[exports[2]] = std::numeric_limits<float>::quiet_NaN();
    looks.scores[exports[3]] = 0.89f;
    EXPECT_EQ(paired({source}, exports, looks.options()), (QList<Pair>{{source, {exports[0]}}}));
    EXPECT_EQ(looks.asked.size(), 4);
}

TEST(PairingTest, WithoutAComparerNoProgressIsReported)
{
    QStringList lines;
    PairingOptions options;
    options.progress = [&](const QString& line) { lines.append(line); };
    // The names share one of two tokens, too little for a match, so this pair would have been left
    // to a comparer.
    EXPECT_EQ(paired({at("logo.psd")}, {at("logo dark.png")}, options), (QList<Pair>{{at("logo.psd"), {}}}));
    EXPECT_TRUE(lines.isEmpty());
}

} // namespace
} // namespace tarnwick::Relations
