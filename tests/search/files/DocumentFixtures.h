#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QPainter>
#include <QPdfWriter>
#include <QString>

#include <archive.h>
#include <archive_entry.h>

#include <gtest/gtest.h>

#include <utility>

// Documents the file search reads text from, made by the tests themselves.
namespace tarnwick::test {

// A zip archive at `path` holding the members in order, deflated.
inline void writeZip(const QString& path, const QList<std::pair<QByteArray, QByteArray>>& members)
{
    archive* zip = archive_write_new();
    ASSERT_EQ(archive_write_set_format_zip(zip), ARCHIVE_OK);
    ASSERT_EQ(archive_write_open_filename(zip, QFile::encodeName(path).constData()), ARCHIVE_OK);
    for (const auto& [name, content] : members) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, name.constData());
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        archive_entry_set_size(entry, content.size());
        ASSERT_EQ(archive_write_header(zip, entry), ARCHIVE_OK);
        for (qsizetype done = 0; done < content.size();) {
            const la_ssize_t wrote = archive_write_data(zip, content.constData() + done, size_t(content.size() - done));
            ASSERT_GT(wrote, 0);
            done += wrote;
        }
        archive_entry_free(entry);
    }
    archive_write_close(zip);
    archive_write_free(zip);
}

// A word-processor document whose body holds `paragraphs`, each its w:t runs.
inline QByteArray docxBody(const QList<QStringList>& paragraphs)
{
    QByteArray xml = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                     R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>)";
    for (const QStringList& runs : paragraphs) {
        xml += "<w:p>";
        for (const QString& run : runs)
            xml += "<w:r><w:t xml:space=\"preserve\">" + run.toHtmlEscaped().toUtf8() + "</w:t></w:r>";
        xml += "</w:p>";
    }
    return xml + "</w:body></w:document>";
}

inline void writeDocx(const QString& path, const QByteArray& body)
{
    writeZip(path, {{"[Content_Types].xml", "<Types/>"}, {"word/document.xml", body}});
}

// A PDF of one page with `text` written on it, or, for an empty text, one
// with only a drawn frame and no text layer.
inline void writePdf(const QString& path, const QString& text)
{
    QPdfWriter writer(path);
    QPainter painter(&writer);
    if (text.isEmpty())
        painter.drawRect(QRect(100, 100, 2000, 1000));
    else
        painter.drawText(QPointF(200, 400), text);
    painter.end();
}

} // namespace tarnwick::test
