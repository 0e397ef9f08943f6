#include "base/AppError.h"
#include "base/TextFile.h"
#include "ledger/SqlLedger.h"
#include "printing/PrintPages.h"
#include "RefusingLedger.h"
#include "ShellFolders.h"
#include "TestSupport.h"
#include "ui/ImportModel.h"
#include "ui/ImportWindow.h"
#include "ui/MappingDialog.h"
#include "ui/TForm1.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

const QString kB2Header = QStringLiteral(
    "お客様管理番号,送り状種類,出荷予定日,お届け予定日,配達時間帯,お届け先電話番号,お届け先郵便番号,お届け先住所,"
    "お届け先アパートマンション名,お届け先名,品名１,品名２,ｺﾚｸﾄ代金引換額（税込),発行枚数");

struct ImportWindowTest : ::testing::Test {
    QTemporaryDir dir;
    WorkingDirectory cwd{dir.path()};
    RecordingDialogs dialogs;
    std::unique_ptr<TForm1> form;
    ImportWindow* window = nullptr;
    QString csv = dir.filePath(QStringLiteral("orders.csv"));

    void SetUp() override {
        PutSampleForms(dir.path());
        PutQuietSettings(dir.path());
        form = std::make_unique<TForm1>(dialogs, dir.path() + QLatin1Char('/'), ScreenRects{{0, 0, 1600, 1000}, {0, 0, 1600, 1000}});
        form->controls().Click(QStringLiteral("actImportCsv"));
        window = form->importWindow();
        QFile file(csv);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(EncodeCp932(QStringList{
            kB2Header,
            QStringLiteral("A1,0,2026/12/18,,0812,0312345678,1000001,東京都千代田区千代田1-1,,佐藤 花子,りんご,,,1"),
            QStringLiteral("A2,2,2026/12/18,,,0661234567,5300001,大阪府大阪市北区梅田1-2-3,梅田ビル 5階,鈴木 一郎,みかん,,\"12,000\",1"),
            QStringLiteral("A3,2,2026/12/18,,,0661234567,5300001,大阪府大阪市北区梅田1-2-3,,鈴木 二郎,みかん,,なし,1"),
            QStringLiteral("A4,0,2026/12/18,,,0921234567,8100001,福岡県福岡市中央区天神2-3-4,,田中 次郎,お茶,,,1"),
        }.join(QStringLiteral("\r\n")).append(QStringLiteral("\r\n"))));
    }
    QString Page(const char* edit) { return form->findChild<QLineEdit*>(QString::fromUtf8(edit))->text(); }
    QString Problems(int row) const {
        return window->model()->data(window->model()->index(row, ImportModel::Problems), Qt::DisplayRole).toString();
    }
    // A B2 file of `rows` beside the first.
    QString B2File(const QString& name, const QStringList& rows) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(EncodeCp932((QStringList{kB2Header} + rows).join(QStringLiteral("\r\n"))));
        return path;
    }
};

TEST_F(ImportWindowTest, ListsTheRowsShowsOneOnThePageAndTakesItBackEdited) {
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->Open(csv));
    ImportModel* model = window->model();
    ASSERT_EQ(model->rowCount(), 4);
    EXPECT_EQ(model->CheckedRows(), (QList<int>{0, 1, 3}));  // the row with an amount that is none is not
    EXPECT_EQ(model->data(model->index(0, ImportModel::TimeSlot), Qt::DisplayRole).toString(), QStringLiteral("午前中"));
    EXPECT_EQ(model->data(model->index(1, ImportModel::CashOnDelivery), Qt::DisplayRole).toString(), QStringLiteral("12000"));
    EXPECT_TRUE(model->data(model->index(2, ImportModel::Problems), Qt::DisplayRole).toString().contains(QStringLiteral("なし")));
    EXPECT_TRUE(window->summary()->text().contains(QStringLiteral("エラー 1 件")));

    // The slot is marked in its box on the sample paper: nothing to write by hand, and the page shows it.
    EXPECT_FALSE(Problems(0).contains(QStringLiteral("時間帯"))) << Problems(0).toStdString();
    window->table()->selectRow(0);
    EXPECT_EQ(form->controls().Text(QStringLiteral("ComboBox6")), QStringLiteral("午前中"));
    EXPECT_FALSE(form->controls().Checked(QStringLiteral("CheckBox4")));
    EXPECT_TRUE(form->findChild<QWidget*>(QStringLiteral("ComboBox6"))->isVisibleTo(form.get()));

    window->table()->selectRow(1);
    EXPECT_EQ(Page("Edit24"), QStringLiteral("鈴木 一郎"));
    EXPECT_EQ(form->controls().Text(QStringLiteral("ComboBox6")), QStringLiteral("指定なし"));
    EXPECT_TRUE(form->controls().Checked(QStringLiteral("CheckBox4")));
    EXPECT_EQ(Page("Edit21"), QStringLiteral("大阪府大阪市北区梅田1-2-3 梅田ビル 5階"));

    // The row that failed, mended on the page and taken back, is checked to print.
    window->table()->selectRow(2);
    form->controls().SetText(QStringLiteral("Edit24"), QStringLiteral("鈴木 三郎"));
    window->TakeBackSelected();
    EXPECT_EQ(model->data(model->index(2, ImportModel::Name), Qt::DisplayRole).toString(), QStringLiteral("鈴木 三郎"));
    EXPECT_TRUE(window->import().Rows()[2].checked);
}

TEST_F(ImportWindowTest, PrintsTheCheckedRowsIntoOnePdfAndOffersOnlyTheRestAgain) {
    ASSERT_TRUE(window->Open(csv));
    window->model()->setData(window->model()->index(3, ImportModel::Check), Qt::Unchecked, Qt::CheckStateRole);
    const QString pdf = dir.filePath(QStringLiteral("slips.pdf"));
    window->PrintChecked({}, pdf);
    EXPECT_TRUE(ToolOutput(QStringLiteral("pdfinfo"), {pdf}).contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))));
    const QVector<ImportedRow>& rows = window->import().Rows();
    EXPECT_TRUE(rows[0].printed && rows[1].printed);
    EXPECT_FALSE(rows[2].printed || rows[3].printed);

    // The same file again: only the two rows not printed.
    ASSERT_TRUE(window->Open(csv));
    EXPECT_EQ(window->model()->rowCount(), 2);
    EXPECT_EQ(window->import().Skipped(), 2);
    EXPECT_EQ(window->import().Rows()[0].order.line, 4);
    EXPECT_TRUE(window->summary()->text().contains(QStringLiteral("2 件は省きました")));
}

TEST_F(ImportWindowTest, AnOrderPrintedBeforeOnAnyPaperIsRefusedSayingHowToReissue) {
    ASSERT_TRUE(window->Open(csv));
    window->PrintChecked({}, dir.filePath(QStringLiteral("first.pdf")));
    ASSERT_TRUE(window->import().Rows()[0].printed);

    // Another export of the same orders, printed on another paper: A1 is the same order. Within
    // the file, A9 repeats the whole slip of A1 under another number, and line 4 repeats A1.
    const QString again = B2File(QStringLiteral("again.csv"), {
        QStringLiteral("A1,0,2026/12/18,,,0312345678,1000001,東京都千代田区千代田1-1,,佐藤 花子,りんご,,,1"),
        QStringLiteral("A9,0,2026/12/18,,,0312345678,1000001,東京都千代田区千代田1-1,,佐藤 花子,りんご,,,1"),
        QStringLiteral("A1,0,2026/12/18,,,0312345678,1000001,東京都千代田区千代田1-2,,佐藤 太郎,りんご,,,1"),
    });
    auto* paper = window->findChild<QComboBox*>(QStringLiteral("Paper"));
    paper->setCurrentIndex(paper->findText(QStringLiteral("配送伝票（200×120・代引6桁）")));
    ASSERT_TRUE(window->Open(again));
    ASSERT_EQ(window->model()->rowCount(), 3);
    EXPECT_TRUE(Problems(1).contains(QStringLiteral("2 行目と同じ内容です"))) << Problems(1).toStdString();
    EXPECT_TRUE(Problems(2).contains(QStringLiteral("注文番号 A1 は 2 行目と同じです"))) << Problems(2).toStdString();

    window->PrintChecked({}, dir.filePath(QStringLiteral("again.pdf")));
    const QVector<ImportedRow>& rows = window->import().Rows();
    EXPECT_FALSE(rows[0].printed);
    EXPECT_TRUE(rows[1].printed);
    EXPECT_FALSE(rows[2].printed);
    // What happened and how to reissue; no question nobody can answer.
    EXPECT_TRUE(rows[0].printProblem.startsWith(QStringLiteral("注文番号 A1 は発行済みです（発行番号 1）"))) << rows[0].printProblem.toStdString();
    EXPECT_TRUE(rows[0].printProblem.contains(QStringLiteral("「再発行として印刷」")));
    EXPECT_FALSE(rows[0].printProblem.contains(QStringLiteral("？")));
    const std::unique_ptr<SqlLedger> ledger = SqlLedger::OpenFile(dir.filePath(QStringLiteral("Ledger/ledger.sqlite")));
    EXPECT_EQ(ledger->WithOrderNumber(QStringLiteral("A1")).size(), 1);
    EXPECT_EQ(ledger->WithOrderNumber(QStringLiteral("A9")).size(), 1);
}

// A ledger that cannot record a slip stops the run at that slip, as tobaro-print does: the slips
// before it stay recorded, none after it is printed, and the user is told from which row on.
TEST_F(ImportWindowTest, ALedgerThatCannotRecordStopsThePrintAtThatRow) {
    REQUIRE_TEST_QUEUES();
    ASSERT_TRUE(window->Open(csv));  // opens the ledger
    const QString ledgerFile = dir.filePath(QStringLiteral("Ledger/ledger.sqlite"));
    ASSERT_EQ(RefuseLedgerRowsAfter(ledgerFile, 1), QString());
    ASSERT_EQ(window->model()->CheckedRows(), (QList<int>{0, 1, 3}));
    try {
        window->PrintChecked(kQueue180, {});
        ADD_FAILURE() << "the run went on without the ledger";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("発行台帳に記録できなくなったため止めました。%1:3 から後")
                                             .arg(QDir::toNativeSeparators(csv))))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("database or disk is full"))) << e.message().toStdString();
    }
    const QVector<ImportedRow>& rows = window->import().Rows();
    EXPECT_TRUE(rows[0].printed);
    EXPECT_FALSE(rows[1].printed);
    EXPECT_TRUE(rows[1].printProblem.startsWith(QStringLiteral("印刷しましたが、発行台帳に記録できませんでした。")))
        << rows[1].printProblem.toStdString();
    // The row after it was never sent: it waits, still ticked, for the next print.
    EXPECT_FALSE(rows[3].printed);
    EXPECT_TRUE(rows[3].printProblem.isEmpty()) << rows[3].printProblem.toStdString();
    EXPECT_TRUE(rows[3].checked);
    EXPECT_EQ(SqlLedger::OpenFile(ledgerFile)->Find({}).size(), 1);
}

TEST_F(ImportWindowTest, ARowCutShortIsAnErrorAndEmptyAddressesFillWhenAsked) {
    const QString cut = B2File(QStringLiteral("cut.csv"), {
        QStringLiteral("A1,0,2026/12/18,,,0312345678,1000001,東京都千代田区千代田1-1,,佐藤 花子,りんご,,,1"),
        QStringLiteral("A2,0,2026/12/18,,,0312345678,5300001,,,鈴木 一郎,みかん,,,1"),
        QStringLiteral("A3,0,2026/12/18,,,0312345678,9999999,,,田中 次郎,お茶,,,1"),
        QStringLiteral("A4,0,2026/12/18,,,0312345678,1000001,東京都千代田区千代田1-1,,山田 三郎"),
    });
    ASSERT_TRUE(window->Open(cut));
    ASSERT_EQ(window->model()->rowCount(), 4);
    EXPECT_TRUE(Problems(3).contains(QStringLiteral("列の数が見出しより少なく"))) << Problems(3).toStdString();
    EXPECT_EQ(window->model()->CheckedRows(), QList<int>{0});

    window->findChild<QCheckBox*>(QStringLiteral("FillAddress"))->setChecked(true);
    EXPECT_EQ(window->model()->CheckedRows(), (QList<int>{0, 1}));
    EXPECT_EQ(window->model()->data(window->model()->index(1, ImportModel::Address), Qt::DisplayRole).toString(),
              QStringLiteral("大阪府大阪市北区梅田"));
    EXPECT_TRUE(Problems(2).contains(QStringLiteral("〒999-9999 は郵便番号データにないため"))) << Problems(2).toStdString();
}

// A list of a layout the program does not know is refused with the way out; its columns picked
// once and saved, the list reads, and so does the next list with the same header.
TEST_F(ImportWindowTest, AListOfAnotherLayoutReadsOnceItsColumnsAreMapped) {
    const QString cart = dir.filePath(QStringLiteral("cart.csv"));
    QFile file(cart);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(EncodeCp932(QStringLiteral("注文ID,〒,住所,宛名,商品\r\n"
                                          "C1,1000001,東京都千代田区千代田1-1,佐藤 花子,りんご\r\n"
                                          "C2,5300001,大阪府大阪市北区梅田1-2-3,鈴木 一郎,みかん\r\n")));
    file.close();
    EXPECT_FALSE(window->Open(cart));
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_TRUE(dialogs.messages.back().text.contains(QStringLiteral("「項目の対応付け…」"))) << dialogs.messages.back().text.toStdString();

    int previewRows = -1;
    QTimer::singleShot(0, window, [&] {
        MappingDialog* dialog = window->mappingDialog();
        ASSERT_NE(dialog, nullptr);
        dialog->SetName(QStringLiteral("自社カート"));
        dialog->Pick(kMappedPostcode, {QStringLiteral("〒")});
        dialog->Pick(kMappedAddress1, {QStringLiteral("住所")});
        dialog->Pick(kMappedName, {QStringLiteral("宛名")});
        dialog->Pick(kMappedItem, {QStringLiteral("商品")});
        dialog->Pick(kMappedOrderNumber, {QStringLiteral("注文ID")});
        previewRows = dialog->findChild<QTableWidget*>(QStringLiteral("MappingPreview"))->rowCount();
        dialog->findChild<QPushButton*>(QStringLiteral("SaveMapping"))->click();
    });
    window->MapColumns();
    EXPECT_EQ(previewRows, 2);
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("mappings/自社カート.txt"))));
    ASSERT_EQ(window->model()->rowCount(), 2);
    EXPECT_TRUE(window->summary()->text().startsWith(QStringLiteral("対応付け「自社カート」"))) << window->summary()->text().toStdString();
    EXPECT_EQ(window->import().Rows()[1].order.reference, QStringLiteral("C2"));
    EXPECT_TRUE(Problems(0).isEmpty()) << Problems(0).toStdString();

    // The next export of the cart is read by the mapping at once.
    const QString next = dir.filePath(QStringLiteral("cart2.csv"));
    QFile::copy(cart, next);
    EXPECT_TRUE(window->Open(next));
    EXPECT_EQ(window->model()->rowCount(), 2);
}

TEST_F(ImportWindowTest, TheSummaryCountsTheTickedRows) {
    ASSERT_TRUE(window->Open(csv));
    EXPECT_TRUE(window->summary()->text().contains(QStringLiteral("選択 3 件")));
    window->model()->setData(window->model()->index(0, ImportModel::Check), Qt::Unchecked, Qt::CheckStateRole);
    EXPECT_TRUE(window->summary()->text().contains(QStringLiteral("選択 2 件"))) << window->summary()->text().toStdString();
}

TEST_F(ImportWindowTest, TheOutputStartsOnThePrinterChosenInTheWindowAlsoAfterARestart) {
    REQUIRE_TEST_QUEUES();
    form.reset();
    for (const QString& queue : {kQueue360, kQueue180}) {
        form = std::make_unique<TForm1>(dialogs, dir.path() + QLatin1Char('/'), ScreenRects{{0, 0, 1600, 1000}, {0, 0, 1600, 1000}});
        Controls& c = form->controls();
        c.Activate(QStringLiteral("ComboBox1"), c.Items(QStringLiteral("ComboBox1")).indexOf(queue));
        c.Click(QStringLiteral("actImportCsv"));
        EXPECT_EQ(form->importWindow()->findChild<QComboBox*>(QStringLiteral("Output"))->currentText(), queue);
        form->close();  // keeps the printer in the settings

        form = std::make_unique<TForm1>(dialogs, dir.path() + QLatin1Char('/'), ScreenRects{{0, 0, 1600, 1000}, {0, 0, 1600, 1000}});
        form->controls().Click(QStringLiteral("actImportCsv"));
        EXPECT_EQ(form->importWindow()->findChild<QComboBox*>(QStringLiteral("Output"))->currentText(), queue) << "after a restart";
        form->close();
        form.reset();
    }
}

}  // namespace
