/*
 * Checks how a command in Russian or English is read for hints about the tools it asks for and
 * those it forbids. Each row passes one command to read and compares both lists, including the
 * words taken as evidence.
 */
#include "agent/services/IntentHints.h"

#include <gtest/gtest.h>

namespace tarnwick::Agent::IntentHints {

// GoogleTest finds this printer through the namespace of Hint, so it must stand outside the
// unnamed namespace. Without it a failed comparison would print bytes instead of tool and
// evidence.
void PrintTo(const Hint& hint, std::ostream* out)
{
    *out << "(" << rawValue(hint.tool).toStdString() << ", " << hint.evidence.toStdString() << ")";
}

namespace {

TEST(IntentHintsTest, ReadsAskedAndForbiddenTools)
{
    // Evidence is not always a piece of the command: "апскейльни" is reported as "upscale". Words
    // must match whole where "md5" is concerned, so "md5sum" gives nothing. "удали" next to
    // "метку" asks for untagging and not for deletion.
    const struct {
        const char* command;
        QList<Hint> hints;
        QList<Hint> negated;
    } table[] = {
        {"перенеси psd в архив, не копируй", {{Tool::move, "перенеси"}}, {{Tool::copy, "копируй"}}},
        {"don't move anything, copy the jpgs", {{Tool::copy, "copy"}}, {{Tool::move, "move"}}},
        // A tool asked for is never also forbidden.
        {"move and don't move", {{Tool::move, "move"}}, {}},
        {"выдели выделенные файлы", {{Tool::select, "выдели"}}, {}},
        // Quoted names never count.
        {"скачай \"move this\" video", {{Tool::downloadVideo, "скачай"}}, {}},
        {"скачай «не копируй» video", {{Tool::downloadVideo, "скачай"}}, {}},
        {"удали метку red", {{Tool::untag, "удали"}}, {}},
        {"сними тег и поставь tag green", {{Tool::untag, "сними"}}, {}},
        {"выдели и покажи psd", {{Tool::select, "выдели"}}, {}},
        {"посчитай md5", {{Tool::checksum, "md5"}}, {}},
        {"посчитай md5sum", {}, {}},
        {"создай папку Отчёты", {{Tool::createFolders, "создай папк"}}, {}},
        {"что на картинке", {{Tool::describe, "что на"}}, {}},
        {"апскейльни картинки", {{Tool::upscale, "upscale"}}, {}},
        {"", {}, {}},
    };
    for (const auto& row : table) {
        const Reading reading = read(QString::fromUtf8(row.command));
        EXPECT_EQ(reading.hints, row.hints) << row.command;
        EXPECT_EQ(reading.negated, row.negated) << row.command;
    }
}

} // namespace
} // namespace tarnwick::Agent::IntentHints
