#include "media/documents/DocumentIndex.h"
#include "platform/files/NativePath.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

TEST(DocumentIndexTest, IndexedFilesAreToldByExtensionAlone)
{
    const struct {
        const char* name;
        bool indexed;
    } table[] = {
        {"a.PDF", true},  {"a.ai", true},    {"a.markdown", true}, {"a.vtt", true},   {"a.rtfd", true},
        {"a.HTM", true},  {"a.ods", true},   {"a.pptx", true},     {"a.jpg", false},  {"a.ppt", false},
        {"a.xls", false}, {"a.pages", false}, {"txt", false},      {"a.srt", true},   {"a.svg", false},
    };
    for (const auto& row : table)
        EXPECT_EQ(DocumentIndex::canIndex(fileURL(QStringLiteral("/missing/") + QString::fromUtf8(row.name))), row.indexed)
            << row.name;
}

TEST(DocumentIndexTest, EachTypeWordHasItsFolderAndEveryOtherWordGoesToOther)
{
    const struct {
        const char* type;
        const char* folder;
    } table[] = {
        {"invoice", "Invoices"}, {"receipt", "Receipts"}, {"contract", "Contracts"},         {"offer", "Offers"},
        {"brief", "Briefs"},     {"presentation", "Presentations"}, {"report", "Reports"}, {"letter", "Letters"},
        {"cv", "CVs"},           {"manual", "Manuals"},   {"form", "Forms"},                 {"other", "Other"},
        {"INVOICE", "Invoices"}, {"Cv", "CVs"},           {"invoices", "Other"},             {"", "Other"},
        {"recipe", "Other"},
    };
    for (const auto& row : table)
        EXPECT_EQ(DocumentIndex::folderName(QString::fromUtf8(row.type)), QString::fromUtf8(row.folder)) << row.type;
}

} // namespace
} // namespace tarnwick
