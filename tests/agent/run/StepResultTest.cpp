/*
 * Checks that a step result keeps apart its two cases, a value and a failure, even when both hold
 * the same type and text. The accessor for the case that does not apply gives a null pointer, and
 * equality needs the same case as well as equal contents.
 */
#include "agent/run/StepResult.h"

#include <QList>
#include <QUrl>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

// A checksum task answers a text, the same type as a failure's: the case
// must still say which one it is.
TEST(StepResultTest, ATextValueIsNeverReadAsAFailure)
{
    // Both results carry the same text, so only the case can tell them apart.
    const auto digest = StepResult<QString>::ok(u"9f86d081"_s);
    const auto failure = StepResult<QString>::failed(u"9f86d081"_s);

    // The assertion ends the test on a null pointer, before the next line would dereference it.
    ASSERT_NE(digest.value(), nullptr);
    EXPECT_EQ(*digest.value(), u"9f86d081"_s);
    EXPECT_EQ(digest.failure(), nullptr);

    ASSERT_NE(failure.failure(), nullptr);
    EXPECT_EQ(*failure.failure(), u"9f86d081"_s);
    EXPECT_EQ(failure.value(), nullptr);

    EXPECT_NE(digest, failure);
    EXPECT_EQ(digest, StepResult<QString>::ok(u"9f86d081"_s));
}

TEST(StepResultTest, ResultsAreEqualOnlyInTheSameCaseWithEqualContents)
{
    using Written = StepResult<QList<QUrl>>;
    const QList<QUrl> files{QUrl(u"file:///out/a.png"_s), QUrl(u"file:///out/b.png"_s)};
    // The order of the files counts as content. An empty value and a failure without a text still
    // differ, since the case is compared too.
    const struct {
        const char* what;
        Written left;
        Written right;
        bool equal;
    } table[] = {
        {"same files", Written::ok(files), Written::ok(files), true},
        {"files in another order", Written::ok(files), Written::ok({files[1], files[0]}), false},
        {"nothing written vs a failure", Written::ok({}), Written::failed({}), false},
        {"same failure", Written::failed(u"The disk is full."_s), Written::failed(u"The disk is full."_s), true},
        {"other failure", Written::failed(u"The disk is full."_s), Written::failed(u"No access."_s), false},
    };
    for (const auto& row : table)
        EXPECT_EQ(row.left == row.right, row.equal) << row.what;
}

} // namespace
} // namespace tarnwick::Agent
