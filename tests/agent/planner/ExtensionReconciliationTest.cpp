#include "agent/planner/ExtensionReconciliation.h"

#include "agent/planner/FolderPhrases.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

QString kindList(const QList<Kind>& kinds)
{
    QStringList raw;
    for (Kind kind : kinds)
        raw.append(kind.rawValue());
    return raw.join(u',');
}

TEST(ExtensionReconciliationTest, TheMatchFollowsTheExtensionsTheCommandNames)
{
    struct Case {
        const char* command;
        QStringList names;
        QList<Kind> kinds;
        QStringList excludeNames;
        bool sole;
        QStringList expectedNames;
        QList<Kind> expectedKinds;
    };
    const QStringList jpeg{u"*.jfif"_s, u"*.jpeg"_s, u"*.jpg"_s};
    const Case cases[]{
        // A wide kind narrows to the masks; no kind word stays.
        {"выдели все jpg", {}, {Kind::image}, {}, true, jpeg, {}},
        {"выдели все jpg, psd", {}, {Kind::image, Kind::psd}, {}, true,
         jpeg + QStringList{u"*.psb"_s, u"*.psd"_s}, {}},
        // A kind that is one extension already says it.
        {"выдели все psd", {}, {Kind::psd}, {}, true, {}, {Kind::psd}},
        {"выдели все pdf", {}, {Kind::pdf}, {}, false, {}, {Kind::pdf}},
        // What the command excludes is no named extension.
        {"перенеси всё кроме pdf", {}, {}, {u"*.pdf"_s}, true, {}, {}},
        // Two match steps: a kind that covers none of the masks goes, one
        // that covers a mask stays.
        {"перенеси mov и фото", {u"*.mov"_s}, {Kind::image}, {}, false, {u"*.mov"_s}, {}},
        {"перенеси jpg и видео", {u"*.jpg"_s}, {Kind::image}, {}, false, {u"*.jpg"_s}, {Kind::image}},
        // The only match step gets the masks the model left out, after its own.
        {"выдели jpg и png", {u"*.jpg"_s}, {Kind::image}, {}, true,
         {u"*.jpg"_s, u"*.jfif"_s, u"*.jpeg"_s, u"*.png"_s}, {}},
        // A kind word covers a mask whose extension was never said as a word.
        {"выдели картинки пнг", {}, {Kind::image}, {}, true, {}, {Kind::image}},
        {"выдели картинки png", {}, {Kind::image}, {}, true, {u"*.png"_s}, {Kind::image}},
        // A kind that misses an extension: rewritten only for the sole step.
        {"перенеси mov", {}, {Kind::image}, {}, false, {}, {Kind::image}},
        {"перенеси mov", {}, {Kind::image}, {}, true, {u"*.mov"_s}, {}},
        // No kind, or only "file": the masks say which files.
        {"перенеси mov", {}, {Kind::file}, {}, false, {u"*.mov"_s}, {}},
        {"перенеси mov", {}, {}, {}, false, {u"*.mov"_s}, {}},
        {"перенеси mov", {}, {Kind::file, Kind::file}, {}, false, {}, {Kind::file, Kind::file}},
        // Folders stay only when the model asked for them.
        {"выдели папки и mov", {}, {Kind::folder, Kind::image}, {}, true, {u"*.mov"_s}, {Kind::folder}},
        {"выдели папки и mov", {}, {Kind::image}, {}, true, {u"*.mov"_s}, {}},
        // An exact name stays where it stood.
        {"перенеси report.txt и mov", {u"report.txt"_s}, {}, {}, true, {u"report.txt"_s, u"*.mov"_s}, {}},
        // No extension named: nothing changes.
        {"выдели фото", {u"*.jpg"_s}, {Kind::video}, {}, false, {u"*.jpg"_s}, {Kind::video}},
    };
    for (const Case& row : cases) {
        Match match;
        match.names = row.names;
        match.kinds = row.kinds;
        match.excludeNames = row.excludeNames;
        const Match result = reconcilingExtensions(match, QString::fromUtf8(row.command), row.sole);
        const QString label = QString::fromUtf8(row.command) + (row.sole ? u" (sole)"_s : u""_s);
        EXPECT_EQ(result.names, row.expectedNames) << label.toStdString();
        EXPECT_EQ(kindList(result.kinds), kindList(row.expectedKinds)) << label.toStdString();
        EXPECT_EQ(result.excludeNames, row.excludeNames) << label.toStdString();
    }
}

TEST(ExtensionReconciliationTest, AFolderNamedAsAPlaceNamesNoExtension)
{
    // The rule check blanks folder phrases first, so a folder called PSD
    // does not ask for Photoshop files.
    const QString command = removingFolderPhrases(u"перенеси картинки в папку PSD"_s.toLower());
    Match match;
    match.kinds = {Kind::image};
    EXPECT_EQ(reconcilingExtensions(match, command, true), match);
}

} // namespace
} // namespace tarnwick::Agent
