#include "agent/planner/ExclusionClause.h"

#include <gtest/gtest.h>

#include <ostream>

namespace tarnwick::Agent {

void PrintTo(const Exclusion& exclusion, std::ostream* out)
{
    *out << "names [" << exclusion.names.join(QStringLiteral(", ")).toStdString() << "], " << exclusion.kinds.size()
         << " kinds, selection " << exclusion.selection;
}

namespace {

TEST(ExclusionClauseTest, TheClauseEndsAtADestinationAnotherActionOrPunctuation)
{
    const QStringList raw{"*.arw", "*.cr2", "*.cr3", "*.dng", "*.nef", "*.orf", "*.raf", "*.rw2"};
    const struct {
        const char* command;
        std::optional<Exclusion> exclusion;
    } table[] = {
        {"перенеси всё кроме pdf в папку Other", Exclusion{{"*.pdf"}, {}, false}},
        {"удали всё кроме выделенных", Exclusion{{}, {}, true}},
        // "и выделенных" is more of the clause; "и выдели" a following action.
        {"удали всё кроме psd и выделенных", Exclusion{{"*.psb", "*.psd"}, {}, true}},
        {"all except pdf and selected ones", Exclusion{{"*.pdf"}, {}, true}},
        {"скопируй всё кроме psd и выдели видео", Exclusion{{"*.psb", "*.psd"}, {}, false}},
        {"скопируй всё кроме видео и перенеси остальное", Exclusion{{}, {Kind::video}, false}},
        {"all files except psd and jpg", Exclusion{{"*.psb", "*.psd"}, {}, false}},
        {"Move everything EXCEPT the selected, then tag videos", Exclusion{{}, {}, true}},
        {"vše kromě fotky a přesuň videa", Exclusion{{}, {Kind::image}, false}},
        // The first exclusion word in list order splits, wherever it stands.
        {"all but not psd except jpg", Exclusion{{"*.jfif", "*.jpeg", "*.jpg"}, {}, false}},
        // A plain substring: "except" inside a longer word counts too.
        {"exceptional photos", Exclusion{{}, {Kind::image}, false}},
        // Six words at most.
        {"кроме x1 x2 x3 x4 x5 x6 pdf", std::nullopt},
        {"кроме", std::nullopt},
        {"перенеси всё кроме в папку X", std::nullopt},
        {"перенеси всё в папку X", std::nullopt},
        // An extension written alone leaves out only itself from a large
        // family; the family named by its word leaves out all of it.
        {"все кроме cr2", Exclusion{{"*.cr2"}, {}, false}},
        {"все кроме cr2 и nef", Exclusion{{"*.cr2", "*.nef"}, {}, false}},
        {"all except dng", Exclusion{raw, {}, false}},
        {"all except dng cr2", Exclusion{raw, {}, false}},
        // "raw" names the family and is an extension of its own besides.
        {"all except raw files",
         Exclusion{{"*.arw", "*.cr2", "*.cr3", "*.dng", "*.nef", "*.orf", "*.raf", "*.raw", "*.rw2"}, {}, false}},
        {"všechno kromě pdf v této složce", Exclusion{{"*.pdf"}, {Kind::folder}, false}},
    };
    for (const auto& row : table)
        EXPECT_EQ(exclusionClause(QString::fromUtf8(row.command)), row.exclusion) << row.command;
}

TEST(ExclusionClauseTest, AFullStopEndsTheClauseOnlyBeforeABlankOrTheEnd)
{
    const struct {
        const char* command;
        std::optional<Exclusion> exclusion;
    } table[] = {
        {"удали всё кроме report.pdf", Exclusion{{"report.pdf"}, {}, false}},
        {"delete all except report.pdf.", Exclusion{{"report.pdf"}, {}, false}},
        {"удали всё кроме pdf. Потом перенеси видео", Exclusion{{"*.pdf"}, {}, false}},
        {"keep all but not psd and final.v2.psd", Exclusion{{"*.psb", "*.psd"}, {}, false}},
        {"all except mp4 and cut.mov", Exclusion{{"*.mp4"}, {}, false}},
        {"all except mp4 cut.mov", Exclusion{{"*.mp4", "cut.mov"}, {}, false}},
        // Too short for a name, or a hidden name's dot: no exact name.
        {"all except q.z .hidden", std::nullopt},
    };
    for (const auto& row : table)
        EXPECT_EQ(exclusionClause(QString::fromUtf8(row.command)), row.exclusion) << row.command;
}

TEST(ExclusionClauseTest, KindWordsInTableOrderWithoutArchivingVerbs)
{
    const struct {
        const char* text;
        QList<Kind> kinds;
    } table[] = {
        {"заархивируй фото", {Kind::image}},
        {"разархивируй видео", {Kind::video}},
        {"архивировать документы", {Kind::document}},
        {"архивы и папки", {Kind::folder, Kind::archive}},
        {"music and audio and sounds", {Kind::audio}},
        {"obrázky, dokumenty a složky", {Kind::folder, Kind::image, Kind::document}},
        {"all the things", {}},
    };
    for (const auto& row : table)
        EXPECT_EQ(kindWords(QString::fromUtf8(row.text)), row.kinds) << row.text;
}

} // namespace
} // namespace tarnwick::Agent
