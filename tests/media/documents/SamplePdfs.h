#pragma once

#include "media/documents/HandWrittenPdf.h"

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

// PDFs the conversion tests read: pages of given sizes with a line of text
// each, one without pages, and a locked copy made by the qpdf program.
namespace tarnwick::test {

// One page per media box, each showing "Page <n>" in its text layer.
inline QByteArray pagesOfSizes(const QList<QByteArray>& mediaBoxes, const QList<QByteArray>& extras = {})
{
    HandWrittenPdf pdf;
    QList<HandWrittenPdf::Page> pages;
    for (qsizetype index = 0; index < mediaBoxes.size(); ++index)
        pages.append({"BT /F1 12 Tf 10 10 Td (Page " + QByteArray::number(index + 1) + ") Tj ET", {},
                      extras.value(index), mediaBoxes.at(index)});
    return pdf.document(pages);
}

inline QByteArray pages(int count)
{
    return pagesOfSizes(QList<QByteArray>(count, "[0 0 600 800]"));
}

inline QByteArray noPages()
{
    HandWrittenPdf pdf;
    const int catalog = pdf.add({});
    const int tree = pdf.add("<< /Type /Pages /Kids [] /Count 0 >>");
    pdf.set(catalog, "<< /Type /Catalog /Pages " + QByteArray::number(tree) + " 0 R >>");
    return pdf.bytes(catalog);
}

// `source` encrypted into `target` with AES-256, opening only with the
// user password "secret" (or without one when `userPassword` is empty).
inline void encrypt(const QString& source, const QString& target, const QString& userPassword = QStringLiteral("secret"))
{
    QProcess qpdf;
    qpdf.start(QStringLiteral("qpdf"), {QStringLiteral("--encrypt"), userPassword, QStringLiteral("owner-secret"),
                                        QStringLiteral("256"), QStringLiteral("--"), source, target});
    ASSERT_TRUE(qpdf.waitForFinished(30'000)) << "qpdf (sudo apt install qpdf) did not run";
    ASSERT_EQ(qpdf.exitCode(), 0) << qpdf.readAllStandardError().toStdString();
}

} // namespace tarnwick::test
