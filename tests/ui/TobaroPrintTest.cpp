#include "app/Handlers.h"
#include "app/StartUp.h"
#include "base/Dialogs.h"
#include "base/Guarded.h"
#include "base/TextFile.h"
#include "documents/SavedDocument.h"
#include "editor/LayoutEditor.h"
#include "render/FontFamilies.h"
#include "render/Jpeg.h"
#include "printing/PrintPages.h"
#include "orders/ListMapping.h"
#include "ledger/SqlLedger.h"
#include "ledger/TestServer.h"
#include "ShellFolders.h"
#include "TestSupport.h"
#include "ui/QtPrinterPort.h"
#include "printing/EscpReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>
#include <QThread>

#include <functional>
#include <iterator>
#include <memory>

#include <gtest/gtest.h>

namespace {

const QString kDeliveryPaper = QStringLiteral("配送伝票（178×108）");

// The ink of each character in a row of boxes, left to right: the bounds of each run of columns
// with ink.
QVector<QRect> CharacterInks(const QImage& page, const QRect& area) {
    QVector<QRect> inks;
    int start = -1;
    for (int x = area.left(); x <= area.right() + 1; ++x) {
        const bool inked = x <= area.right() && !InkBounds(page, QRect(x, area.top(), 1, area.height())).isEmpty();
        if (inked && start < 0) start = x;
        if (!inked && start >= 0) {
            inks << InkBounds(page, QRect(start, area.top(), x - start, area.height()));
            start = -1;
        }
    }
    return inks;
}

struct Finished {
    int status = -1;
    QString out;
    QString err;
};

// Sample forms and quiet settings in a temporary folder, where tobaro-print runs.
struct TobaroPrint : ::testing::Test {
    TestSession t;
    QString settings = t.Path(ApplicationTitle() + QStringLiteral(".ini"));

    void SetUp() override {
        PutSampleForms(t.dir.path());
        PutQuietSettings(t.dir.path());
    }
    Finished Run(QStringList arguments, const QString& lang = QStringLiteral("C.UTF-8")) {
        // A run that records keeps its ledger here: the program's own folder holds the shop's.
        if (!arguments.contains(QStringLiteral("--ledger")) && !arguments.contains(QStringLiteral("--help")))
            arguments << QStringLiteral("--ledger") << ledger;
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LANG"), lang);
        env.insert(QStringLiteral("LC_ALL"), lang);
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(t.dir.path());
        process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/tobaro-print"), arguments);
        if (!process.waitForFinished(120000)) return {};
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
    }
    // The window's session on the same forms and settings, printing on the 180-dpi test queue
    // through the window's port, on `paper`.
    QtPrinterPort port;
    std::unique_ptr<WorkingDirectory> cwd;
    void StartWindow(const QString& paper) {
        cwd = std::make_unique<WorkingDirectory>(t.dir.path());
        Controls& c = t.controls;
        t.session.printer = &port;
        c.SetItems(QStringLiteral("PageControl1"), {QStringLiteral("領収書"), QStringLiteral("配送伝票")});
        RegisterHandlers(t.session);
        RegisterItemsBeyond(t.session);
        ASSERT_TRUE(RunStartUp(t.session));
        c.Activate(QStringLiteral("ComboBox1"), c.Items(QStringLiteral("ComboBox1")).indexOf(kQueue180));
        c.Activate(QStringLiteral("ComboBox3"), c.Items(QStringLiteral("ComboBox3")).indexOf(paper));
    }
    // A run on the sample forms with the quiet settings and a ledger of its own (the window's
    // session keeps its own in the data folder).
    QString ledger = t.Path(QStringLiteral("batch/ledger.sqlite"));
    Finished Print(QStringList arguments) {
        arguments << QStringLiteral("--settings") << settings << QStringLiteral("--ledger") << ledger
                  << QStringLiteral("--mappings") << t.Path(QStringLiteral("mappings"));
        return Run(arguments);
    }
    Finished Ledger(QStringList arguments) {
        arguments.prepend(QStringLiteral("ledger"));
        arguments << QStringLiteral("--ledger") << ledger;
        return Run(arguments);
    }
    // A run that prints on `queue`, and the pages of the jobs it sent there.
    Finished PrintOn(const QString& queue, QStringList arguments, QVector<QImage>* pages) {
        const QList<int> before = JobIds(queue);
        const Finished run = Print(arguments << QStringLiteral("--printer") << queue);
        for (int id : JobIds(queue))
            if (!before.contains(id)) *pages << RenderPdfPage(WaitForJobPdf(id), 180);
        return run;
    }
};

// Page sizes in points, page by page, as pdfinfo reads them.
QVector<QSizeF> PageSizes(const QString& pdf) {
    const QString text = ToolOutput(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                                QStringLiteral("-l"), QStringLiteral("99"), pdf});
    QVector<QSizeF> sizes;
    const QRegularExpression size(QStringLiteral("Page\\s+\\d+ size:\\s+([\\d.]+) x ([\\d.]+) pts"));
    for (auto m = size.globalMatch(text); m.hasNext();) {
        const auto match = m.next();
        sizes << QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble());
    }
    return sizes;
}

constexpr double kPointsPerDot = 72.0 / 180;

// Millimetres of the paper to dots at 180 dpi.
QRect PaperDots(double left, double top, double right, double bottom) {
    const auto d = [](double mm) { return qRound(mm * 180 / 25.4); };
    return QRect(QPoint(d(left), d(top)), QPoint(d(right), d(bottom)));
}

TEST_F(TobaroPrint, ACsvBatchPrintsItsGoodRowsAndNamesEachBadOne) {
    const QString csv = t.Path(QStringLiteral("slips.csv"));
    // Line 1 the header; 2 and 6 good; 3 an unknown paper; 4 an amount that is no number; 5 seven
    // digits of cash on delivery for six boxes.
    t.WriteFile(QStringLiteral("slips.csv"),
                QStringLiteral("用紙,お届け先 郵便番号,お届け先 氏名,代引金額,宛名,金額,一般税率 税率,一般税率 税抜金額,"
                               "一般税率 消費税額\r\n"
                               "%1,1000001,佐藤 花子,,,,,,\r\n"
                               "存在しない用紙,1000001,佐藤 花子,,,,,,\r\n"
                               "領収書（146×103）,,,,山田商店,十二円,,,\r\n"
                               "配送伝票（200×120・代引6桁）,5300001,鈴木 一郎,1234567,,,,,\r\n"
                               "領収書（146×103）,,,,山田商店,12345,10,11223,1122\r\n")
                    .arg(kDeliveryPaper)
                    .toUtf8());
    const QString pdf = t.Path(QStringLiteral("out.pdf"));
    const Finished run = Print({csv, QStringLiteral("--pdf"), pdf});
    EXPECT_EQ(run.status, 1) << run.err.toStdString();

    QStringList rows;
    for (const QString& line : run.err.split(u'\n'))
        if (line.startsWith(csv + u':')) rows << line.mid(csv.size() + 1);
    ASSERT_EQ(rows.size(), 3) << run.err.toStdString();
    EXPECT_TRUE(rows[0].startsWith(QStringLiteral("3: ")) && rows[0].contains(QStringLiteral("存在しない用紙"))) << rows[0].toStdString();
    EXPECT_TRUE(rows[1].startsWith(QStringLiteral("4: ")) && rows[1].size() > 4) << rows[1].toStdString();
    EXPECT_TRUE(rows[2].startsWith(QStringLiteral("5: ")) && rows[2].size() > 4) << rows[2].toStdString();

    // The good rows' pages, each the size of its paper's scan at 180 dpi.
    const QVector<QSizeF> sizes = PageSizes(pdf);
    ASSERT_EQ(sizes.size(), 2);
    const QImage delivery = ReadJpeg(t.Path(QStringLiteral("forms/delivery_178x108.jpg")));
    EXPECT_NEAR(sizes[0].width(), delivery.width() * kPointsPerDot, 1.0);
    EXPECT_NEAR(sizes[0].height(), delivery.height() * kPointsPerDot, 1.0);
    EXPECT_NEAR(sizes[1].width(), 1035 * kPointsPerDot, 1.0);
    EXPECT_NEAR(sizes[1].height(), 730 * kPointsPerDot, 1.0);
    const QString text = ToolOutput(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("佐藤 花子")) || text.contains(QStringLiteral("佐藤　花子"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("12,345"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("鈴木")));

    // The postcode boxes of the first page where the window's print puts them on the sheet.
    REQUIRE_TEST_QUEUES();
    ASSERT_NO_FATAL_FAILURE(StartWindow(kDeliveryPaper));
    Controls& c = t.controls;
    c.SetText(QStringLiteral("Edit19"), QStringLiteral("1000001"));
    c.SetText(QStringLiteral("Edit24"), QStringLiteral("佐藤 花子"));
    const int before = port.LastJobId();
    ASSERT_TRUE(Guarded(t.dialogs, [&] { c.Click(QStringLiteral("Button30")); }));
    ASSERT_NE(port.LastJobId(), before);
    const QImage sheet = RenderPdfPage(WaitForJobPdf(port.LastJobId()), 180);
    const QImage page = RenderPdfPage(pdf, 180);
    ASSERT_FALSE(sheet.isNull());
    ASSERT_FALSE(page.isNull());
    const QVector<QRect> want = CharacterInks(sheet, PaperDots(16, 13, 55, 21));
    const QVector<QRect> got = CharacterInks(page, PaperDots(16, 13, 55, 21));
    ASSERT_EQ(want.size(), 7);  // 1000001, a digit a box
    ASSERT_EQ(got.size(), want.size());
    for (int box = 0; box < want.size(); ++box) EXPECT_TRUE(WithinOneDot(got[box], want[box])) << "box " << box;
}

TEST_F(TobaroPrint, APostcodeThatDisagreesWithItsAddressIsAWarningAndEmptyAddressesAreFilled) {
    // Line 2 agrees, line 3 gives Kyoto's postcode to an Osaka address, line 4 has no address.
    const QString csv = t.Path(QStringLiteral("postcodes.csv"));
    t.WriteFile(QStringLiteral("postcodes.csv"),
                QStringLiteral("用紙,お届け先 郵便番号,お届け先 住所１,お届け先 氏名\r\n"
                               "%1,100-0001,東京都千代田区千代田1-1,佐藤 花子\r\n"
                               "%1,604-8001,大阪府大阪市北区梅田1-2-3,鈴木 一郎\r\n"
                               "%1,5300001,,田中 次郎\r\n")
                    .arg(kDeliveryPaper)
                    .toUtf8());
    const QString pdf = t.Path(QStringLiteral("out.pdf"));
    const Finished run = Print({csv, QStringLiteral("--fill-address"), QStringLiteral("--pdf"), pdf});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    QStringList rows;
    for (const QString& line : run.err.split(u'\n'))
        if (line.startsWith(csv + u':')) rows << line.mid(csv.size() + 1);
    EXPECT_EQ(rows, QStringList{QStringLiteral("3: 郵便番号と住所が一致しません：〒604-8001 は京都府京都市中京区です")})
        << run.err.toStdString();
    EXPECT_EQ(PageSizes(pdf).size(), 3);
    const QString text = ToolOutput(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    // The typed address as it was, and the filled one.
    EXPECT_EQ(text.count(QStringLiteral("大阪府大阪市北区梅田1-2-3")), 1) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("大阪府大阪市北区梅田")), 2) << text.toStdString();

    // The previews the same: every slip written, the warning once, nothing counted as refused.
    const QString folder = t.Path(QStringLiteral("previews"));
    const Finished previews = Print({csv, QStringLiteral("--fill-address"), QStringLiteral("--jpeg"), folder});
    EXPECT_EQ(previews.status, 0) << previews.err.toStdString();
    EXPECT_EQ(previews.err.count(QStringLiteral("郵便番号と住所が一致しません")), 1) << previews.err.toStdString();
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("*.jpg")}).size(), 3);
}

TEST_F(TobaroPrint, AnOrderIsIssuedOnceOnAnyPaperAndARefusalSaysHowToReissue) {
    // Line 4 repeats the order of line 2 within the file; line 5 is another order of the same
    // customer and goods, which is no repeat: the order number decides.
    const QString orders = t.Path(QStringLiteral("b2.csv"));
    t.WriteFile(QStringLiteral("b2.csv"), Cp932(QStringLiteral("お客様管理番号,お届け先郵便番号,お届け先住所,お届け先名,品名１\r\n"
                                                             "A1,1000001,東京都千代田区千代田1-1,佐藤 花子,りんご\r\n"
                                                             "A2,5300001,大阪府大阪市北区梅田1-2-3,鈴木 一郎,みかん\r\n"
                                                             "A1,1000001,東京都千代田区千代田1-1,佐藤 太郎,りんご\r\n"
                                                             "A3,1000001,東京都千代田区千代田1-1,佐藤 花子,りんご\r\n")));
    const QString slips = t.Path(QStringLiteral("slip.csv"));
    t.WriteFile(QStringLiteral("slip.csv"),
                QStringLiteral("用紙,お届け先 郵便番号,お届け先 氏名\r\n%1,1000001,田中 次郎\r\n").arg(kDeliveryPaper).toUtf8());
    const Finished first = Print({orders, slips, QStringLiteral("--pdf"), t.Path(QStringLiteral("first.pdf")),
                                  QStringLiteral("--paper"), kDeliveryPaper});
    EXPECT_EQ(first.status, 1) << first.err.toStdString();
    EXPECT_TRUE(first.err.contains(orders + QStringLiteral(":4: 注文番号 A1 は 2 行目と同じです"))) << first.err.toStdString();
    EXPECT_TRUE(first.err.contains(orders + QStringLiteral(":4: 注文番号 A1 はこの PDF の 1 ページ目に出力済みです")));
    EXPECT_TRUE(first.err.contains(orders + QStringLiteral(":5: 2 行目と同じ内容です"))) << first.err.toStdString();
    EXPECT_FALSE(first.err.contains(orders + QStringLiteral(":5: 同じ内容")));
    EXPECT_EQ(PageSizes(t.Path(QStringLiteral("first.pdf"))).size(), 4);
    // A later order of the same customer and goods, in a list of its own, prints as well.
    const QString later = t.Path(QStringLiteral("later.csv"));
    t.WriteFile(QStringLiteral("later.csv"), Cp932(QStringLiteral("お客様管理番号,お届け先郵便番号,お届け先住所,お届け先名,品名１\r\n"
                                                                "A4,1000001,東京都千代田区千代田1-1,佐藤 花子,りんご\r\n")));
    const Finished another = Print({later, QStringLiteral("--pdf"), t.Path(QStringLiteral("later.pdf")), QStringLiteral("--paper"), kDeliveryPaper});
    EXPECT_EQ(another.status, 0) << another.err.toStdString();
    EXPECT_EQ(PageSizes(t.Path(QStringLiteral("later.pdf"))).size(), 1);

    // The same orders on another paper: refused, saying what was found and how to reissue.
    const QStringList again{orders, slips, QStringLiteral("--pdf"), t.Path(QStringLiteral("again.pdf")), QStringLiteral("--paper"),
                            QStringLiteral("配送伝票（200×120・代引6桁）")};
    const Finished refused = Print(again);
    EXPECT_EQ(refused.status, 1) << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains(orders + QStringLiteral(":2: 注文番号 A1 は発行済みです（発行番号 1）。印刷しませんでした。")))
        << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains(orders + QStringLiteral(":3: 注文番号 A2 は発行済みです（発行番号 2）")));
    EXPECT_TRUE(refused.err.contains(orders + QStringLiteral(":5: 注文番号 A3 は発行済みです（発行番号 3）")));
    EXPECT_TRUE(refused.err.contains(slips + QStringLiteral(":2: 同じ内容の伝票 は発行済みです（発行番号 4）")));
    EXPECT_TRUE(refused.err.contains(QStringLiteral("「表示 → 発行台帳」で発行番号 1 の行を選び、「再発行として印刷」")));
    EXPECT_FALSE(refused.err.contains(QStringLiteral("しますか")));
    EXPECT_FALSE(QFile::exists(t.Path(QStringLiteral("again.pdf"))));

    const Finished skipped = Print(QStringList(again) << QStringLiteral("--skip-issued"));
    EXPECT_EQ(skipped.status, 0) << skipped.err.toStdString();
    EXPECT_EQ(skipped.err.count(QStringLiteral("発行済みのため飛ばしました")), 5) << skipped.err.toStdString();

    const std::unique_ptr<SqlLedger> kept = SqlLedger::OpenFile(ledger);
    EXPECT_EQ(kept->Find({}).size(), 5);
    EXPECT_EQ(kept->WithOrderNumber(QStringLiteral("A1")).size(), 1);
    EXPECT_EQ(kept->WithOrderNumber(QStringLiteral("A2")).value(0).paper, kDeliveryPaper);
    EXPECT_FALSE(kept->Verify().firstBroken);
}

TEST_F(TobaroPrint, AnOrderListCutInsideARowRefusesItAndFillsEmptyAddressesWhenAsked) {
    // Line 3 has no address, line 4 a postcode no index holds, line 5 ends after the name.
    const QString orders = t.Path(QStringLiteral("cut.csv"));
    t.WriteFile(QStringLiteral("cut.csv"), Cp932(QStringLiteral("お客様管理番号,お届け先郵便番号,お届け先住所,お届け先名,品名１\r\n"
                                                              "A1,1000001,東京都千代田区千代田1-1,佐藤 花子,りんご\r\n"
                                                              "A2,5300001,,鈴木 一郎,みかん\r\n"
                                                              "A3,9999999,,田中 次郎,お茶\r\n"
                                                              "A4,1000001,東京都千代田区千代田1-1,山田 三郎")));
    const QString pdf = t.Path(QStringLiteral("cut.pdf"));
    const Finished run = Print({orders, QStringLiteral("--fill-address"), QStringLiteral("--pdf"), pdf,
                                QStringLiteral("--paper"), kDeliveryPaper});
    EXPECT_EQ(run.status, 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(orders + QStringLiteral(":5: 列の数が見出しより少なくなっています"))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(orders + QStringLiteral(":4: 〒999-9999 は郵便番号データにないため、住所を埋めていません")));
    EXPECT_TRUE(run.err.contains(orders + QStringLiteral(":4: お届け先住所がありません")));
    EXPECT_FALSE(run.err.contains(orders + QStringLiteral(":3:"))) << run.err.toStdString();
    EXPECT_EQ(PageSizes(pdf).size(), 2);
    const QString text = ToolOutput(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("大阪府大阪市北区梅田"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("山田")));
}

// The ink of a page in horizontal bands: a text or line out of place moves its band's bounds.
QVector<QRect> InkByBands(const QImage& page, int bands) {
    QVector<QRect> inks;
    const int height = page.height() / bands + 1;
    for (int top = 0; top < page.height(); top += height) inks << InkBounds(page, QRect(0, top, page.width(), height));
    return inks;
}

TEST_F(TobaroPrint, ASavedReceiptPrintsAsTheWindowPrintsIt) {
    REQUIRE_TEST_QUEUES();
    ASSERT_NO_FATAL_FAILURE(StartWindow(QStringLiteral("領収書（146×103）")));
    Controls& c = t.controls;
    for (const auto& [field, text] : {std::pair{"Edit2", "山田商店"}, std::pair{"Edit1", "55000"},
                                      std::pair{"Edit3", "お品代"}, std::pair{"Edit16", "株式会社"}})
        c.SetText(QString::fromLatin1(field), QString::fromUtf8(text));
    c.Click(QStringLiteral("Button8"));  // "プレビュー" splits the tax as the user sees it
    const QString document = t.Path(QStringLiteral("receipt.txt"));
    WriteReceiptDocument(t.session, document);
    ASSERT_TRUE(Guarded(t.dialogs, [&] { c.Click(QStringLiteral("Button11")); }));
    const QImage window = RenderPdfPage(WaitForJobPdf(port.LastJobId()), 180);

    const QList<int> before = JobIds(kQueue180);
    const Finished run = Print({document, QStringLiteral("--printer"), kQueue180});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    QList<int> jobs = JobIds(kQueue180);
    for (int id : before) jobs.removeAll(id);
    ASSERT_EQ(jobs.size(), 1);
    const QImage program = RenderPdfPage(WaitForJobPdf(jobs.first()), 180);

    ASSERT_FALSE(window.isNull());
    ASSERT_EQ(program.size(), window.size());
    const QVector<QRect> want = InkByBands(window, 12);
    const QVector<QRect> got = InkByBands(program, 12);
    int inked = 0;
    for (int band = 0; band < want.size(); ++band) {
        SCOPED_TRACE(band);
        EXPECT_EQ(got[band].isEmpty(), want[band].isEmpty());
        if (want[band].isEmpty()) continue;
        ++inked;
        EXPECT_TRUE(WithinOneDot(got[band], want[band]));
    }
    EXPECT_GE(inked, 4);  // the slip number and date, the addressee, the amount, the proviso
}

// Cells left empty and columns a file lacks take the window's starting values ("指定なし"
// checked, "数量" 1): such a slip prints as one that gives those values, and unlike one that
// gives others. Without a settings file nothing is said about a previous run.
TEST_F(TobaroPrint, EmptyCellsAndMissingColumnsPrintAsTheWindowStarts) {
    const auto csv = [this](const QString& name, const QString& header, const QString& row) {
        t.WriteFile(name, (header + QStringLiteral("\r\n") + kDeliveryPaper + row + QStringLiteral("\r\n")).toUtf8());
        return t.Path(name);
    };
    const QStringList files{
        csv(QStringLiteral("1-empty.csv"), QStringLiteral("用紙,お届け先 氏名,時間帯指定"), QStringLiteral(",佐藤 花子,")),
        csv(QStringLiteral("2-given.csv"), QStringLiteral("用紙,お届け先 氏名,時間帯指定,数量"), QStringLiteral(",佐藤 花子,0,1")),
        csv(QStringLiteral("3-other.csv"), QStringLiteral("用紙,お届け先 氏名,時間帯指定,数量"), QStringLiteral(",佐藤 花子,1,5")),
    };
    const QString folder = t.Path(QStringLiteral("previews"));
    const Finished run = Run(files + QStringList{QStringLiteral("--jpeg"), folder, QStringLiteral("--settings"),
                                                 t.Path(QStringLiteral("none.ini"))});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains(QStringLiteral("前回"))) << run.err.toStdString();
    const QStringList pictures = QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
    ASSERT_EQ(pictures.size(), 3);
    const QImage empty = ReadJpeg(QDir(folder).filePath(pictures[0]));
    const QImage given = ReadJpeg(QDir(folder).filePath(pictures[1]));
    const QImage other = ReadJpeg(QDir(folder).filePath(pictures[2]));
    ASSERT_FALSE(empty.isNull());
    EXPECT_TRUE(empty == given);
    EXPECT_FALSE(empty == other);
}

TEST_F(TobaroPrint, HelpInEitherLanguageAndPlainRefusalsOfAnUnusableLine) {
    const QStringList options = {"--printer", "--pdf",      "--with-scan", "--jpeg", "--escp", "--forms",
                                 "--font",    "--settings", "--ledger",    "--help", "ledger find",
                                 "--format",  "--paper", "--skip-issued", "ledger migrate"};
    for (const auto& [lang, heading] : {std::pair{"ja_JP.UTF-8", "使い方"}, std::pair{"C.UTF-8", "Usage"}}) {
        SCOPED_TRACE(lang);
        const Finished help = Run({QStringLiteral("--help")}, QString::fromLatin1(lang));
        EXPECT_EQ(help.status, 0);
        EXPECT_TRUE(help.out.startsWith(QString::fromUtf8(heading))) << help.out.toStdString();
        for (const QString& option : options) EXPECT_TRUE(help.out.contains(option)) << option.toStdString();
    }

    const QString pdf = t.Path(QStringLiteral("out.pdf"));
    const struct {
        const char* what;
        QStringList arguments;
        const char* says;
    } cases[] = {
        {"a missing input", {t.Path("none.txt"), "--pdf", pdf}, "none.txt"},
        {"an unknown option", {"--sheet", "x", "--pdf", pdf}, "--sheet"},
        {"no output", {t.Path("none.txt")}, "--printer"},
        {"a PDF in a missing folder", {SourcePath("forms/DirList.txt"), "--pdf", t.Path("no/out.pdf")}, "out.pdf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Finished run = Print(c.arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.says))) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_FALSE(QFile::exists(pdf));
    }
}

// A CSV of `count` rows: delivery slips, and every twentieth a receipt without a number.
QString SlipsCsv(int count) {
    QString csv = QStringLiteral("用紙,お届け先 氏名,発送元 氏名,宛名,金額\r\n");
    for (int i = 0; i < count; ++i)
        csv += i % 20 == 1 ? QStringLiteral("領収書（146×103）,,,顧客%1,%2\r\n").arg(i).arg(1000 + i)
                     : QStringLiteral("%1,受取人%2,発送人,,\r\n").arg(kDeliveryPaper).arg(i);
    return csv;
}

TEST_F(TobaroPrint, ABatchRecordsEverySlipOnceItsPdfIsWrittenAndTheLedgerCommandsFindThem) {
    const QString csv = t.Path(QStringLiteral("slips.csv"));
    t.WriteFile(QStringLiteral("slips.csv"), SlipsCsv(1000).toUtf8());
    const QString pdf = t.Path(QStringLiteral("out.pdf"));
    const Finished run = Print({csv, QStringLiteral("--pdf"), pdf});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    {
        const std::unique_ptr<SqlLedger> kept = SqlLedger::OpenFile(ledger);
        const QVector<LedgerEntry> rows = kept->Find({});
        ASSERT_EQ(rows.size(), 1000);
        QSet<QString> numbers;
        for (const LedgerEntry& row : rows) {
            EXPECT_EQ(row.pdfSha256, FileSha256(pdf));
            if (row.kind == QStringLiteral("領収書")) numbers << row.slipNumber;
        }
        // Receipts without a number of their own take the next one free, never one issued.
        EXPECT_EQ(numbers.size(), 50);
        EXPECT_EQ(rows.back().pdfPage, 1);
        EXPECT_EQ(rows.front().pdfPage, 1000);
    }

    const Finished found = Ledger({QStringLiteral("find"), QStringLiteral("--name"), QStringLiteral("受取人99"),
                                   QStringLiteral("--kind"), QStringLiteral("配送伝票")});
    EXPECT_EQ(found.status, 0) << found.err.toStdString();
    EXPECT_EQ(found.out.count(QStringLiteral("受取人99")), 11) << found.out.toStdString();  // 99, 990, ..., 999
    EXPECT_TRUE(found.out.startsWith(QStringLiteral("発行番号,")));

    const Finished amounts = Ledger({QStringLiteral("find"), QStringLiteral("--min"), QStringLiteral("1001"),
                                     QStringLiteral("--max"), QStringLiteral("1041")});
    EXPECT_EQ(amounts.out.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).size(), 1 + 3);  // 1001, 1021, 1041

    const QString exported = t.Path(QStringLiteral("export.csv"));
    const Finished exportRun = Ledger({QStringLiteral("export"), exported, QStringLiteral("--cp932")});
    EXPECT_EQ(exportRun.status, 0) << exportRun.err.toStdString();
    EXPECT_EQ(ReadTextLines(exported).lines.size(), 1001);

    const Finished verified = Ledger({QStringLiteral("verify")});
    EXPECT_EQ(verified.status, 0);
    EXPECT_TRUE(verified.out.contains(QStringLiteral("1000 行"))) << verified.out.toStdString();

    const Finished purge = Ledger({QStringLiteral("purge"), QStringLiteral("--before"), QStringLiteral("2099-01-01")});
    EXPECT_EQ(purge.status, 2);
    EXPECT_TRUE(purge.err.contains(QStringLiteral("保存が必要"))) << purge.err.toStdString();
}

TEST_F(TobaroPrint, ALedgerThatCannotBeTrustedStopsTheBatchBeforeAnyPage) {
    t.WriteFile(QStringLiteral("batch/ledger.sqlite"), QByteArray(4096, 'x'));
    t.WriteFile(QStringLiteral("slips.csv"), SlipsCsv(2).toUtf8());
    const QString pdf = t.Path(QStringLiteral("out.pdf"));
    const Finished run = Print({t.Path(QStringLiteral("slips.csv")), QStringLiteral("--pdf"), pdf});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.contains(QStringLiteral("ledger.sqlite"))) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(pdf));
}

// A batch killed while it prints: every row recorded is whole, the chain holds, and no row stands
// for a slip that never reached the printer.
TEST_F(TobaroPrint, AKilledPrinterBatchKeepsWholeRowsOnlyForSlipsSent) {
    REQUIRE_TEST_QUEUES();
    t.WriteFile(QStringLiteral("slips.csv"), SlipsCsv(60).toUtf8());
    const QList<int> before = JobIds(kQueue180);
    QProcess process;
    process.setWorkingDirectory(t.dir.path());
    process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/tobaro-print"),
                  {t.Path(QStringLiteral("slips.csv")), QStringLiteral("--printer"), kQueue180, QStringLiteral("--settings"),
                   settings, QStringLiteral("--ledger"), ledger});
    ASSERT_TRUE(process.waitForStarted());
    qint64 seen = 0;
    for (int wait = 0; wait < 1200 && seen < 5; ++wait) {
        QThread::msleep(25);
        if (!QFile::exists(ledger)) continue;
        try {
            seen = SqlLedger::OpenFile(ledger)->Find({}).size();
        } catch (const AppError&) {
            // The file is there before its tables: the run is still making the ledger.
        }
    }
    process.kill();
    ASSERT_TRUE(process.waitForFinished());
    ASSERT_GE(seen, 5);

    const std::unique_ptr<SqlLedger> kept = SqlLedger::OpenFile(ledger);
    const ChainCheck check = kept->Verify();
    EXPECT_FALSE(check.firstBroken) << check.why.toStdString();
    const QVector<LedgerEntry> rows = kept->Find({});
    QList<int> jobs = JobIds(kQueue180);
    for (int id : before) jobs.removeAll(id);
    EXPECT_LT(rows.size(), 60);
    EXPECT_LE(rows.size(), jobs.size());
    for (const LedgerEntry& row : rows) {
        EXPECT_EQ(row.hash, ChainHash(row));
        EXPECT_EQ(row.output, kQueue180);
        EXPECT_FALSE(row.documentLines.isEmpty());
    }
}

// The quiet settings with the ledger on the test server (kept PDF files in "kept").
void UseServerLedger(TestSession& t, const LedgerServer& server) {
    QFile ini(t.Path(ApplicationTitle() + QStringLiteral(".ini")));
    ASSERT_TRUE(ini.open(QIODevice::Append));
    ini.write(QStringLiteral("[Ledger]\r\nDriver=QPSQL\r\nHost=%1\r\nPort=%2\r\nDatabase=%3\r\nUser=%4\r\nPdfFolder=%5\r\n")
                  .arg(server.host).arg(server.port).arg(server.database, server.user, t.Path(QStringLiteral("kept")))
                  .toUtf8());
}

// `count` delivery slips to addressees named after `who`.
QString DeliveryCsv(const QString& who, int count) {
    QString csv = QStringLiteral("用紙,お届け先 氏名,発送元 氏名\r\n");
    for (int i = 0; i < count; ++i) csv += QStringLiteral("%1,%2%3,発送人\r\n").arg(kDeliveryPaper, who).arg(i);
    return csv;
}

// Two PCs writing slips at once into one server ledger: one run of issue numbers, one chain.
TEST_F(TobaroPrint, TwoRunsAtOnceOnOnePostgreSQLLedgerShareOneGaplessChain) {
    const std::optional<LedgerServer> server = TestServer();
    if (!server) GTEST_SKIP() << kNoTestServer;
    EmptyServerLedger();
    UseServerLedger(t, *server);
    std::vector<std::unique_ptr<QProcess>> runs;
    for (const QString who : {QStringLiteral("東"), QStringLiteral("西")}) {
        t.WriteFile(who + QStringLiteral(".csv"), DeliveryCsv(who, 500).toUtf8());
        auto& run = runs.emplace_back(std::make_unique<QProcess>());
        run->setWorkingDirectory(t.dir.path());
        run->start(QCoreApplication::applicationDirPath() + QStringLiteral("/tobaro-print"),
                   {t.Path(who + QStringLiteral(".csv")), QStringLiteral("--pdf"), t.Path(who + QStringLiteral(".pdf")),
                    QStringLiteral("--settings"), settings});
    }
    for (auto& run : runs) {
        ASSERT_TRUE(run->waitForFinished(180000));
        EXPECT_EQ(run->exitCode(), 0) << run->readAllStandardError().toStdString();
    }
    const std::unique_ptr<SqlLedger> kept = SqlLedger::OpenServer(*server);
    const QVector<LedgerEntry> rows = kept->Find({});
    ASSERT_EQ(rows.size(), 1000);
    QSet<qint64> numbers;
    QSet<QString> names;
    for (const LedgerEntry& row : rows) numbers << row.number, names << row.counterpart;
    EXPECT_EQ(numbers.size(), 1000);
    EXPECT_EQ(*std::min_element(numbers.begin(), numbers.end()), 1);
    EXPECT_EQ(*std::max_element(numbers.begin(), numbers.end()), 1000);
    EXPECT_EQ(names.size(), 1000);
    const ChainCheck check = kept->Verify();
    EXPECT_FALSE(check.firstBroken) << check.why.toStdString();
    EXPECT_EQ(check.rows, 1000);
    EXPECT_TRUE(QFile::exists(t.Path(QStringLiteral("kept/pdf/%1.pdf").arg(FileSha256(t.Path(QStringLiteral("東.pdf")))))));

    // The same file again: its slips are found as issued, refused, or passed over when asked.
    const QStringList again{t.Path(QStringLiteral("東.csv")), QStringLiteral("--pdf"), t.Path(QStringLiteral("again.pdf")),
                            QStringLiteral("--settings"), settings};
    const Finished refused = Run(again);
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("東.csv:501: 同じ内容の伝票 は発行済みです"))) << refused.err.toStdString();
    const Finished skipped = Run(QStringList(again) << QStringLiteral("--skip-issued"));
    EXPECT_EQ(skipped.status, 0) << skipped.err.toStdString();
    EXPECT_EQ(kept->Find({}).size(), 1000);
}

// The server stopped while a batch prints: the rows recorded stay, the run stops naming the first
// slip without a row, and a rerun does not record the printed slips again.
TEST_F(TobaroPrint, AServerLostInTheMiddleStopsTheBatchAtTheFirstSlipNotRecordedPostgreSQL) {
    REQUIRE_TEST_QUEUES();
    const std::optional<LedgerServer> server = TestServer();
    if (!server) GTEST_SKIP() << kNoTestServer;
    EmptyServerLedger();
    UseServerLedger(t, *server);
    t.WriteFile(QStringLiteral("slips.csv"), DeliveryCsv(QStringLiteral("南"), 40).toUtf8());
    const QStringList arguments{t.Path(QStringLiteral("slips.csv")), QStringLiteral("--printer"), kQueue180,
                                QStringLiteral("--settings"), settings};
    QProcess process;
    process.setWorkingDirectory(t.dir.path());
    process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/tobaro-print"), arguments);
    ASSERT_TRUE(process.waitForStarted());
    const QString ctl = qEnvironmentVariable("TOBARO_TEST_PGCTL");
    qint64 seen = 0;
    for (int wait = 0; wait < 1200 && seen < 3; ++wait) {
        QThread::msleep(25);
        try {
            seen = SqlLedger::OpenServer(*server)->Find({}).size();
        } catch (const AppError&) {
            // The run is still making the ledger's tables.
        }
    }
    ASSERT_EQ(QProcess::execute(ctl, {QStringLiteral("stop")}), 0);
    const bool finished = process.waitForFinished(120000);
    ASSERT_EQ(QProcess::execute(ctl, {QStringLiteral("start")}), 0);
    ASSERT_TRUE(finished);
    const QString err = QString::fromUtf8(process.readAllStandardError());
    EXPECT_EQ(process.exitCode(), 1) << err.toStdString();

    const std::unique_ptr<SqlLedger> kept = SqlLedger::OpenServer(*server);
    const QVector<LedgerEntry> rows = kept->Find({});
    EXPECT_GE(rows.size(), seen);
    ASSERT_LT(rows.size(), 40);
    EXPECT_FALSE(kept->Verify().firstBroken);
    // Row n of the file (after its header line) is slip n; the first without a row is named.
    const QString first = QStringLiteral("slips.csv:%1").arg(rows.size() + 2);
    EXPECT_TRUE(err.contains(QStringLiteral("発行台帳に記録できなくなったため止めました。"))) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("/%1 から後").arg(first))) << rows.size() << err.toStdString();

    // Again with the server back: the slips recorded are found, the others recorded once.
    process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/tobaro-print"),
                  QStringList(arguments) << QStringLiteral("--skip-issued"));
    ASSERT_TRUE(process.waitForFinished(120000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_EQ(kept->Find({}).size(), 40);
    EXPECT_FALSE(kept->Verify().firstBroken);
}

const QString kDelivery200 = QStringLiteral("配送伝票（200×120・代引6桁）");

// On a printer whose sheet is narrower than the form, the window and tobaro-print put the form
// on the smallest sheet the printer offers that holds it; where the printer has no such sheet
// the window asks and tobaro-print refuses the slip, saying what would fall off.
TEST_F(TobaroPrint, AFormWiderThanThePrintersSheetPrintsWholeOrIsRefused) {
    REQUIRE_TEST_QUEUES();
    ASSERT_NO_FATAL_FAILURE(StartWindow(kDelivery200));
    Controls& c = t.controls;
    c.SetText(QStringLiteral("Edit19"), QStringLiteral("1000001"));
    c.SetText(QStringLiteral("Edit24"), QStringLiteral("佐藤 花子"));
    c.SetText(QStringLiteral("Edit34"), QStringLiteral("123456"));  // cash on delivery, right of 146 mm
    const QString document = t.Path(QStringLiteral("delivery.txt"));
    WriteDeliveryDocument(t.session, document);
    const QRect cashBoxes = PaperDots(153, 82, 190, 89);
    // What is lost is measured from the printable area's edge (the PPD's imageable area ends
    // 6.35 mm before the sheet's), and the items there are named.
    const QString cut = QStringLiteral("用紙（200×120 mm）がプリンタの用紙（146×282 mm）に収まりません。右側 60 mm（");

    // The window: the whole form on a custom sheet of 200 x 120 mm, without a question.
    const size_t shown = t.dialogs.messages.size();
    ASSERT_TRUE(Guarded(t.dialogs, [&] { c.Click(QStringLiteral("Button30")); }));
    EXPECT_EQ(t.dialogs.messages.size(), shown);
    const QImage window = RenderPdfPage(WaitForJobPdf(port.LastJobId()), 180);
    ASSERT_FALSE(window.isNull());
    EXPECT_NEAR(window.width(), 1417, 4);  // 200 x 120 mm in whole points
    EXPECT_NEAR(window.height(), 850, 4);
    EXPECT_EQ(CharacterInks(window, cashBoxes).size(), 6);

    // tobaro-print on the same queue: the same page, dot for dot.
    QVector<QImage> pages;
    Finished run = PrintOn(kQueue180, {document}, &pages);
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    ASSERT_EQ(pages.size(), 1);
    ASSERT_EQ(pages[0].size(), window.size());
    const QVector<QRect> want = CharacterInks(window, cashBoxes);
    const QVector<QRect> got = CharacterInks(pages[0], cashBoxes);
    ASSERT_EQ(got.size(), want.size());
    for (int box = 0; box < want.size(); ++box) EXPECT_TRUE(WithinOneDot(got[box], want[box])) << "box " << box;

    // The passbook sheet alone: refused with what falls off, printed cut with --allow-cut.
    pages.clear();
    run = PrintOn(kQueuePassbookOnly, {document}, &pages);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains(document + QStringLiteral(": ") + cut)) << run.err.toStdString();
    const QString lost = run.err.section(cut, 1).section(QStringLiteral("） が印刷されません。"), 0, 0);
    EXPECT_TRUE(lost.split(QStringLiteral("、")).contains(QStringLiteral("代引金額"))) << lost.toStdString();
    EXPECT_FALSE(lost.contains(QStringLiteral("お届け先 郵便番号"))) << lost.toStdString();
    EXPECT_TRUE(pages.isEmpty());
    run = PrintOn(kQueuePassbookOnly, {document, QStringLiteral("--allow-cut")}, &pages);
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages[0].size(), QSize(1035, 2000));

    // The window on that printer asks first; "いいえ" prints nothing.
    c.Activate(QStringLiteral("ComboBox1"), c.Items(QStringLiteral("ComboBox1")).indexOf(kQueuePassbookOnly));
    const QList<int> before = JobIds(kQueuePassbookOnly);
    t.dialogs.answers.push_back(MessageAnswer::No);
    ASSERT_TRUE(Guarded(t.dialogs, [&] { c.Click(QStringLiteral("Button30")); }));
    ASSERT_FALSE(t.dialogs.messages.empty());
    EXPECT_EQ(t.dialogs.messages.back().text, cut + lost + QStringLiteral("） が印刷されません。印刷しますか？"));
    EXPECT_EQ(JobIds(kQueuePassbookOnly), before);
}

// A face chosen on the command line is the face the character boxes are measured in, as a face
// chosen in the window: full-width digits in the cash-on-delivery boxes land where the window's
// print puts them.
TEST_F(TobaroPrint, AFaceOnTheCommandLinePlacesBoxCharactersAsTheWindowDoes) {
    REQUIRE_TEST_QUEUES();
    ASSERT_NO_FATAL_FAILURE(StartWindow(kDeliveryPaper));  // seven boxes of cash on delivery
    Controls& c = t.controls;
    const QString face = QStringLiteral("IPAPGothic");  // the settings' face is IPAMincho
    c.Activate(QStringLiteral("ComboBox2"), c.Items(QStringLiteral("ComboBox2")).indexOf(InstalledFamily(face)));
    c.SetText(QStringLiteral("Edit34"), QStringLiteral("１２３４５６７"));
    const QString document = t.Path(QStringLiteral("delivery.txt"));
    WriteDeliveryDocument(t.session, document);
    ASSERT_TRUE(Guarded(t.dialogs, [&] { c.Click(QStringLiteral("Button30")); }));
    const QImage sheet = RenderPdfPage(WaitForJobPdf(port.LastJobId()), 180);

    const QString pdf = t.Path(QStringLiteral("out.pdf"));
    const Finished run = Print({document, QStringLiteral("--font"), face, QStringLiteral("--pdf"), pdf});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QImage page = RenderPdfPage(pdf, 180);
    ASSERT_FALSE(sheet.isNull());
    ASSERT_FALSE(page.isNull());
    // A digit a box, the boxes 5 mm apart from 137.5 mm (the layout's centres); a full-width
    // digit's strokes may stand apart, so each box's ink is taken whole. The thin flag of "１"
    // comes out a little lighter on one page than on the other: its right and top edges tell.
    for (int box = 0; box < 7; ++box) {
        const double centre = 137.5 + 5 * box;
        const QRect area = PaperDots(centre - 2.4, 74, centre + 2.4, 80);
        const QRect want = InkBounds(sheet, area);
        ASSERT_FALSE(want.isEmpty()) << "box " << box;
        EXPECT_TRUE(WithinOneDot(InkBounds(page, area), want, kTop | kRight)) << "box " << box;
    }
}

// A face is found by any of its names, whatever the session's language: on the command line and
// in the settings file, and the slips are printed in it.
TEST_F(TobaroPrint, AFaceIsFoundByItsNameInAnyLanguage) {
    const QString csv = t.Path(QStringLiteral("receipt.csv"));
    t.WriteFile(QStringLiteral("receipt.csv"), QStringLiteral("用紙,宛名,金額\r\n領収書（146×103）,山田商店,12345\r\n").toUtf8());
    const struct {
        const char* lang;
        const char* option;    // --font, or nothing
        const char* settings;  // the settings file's receipt face
        const char* printed;   // the face in the PDF
    } cases[] = {
        {"ja_JP.UTF-8", "IPAPGothic", "IPAMincho", "IPAPGothic"},
        {"C.UTF-8", "IPA Pゴシック", "IPAMincho", "IPAPGothic"},
        {"C.UTF-8", "", "IPA明朝", "IPAMincho"},
        {"ja_JP.UTF-8", "", "IPAMincho", "IPAMincho"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + " " + c.option + c.settings);
        t.WriteSettings(QStringLiteral("[Setting]\r\nR_FormName=領収書（146×103）\r\nD_FormName=配送伝票（178×108）\r\n"
                                       "R_Font=%1\r\nD_Font=%1\r\n").arg(QString::fromUtf8(c.settings)));
        const QString pdf = t.Path(QStringLiteral("out.pdf"));
        QStringList arguments{csv, QStringLiteral("--pdf"), pdf, QStringLiteral("--settings"), settings};
        if (*c.option) arguments << QStringLiteral("--font") << QString::fromUtf8(c.option);
        const Finished run = Run(arguments, QString::fromLatin1(c.lang));
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_FALSE(run.err.contains(QStringLiteral("フォント"))) << run.err.toStdString();
        EXPECT_TRUE(ToolOutput(QStringLiteral("pdffonts"), {pdf}).contains(QString::fromUtf8(c.printed)));
        QFile::remove(pdf);
    }
}

}  // namespace

namespace {

TEST_F(TobaroPrint, ReadsOrderListsOfTheCarriersLayoutAndNamesWhatItMendedPerRow) {
    const QString csv = t.Path(QStringLiteral("b2.csv"));
    t.WriteFile(QStringLiteral("b2.csv"),
                Cp932(QStringLiteral("お客様管理番号,送り状種類,配達時間帯,お届け先電話番号,お届け先郵便番号,お届け先住所,"
                                     "お届け先名,品名１,ｺﾚｸﾄ代金引換額（税込)\r\n"
                                     "A1,0,,312345678,1000001,東京都千代田区千代田1-1,佐藤 花子,りんご,\r\n"
                                     "A2,2,0010,0661234567,5300001,大阪府大阪市北区梅田1-2-3,鈴木 一郎,みかん,\"1,200\"\r\n"
                                     "A3,0,1300,0661234567,5300001,大阪府大阪市北区梅田1-2-3,田中 次郎,お茶,\r\n")));
    const QString pdf = t.Path(QStringLiteral("orders.pdf"));
    const Finished run = Print({csv, QStringLiteral("--pdf"), pdf, QStringLiteral("--paper"), kDeliveryPaper});
    EXPECT_EQ(run.status, 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(csv + QStringLiteral(":2: お届け先の電話番号の先頭の 0 を補いました"))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(csv + QStringLiteral(":3: 時間帯「午前10時まで」は印字されません")));
    EXPECT_TRUE(run.err.contains(csv + QStringLiteral(":4: 配達時間帯「1300」は分かりません")));
    EXPECT_EQ(PageSizes(pdf).size(), 2);
    const QString text = ToolOutput(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("鈴木 一郎")) || text.contains(QStringLiteral("鈴木　一郎"))) << text.toStdString();

    // A format the file is not, a format that is none, a paper the list lacks: nothing starts.
    EXPECT_EQ(Print({csv, QStringLiteral("--pdf"), pdf, QStringLiteral("--format"), QStringLiteral("shopify")}).status, 2);
    EXPECT_EQ(Print({csv, QStringLiteral("--pdf"), pdf, QStringLiteral("--format=xml")}).status, 2);
    EXPECT_EQ(Print({csv, QStringLiteral("--pdf"), pdf, QStringLiteral("--paper"), QStringLiteral("無い用紙")}).status, 2);
}

// A list of a layout of its own, read by the mapping the window saved: by its header, or by name.
TEST_F(TobaroPrint, ReadsAListByASavedMappingFoundByItsHeaderOrNamed) {
    const QString csv = t.Path(QStringLiteral("cart.csv"));
    t.WriteFile(QStringLiteral("cart.csv"), QStringLiteral("注文ID,〒,住所,宛名,商品\n"
                                                         "C1,1000001,東京都千代田区千代田1-1,佐藤 花子,りんご\n"
                                                         "C2,5300001,大阪府大阪市北区梅田1-2-3,鈴木 一郎,みかん\n")
                                              .toUtf8());
    const QString pdf = t.Path(QStringLiteral("cart.pdf"));
    const QStringList run{csv, QStringLiteral("--pdf"), pdf, QStringLiteral("--paper"), kDeliveryPaper};
    EXPECT_EQ(Print(run).status, 2);  // no layout it knows
    ListMapping mapping;
    mapping.name = QStringLiteral("自社カート");
    mapping.header = QStringList{"注文ID", "〒", "住所", "宛名", "商品"};
    mapping.columns = {{kMappedOrderNumber, {QStringLiteral("注文ID")}}, {kMappedPostcode, {QStringLiteral("〒")}},
                       {kMappedAddress1, {QStringLiteral("住所")}}, {kMappedName, {QStringLiteral("宛名")}},
                       {kMappedItem, {QStringLiteral("商品")}}};
    SaveListMapping(t.Path(QStringLiteral("mappings")), mapping);

    const Finished byHeader = Print(run);
    EXPECT_EQ(byHeader.status, 0) << byHeader.err.toStdString();
    EXPECT_EQ(PageSizes(pdf).size(), 2);
    const std::unique_ptr<SqlLedger> kept = SqlLedger::OpenFile(ledger);
    EXPECT_EQ(kept->WithOrderNumber(QStringLiteral("C2")).size(), 1);

    const Finished named = Print(QStringList(run) << QStringLiteral("--format") << QStringLiteral("自社カート") << QStringLiteral("--skip-issued"));
    EXPECT_EQ(named.status, 0) << named.err.toStdString();
    const Finished unknown = Print(QStringList(run) << QStringLiteral("--format") << QStringLiteral("他社カート"));
    EXPECT_EQ(unknown.status, 2);
    EXPECT_TRUE(unknown.err.contains(QStringLiteral("他社カート"))) << unknown.err.toStdString();
}

// Dots inked on `a` and not on `b`, as their bounds: a page's own marks against another's.
QRect InkOnlyOn(const QImage& a, const QImage& b) {
    QRect ink;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const bool onA = a.format() == QImage::Format_Mono ? a.pixelIndex(x, y) != 0 : qGray(a.pixel(x, y)) < 128;
            const bool onB = b.valid(x, y) &&
                             (b.format() == QImage::Format_Mono ? b.pixelIndex(x, y) != 0 : qGray(b.pixel(x, y)) < 128);
            if (onA && !onB) ink |= QRect(x, y, 1, 1);
        }
    return ink;
}

// A B2 list with its customers' slots: on the sample form each slot with a box is marked in it,
// as "指定なし" is marked in its own box and moved by the distance between the boxes, within one
// dot, in the PDF and in the ESC/P stream alike; a slot without a box marks nothing and its row
// says it is written by hand.
TEST_F(TobaroPrint, AB2ListWithSlotsMarksEachSlotInItsBoxOnEveryOutput) {
    const struct {
        const char* code;
        double x, y;  // the middle of its box on the sample form; 0: none
    } rows[] = {{"", 138.5, 30.5},      {"0812", 151.5, 30.5}, {"1416", 164, 30.5}, {"1618", 138.5, 36.5},
                {"1820", 151.5, 36.5}, {"1921", 164, 36.5},   {"1214", 0, 0}};
    QString list = QStringLiteral("お客様管理番号,配達時間帯,お届け先郵便番号,お届け先住所,お届け先名,品名１\r\n");
    for (int i = 0; i < int(std::size(rows)); ++i)
        list += QStringLiteral("T%1,%2,1000001,東京都千代田区千代田1-1,佐藤 花子,りんご\r\n").arg(i).arg(QString::fromUtf8(rows[i].code));
    const QString csv = t.Path(QStringLiteral("slots.csv"));
    t.WriteFile(QStringLiteral("slots.csv"), Cp932(list));
    const QString pdf = t.Path(QStringLiteral("slots.pdf"));
    const Finished run = Print({csv, QStringLiteral("--pdf"), pdf, QStringLiteral("--paper"), kDeliveryPaper});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(csv + QStringLiteral(":8: 時間帯「12-14時」は今はない区分で、用紙にありません")))
        << run.err.toStdString();
    EXPECT_FALSE(run.err.contains(QStringLiteral("14-16時"))) << run.err.toStdString();
    const QString escp = t.Path(QStringLiteral("slots.escp"));
    const Finished escpRun = Run({csv, QStringLiteral("--escp"), escp, QStringLiteral("--paper"), kDeliveryPaper,
                                  QStringLiteral("--settings"), settings, QStringLiteral("--ledger"),
                                  t.Path(QStringLiteral("escp/ledger.sqlite"))});
    ASSERT_EQ(escpRun.status, 0) << escpRun.err.toStdString();
    QFile escpFile(escp);
    ASSERT_TRUE(escpFile.open(QIODevice::ReadOnly));
    const EscpStream stream = ReadEscp(escpFile.readAll());
    ASSERT_TRUE(stream.error.isEmpty()) << stream.error.toStdString();
    ASSERT_EQ(stream.pages.size(), qsizetype(std::size(rows)));

    const struct {
        const char* output;
        int dpi;
        std::function<QImage(int)> page;
    } outputs[] = {{"PDF", 180, [&](int i) { return RenderPdfPage(pdf, 180, i + 1); }},
                   {"ESC/P", 360, [&](int i) { return stream.pages[i].dots; }}};
    for (const auto& output : outputs) {
        SCOPED_TRACE(output.output);
        const auto dots = [&](double mm) { return qRound(mm * output.dpi / 25.4); };
        const QImage none = output.page(0);
        ASSERT_FALSE(none.isNull());
        // "指定なし"'s mark is what the first page has and a page with a slot lacks; it lies in its box.
        const QRect noneMark = InkOnlyOn(none, output.page(1));
        ASSERT_FALSE(noneMark.isEmpty());
        EXPECT_LE(noneMark.width(), dots(3));
        EXPECT_LE(noneMark.height(), dots(3));
        for (int i = 1; i < int(std::size(rows)); ++i) {
            SCOPED_TRACE(rows[i].code);
            const QImage page = output.page(i);
            ASSERT_FALSE(page.isNull());
            EXPECT_TRUE(WithinOneDot(InkOnlyOn(none, page), noneMark, kAllEdges));
            const QRect mark = InkOnlyOn(page, none);
            if (rows[i].x == 0) {
                EXPECT_TRUE(mark.isEmpty());
                continue;
            }
            const QRect want = noneMark.translated(dots(rows[i].x) - dots(rows[0].x), dots(rows[i].y) - dots(rows[0].y));
            // One printer dot is two ESC/P units at 360.
            if (output.dpi == 360)
                EXPECT_TRUE(std::abs(mark.left() - want.left()) <= 2 && std::abs(mark.top() - want.top()) <= 2 &&
                            std::abs(mark.right() - want.right()) <= 2 && std::abs(mark.bottom() - want.bottom()) <= 2)
                    << mark.x() << "," << mark.y() << " " << mark.width() << "x" << mark.height() << " want " << want.x()
                    << "," << want.y() << " " << want.width() << "x" << want.height();
            else
                EXPECT_TRUE(WithinOneDot(mark, want, kAllEdges));
        }
    }
}

}  // namespace
