/*
 * Feeds a table of messages and URLs to problemText and compares the text that is to be shown.
 * What goes is the URL's file name with its colon; the rest is trimmed and starts with a capital.
 * A message without that exact prefix, or with only blanks after it, comes back unchanged.
 */
#include "files/compare/ProblemText.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

TEST(ProblemTextTest, DropsTheFileNamePrefixTrimsAndCapitalisesOnlyWhenSomethingRemains)
{
    const QUrl clip = QUrl::fromLocalFile(QStringLiteral("/work/clip.mov"));
    const struct {
        // The capital of “ß” is two letters, “SS”, and U+1D4B6 takes two UTF-16 units, which must
        // stay together.
        QString message;
        QUrl url;
        QString shown;
    } cases[] = {
        {QStringLiteral("clip.mov: permission denied"), clip, QStringLiteral("Permission denied")},
        {QStringLiteral("clip.mov:"), clip, QStringLiteral("clip.mov:")},
        {QStringLiteral("clip.mov: \t "), clip, QStringLiteral("clip.mov: \t ")},
        {QStringLiteral("permission denied"), clip, QStringLiteral("permission denied")},
        {QStringLiteral("clip.mov permission denied"), clip, QStringLiteral("clip.mov permission denied")},
        {QStringLiteral("clip.mov:\tdisk full \t"), clip, QStringLiteral("Disk full")},
        {QStringLiteral("Clip.mov: denied"), clip, QStringLiteral("Clip.mov: denied")},
        {QStringLiteral("straße: ßig"), QUrl::fromLocalFile(QStringLiteral("/a/straße")), QStringLiteral("SSig")},
        {QStringLiteral("x: \U0001D4B6bc"), QUrl::fromLocalFile(QStringLiteral("/a/x")), QStringLiteral("\U0001D4B6bc")},
        {QStringLiteral("Shots: not readable"), QUrl::fromLocalFile(QStringLiteral("/a/Shots/")),
         QStringLiteral("Not readable")},
        {QStringLiteral(": empty name"), QUrl(), QStringLiteral(": empty name")},
    };
    // The rows share one expectation, so the message tells which one failed.
    for (const auto& c : cases)
        EXPECT_EQ(problemText(c.message, c.url), c.shown) << c.message.toStdString();
}

} // namespace
} // namespace tarnwick
