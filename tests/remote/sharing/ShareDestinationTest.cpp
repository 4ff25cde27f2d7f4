/*
 * Checks the set of share destinations: how a stored selection becomes the list on display, how
 * switching one destination edits that list, and how destinations map to titles and short names.
 * The declaration order ties these together, since lists come out in that order whatever order the
 * input had. Stored selections use the raw names, while fromShortName reverses shortName.
 */
#include "remote/sharing/ShareDestination.h"

#include "platform/text/PseudoBundle.h"

#include <gtest/gtest.h>

using namespace tarnwick;
using namespace Qt::StringLiterals;

namespace {

using D = ShareDestination;

} // namespace

TEST(ShareDestinationTest, TheShownListReadsBackInDeclarationOrderWithADefault)
{
    // In the first case the wrongly capitalised GoogleDrive and the repeated mega drop out, then
    // the remaining two are put in declaration order. With nothing stored, an empty list or just
    // an unknown name, no destination would be left, so Google Drive stands in.
    const std::pair<std::optional<QStringList>, QList<ShareDestination>> cases[] = {
        {QStringList{"mega", "googleDrive", "GoogleDrive", "mega"}, {D::googleDrive, D::mega}},
        // Úschovna needs no account: it is shown once the user turns it on.
        {std::nullopt, {D::googleDrive}},
        {QStringList{}, {D::googleDrive}},
        {QStringList{"nothing"}, {D::googleDrive}},
        {QStringList{"reduvada"}, {D::reduvada}},
        {QStringList{"s3"}, {D::s3}},
    };
    // An absent setting prints as (none), so a failure tells it apart from an empty stored list.
    for (const auto& [stored, shown] : cases)
        EXPECT_EQ(ShareDestination::shownList(stored), shown)
            << stored.value_or(QStringList{"(none)"}).join(u',').toStdString();
}

TEST(ShareDestinationTest, SwitchingKeepsDeclarationOrderAndNeverLeavesNone)
{
    EXPECT_EQ(ShareDestination::switched({D::googleDrive, D::webdav}, D::box, true),
              (QList<ShareDestination>{D::googleDrive, D::webdav, D::box}));
    // oneDrive is declared before webdav, so it goes in front instead of being appended.
    EXPECT_EQ(ShareDestination::switched({D::webdav, D::box}, D::oneDrive, true),
              (QList<ShareDestination>{D::oneDrive, D::webdav, D::box}));
    // Turning off the last remaining destination leaves the list as it was; with two present, the
    // switch takes effect.
    EXPECT_EQ(ShareDestination::switched({D::mega}, D::mega, false), QList<ShareDestination>{D::mega});
    EXPECT_EQ(ShareDestination::switched({D::mega, D::s3}, D::mega, false), QList<ShareDestination>{D::s3});
}

TEST(ShareDestinationTest, TitlesNameTheStorageAndOnlyDrivesIsLocalised)
{
    // The bundle must be installed before a title is asked for. It puts ⟦ and ⟧ around text that
    // goes through localisation, so the brackets show which title is looked up and which are
    // fixed.
    PseudoBundle bundle;
    bundle.install();
    const std::pair<ShareDestination, QString> cases[] = {
        {D::googleDrive, "⟦Google Drive · Transfers⟧"}, {D::reduvada, "Úschovna (uschovna.cz)"},
        {D::oneDrive, "OneDrive / SharePoint"},        {D::dropbox, "Dropbox"},
        {D::s3, "S3-compatible"},                      {D::webdav, "WebDAV"},
        {D::box, "Box"},                               {D::pcloud, "pCloud"},
        {D::mega, "MEGA"},
    };
    for (const auto& [destination, title] : cases)
        EXPECT_EQ(destination.title(), title) << destination.rawValue().toStdString();
}

TEST(ShareDestinationTest, ShortNamesFollowTheDeclarationOrder)
{
    // Written out in full, so that reordering the declared destinations fails here as well as in
    // the list tests.
    const QStringList expected = {"Drive", "Úschovna", "OneDrive", "Dropbox", "S3", "WebDAV", "Box", "pCloud", "MEGA"};
    QStringList names;
    for (const ShareDestination destination : ShareDestination::allCases)
        names.append(destination.shortName());
    EXPECT_EQ(names, expected);
}

TEST(ShareDestinationTest, AShortNameFindsItsDestinationOnlyWhenSpelledExactly)
{
    // Capitals and a leading space both count, and an empty name finds nothing instead of falling
    // back to a default.
    const std::pair<QString, std::optional<ShareDestination>> cases[] = {
        {u"Drive"_s, D::googleDrive}, {u"drive"_s, std::nullopt}, {u"Úschovna"_s, D::reduvada},
        {u"MEGA"_s, D::mega},         {u"Mega"_s, std::nullopt},  {u" Box"_s, std::nullopt},
        {QString(), std::nullopt},
    };
    for (const auto& [name, destination] : cases)
        EXPECT_EQ(ShareDestination::fromShortName(name), destination) << name.toStdString();
    // Every short name leads back to its own destination.
    for (const ShareDestination destination : ShareDestination::allCases)
        EXPECT_EQ(ShareDestination::fromShortName(destination.shortName()), destination);
}
