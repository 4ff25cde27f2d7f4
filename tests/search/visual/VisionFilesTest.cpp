/*
 * Runs tables of file names through canDescribe and isVideo. The URLs point into a folder called
 * /missing/, so the answers must come from the names and not from file contents.
 */
#include "platform/files/NativePath.h"
#include "search/visual/VisionFiles.h"

#include <gtest/gtest.h>

namespace tarnwick::VisionLM {
namespace {

TEST(VisionFilesTest, DescribableFilesAreToldByExtensionAlone)
{
    // Upper and lower case are mixed on purpose of the check: x.AI and x.MOV must match like
    // lower-case names. A name without an extension is not describable.
    const struct {
        const char* name;
        bool describable;
    } table[] = {
        {"x.AI", true},      {"x.svg", true},      {"x.MOV", true},     {"x.txt", false},
        {"x.pdf", true},     {"x.exr", true},      {"x.psb", true},     {"x.avif", true},
        {"x.mts", true},     {"x.cr2", true},      {"x.docx", false},   {"x", false},
        {"x.zip", false},    {"x.mkv", true},      {"x.wav", false},    {"x.jp2", true},
    };
    for (const auto& row : table)
        EXPECT_EQ(canDescribe(fileURL(QStringLiteral("/missing/") + QString::fromUtf8(row.name))), row.describable)
            << row.name;
}

TEST(VisionFilesTest, VideosAreToldByKindOrTheVisualToolsVideoNames)
{
    // Sound alone, as in x.wav, is no video, and neither is a still picture or a document.
    const struct {
        const char* name;
        bool video;
    } table[] = {{"x.MOV", true}, {"x.mts", true}, {"x.mkv", true}, {"x.m2ts", true},
                 {"x.png", false}, {"x.pdf", false}, {"x.wav", false}, {"x", false}};
    for (const auto& row : table)
        EXPECT_EQ(isVideo(fileURL(QStringLiteral("/missing/") + QString::fromUtf8(row.name))), row.video) << row.name;
}

} // namespace
} // namespace tarnwick::VisionLM
