#include "base/TextFile.h"
#include "ShellFolders.h"
#include "TestSupport.h"
#include "ui/ImportModel.h"
#include "ui/ImportWindow.h"
#include "ui/TForm1.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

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

    window->table()->selectRow(1);
    EXPECT_EQ(Page("Edit24"), QStringLiteral("鈴木 一郎"));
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

}  // namespace
