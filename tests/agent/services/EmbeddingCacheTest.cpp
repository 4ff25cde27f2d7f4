/*
 * These tests check that an embedding is computed once for a URL and then served from memory, and
 * that a failed lookup leaves nothing behind. The fixture hands the cache two loaders, one for the
 * encoder and one for the picture, and counts their calls. The counted encoder also tells how many
 * pictures were really embedded, so a test can see which step a lookup reached.
 */
#include "agent/services/EmbeddingCache.h"

#include "platform/files/NativePath.h"
#include "search/semantic/EmbeddingFixtures.h"
#include "search/semantic/SemanticMatch.h"
#include "search/vlm/VisionPreviews.h"
#include "support/MediaFixtures.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

// The cache over the tiny model and the real previews, each load counted.
class EmbeddingCacheTest : public test::TempHomeTest {
protected:
    // The loaders capture the fixture and read its members when called, not when the cache is
    // built. That is why they may use members declared below the cache, and why a test can switch
    // the model off and on through "available".
    EmbeddingCache cache{[this] {
                             ++encoderLoads;
                             return available ? SemanticMatch::availableEncoder(counted.encoder) : nullptr;
                         },
                         [this](const QUrl& file) {
                             ++pictureLoads;
                             return VisionLM::previewImage(file, 512);
                         }};

    QUrl picture(const QString& name, QColor colour)
    {
        return fileURL(temp.file(name, test::solidPicture(64, 48, colour, "png")));
    }

    test::CountedEncoder counted;
    bool available = true;
    int encoderLoads = 0;
    int pictureLoads = 0;
};

TEST_F(EmbeddingCacheTest, ASecondLookupOfTheSameUrlLoadsNeitherModelNorPicture)
{
    const QUrl blue = picture(u"blue.png"_s, Qt::blue);
    const std::optional<std::vector<float>> first = cache.vector(blue);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->size(), 768u);
    EXPECT_EQ(counted.pictures(), 1);

    // A kept vector comes back bit for bit, so exact equality is right here, unlike for the
    // recomputed one below.
    EXPECT_EQ(cache.vector(blue), first);
    EXPECT_EQ(encoderLoads, 1);
    EXPECT_EQ(pictureLoads, 1);
    EXPECT_EQ(counted.pictures(), 1);

    // The same file spelled another way is another key.
    const QUrl spelledAgain = fileURL(temp / u"./blue.png"_s);
    ASSERT_NE(spelledAgain, blue);
    const std::optional<std::vector<float>> again = cache.vector(spelledAgain);
    ASSERT_TRUE(again);
    ASSERT_EQ(again->size(), first->size());
    // Computed afresh: the same picture, up to the order of the sums.
    double product = 0;
    for (std::size_t index = 0; index < again->size(); ++index)
        product += double((*again)[index]) * (*first)[index];
    // For two equal vectors of length one the sum of products is 1, so the small tolerance only
    // absorbs rounding.
    EXPECT_NEAR(product, 1.0, 1e-4);
    EXPECT_EQ(pictureLoads, 2);
    EXPECT_EQ(counted.pictures(), 2);
}

TEST_F(EmbeddingCacheTest, NothingIsKeptWhenThereIsNoModelOrNoPicture)
{
    const QUrl red = picture(u"red.png"_s, Qt::red);
    available = false;
    EXPECT_EQ(cache.vector(red), std::nullopt);
    EXPECT_EQ(pictureLoads, 0) << "without a model no picture is read";

    available = true;
    const QUrl later = fileURL(temp / u"later.png"_s);
    // The model is there but the file is not yet written, so this lookup fails at the picture.
    EXPECT_EQ(cache.vector(later), std::nullopt);
    temp.file(u"later.png"_s, test::solidPicture(64, 48, Qt::green, "png"));
    EXPECT_TRUE(cache.vector(later)) << "a failure is tried again";
    EXPECT_TRUE(cache.vector(red)) << "so is a lookup without a model";
    // Just the two successful lookups reached the encoder; the two failed ones embedded nothing.
    EXPECT_EQ(counted.pictures(), 2);
}

} // namespace
} // namespace tarnwick::Agent
