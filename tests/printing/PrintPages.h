#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <QString>

// The test printers: queues of scripts/start-cups.sh whose pages come back as PDF files.
inline const QString kQueue180 = QStringLiteral("Tobaro_PLQ180");
inline const QString kQueue360 = QStringLiteral("Tobaro_PLQ360");
inline const QString kQueue360Bottom9 = QStringLiteral("Tobaro_PLQ360_Bottom9");  // bottom margin 9 pt
// The passbook sheet alone: no other fixed sheet, no custom sizes.
inline const QString kQueuePassbookOnly = QStringLiteral("Tobaro_PLQ180_PassbookOnly");

// Empty when the test queues are there; otherwise why not. Tests skip on a developer machine
// without them but fail under CI, where scripts/test.sh has set them up.
QString MissingTestQueues();

#define REQUIRE_TEST_QUEUES()                                                                   \
    do {                                                                                        \
        const QString missing = MissingTestQueues();                                            \
        if (!missing.isEmpty()) {                                                               \
            if (qEnvironmentVariable("CI") == QLatin1String("true"))                            \
                FAIL() << missing.toStdString() << " (run scripts/start-cups.sh)";              \
            GTEST_SKIP() << missing.toStdString() << " (run scripts/start-cups.sh)";           \
        }                                                                                       \
    } while (false)

// The PDF that cups-pdf made of a job; waits for it, empty after half a minute without it.
QString WaitForJobPdf(int jobId);
// Ids of the jobs the queue has, finished ones included.
QList<int> JobIds(const QString& queue);

// A page of the PDF (the first unless told) as grey dots at `dpi`, by pdftoppm; null when it fails.
QImage RenderPdfPage(const QString& pdfPath, int dpi, int page = 1);

// Bounds of the ink (dots darker than mid grey) inside `area`; empty when there is none.
QRect InkBounds(const QImage& page, const QRect& area);

// Edges of an ink rectangle: a text's ink is known at the corner its position gives; its far
// edges follow the font size, which each resolution rounds its own way.
enum Edges { kLeft = 1, kTop = 2, kRight = 4, kBottom = 8, kTopLeft = kLeft | kTop,
             kBottomRight = kRight | kBottom, kAllEdges = kTopLeft | kBottomRight };

// The `edges` of `ink` within one dot of the same edges of `want`.
::testing::AssertionResult WithinOneDot(const QRect& ink, const QRect& want, int edges = kAllEdges);
