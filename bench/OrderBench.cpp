// Order lists: reading and checking 10,000 rows of the B2 exchange layout (code page 932), of
// Shopify's orders export, Amazon's order report, e飛伝Ⅲ's and ゆうパックプリントR's layouts and
// ネクストエンジン's 受注CSV, a row at a time as tobaro-print reads them, and the review table's
// model over 10,000 rows (every cell of a screenful, as a scroll step draws it, and the whole table
// taken into the window).

#include "app/OrderImport.h"
#include "base/TextFile.h"
#include "ui/ImportModel.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 10000;
const QString kPaper = QStringLiteral("配送伝票（178×108）");

QString B2Text() {
    QString text = QStringLiteral(
        "お客様管理番号,送り状種類,出荷予定日,お届け予定日,配達時間帯,お届け先電話番号,お届け先郵便番号,お届け先住所,"
        "お届け先アパートマンション名,お届け先名,品名１,品名２,ｺﾚｸﾄ代金引換額（税込),発行枚数\r\n");
    const QStringList streets{QStringLiteral("東京都千代田区千代田1-1"), QStringLiteral("大阪府大阪市北区梅田1-2-3"),
                              QStringLiteral("京都府京都市中京区河原町通三条上る恵比須町427 京都ロイヤルビル8階")};
    const QStringList timeSlots{QStringLiteral("0812"), QStringLiteral("1416"), QString(), QStringLiteral("1214")};
    for (int i = 0; i < kRows; ++i)
        text += QStringLiteral("B%1,%2,2026/12/18,2026/12/20,%3,%4,%5,%6,%7,お客様 %1,\"商品, %8\",,%9,1\r\n")
                    .arg(i)
                    .arg(i % 4 ? 0 : 2)
                    .arg(timeSlots[i % 4])
                    .arg(i % 9 ? QStringLiteral("0312345678") : QStringLiteral("312345678"))
                    .arg(i % 11 ? QStringLiteral("0600001") : QStringLiteral("600001"))
                    .arg(streets[i % 3])
                    .arg(i % 3 ? QString() : QStringLiteral("トバロマンション%1号室").arg(i % 300))
                    .arg(i % 13)
                    .arg(i % 4 ? QString() : QString::number(1000 + i));
    return text;
}

QString ShopifyText() {
    QString text = QStringLiteral(
        "Name,Lineitem quantity,Lineitem name,Payment Method,Total,Shipping Name,Shipping Address1,Shipping Address2,"
        "Shipping City,Shipping Zip,Shipping Province,Shipping Phone\n");
    for (int i = 0; i < kRows / 2; ++i) {
        text += QStringLiteral("#%1,2,緑茶 %1,代金引換,\"1,980.00\",山田 太郎,西新宿2-8-1,都庁ビル 45階,新宿区,1600023,JP-13,+81 90-1234-5678\n").arg(i);
        text += QStringLiteral("#%1,1,ほうじ茶,,,,,,,,,\n").arg(i);
    }
    return text;
}

// Amazon's order report: tab separated, two lines (items) per order.
QString AmazonText() {
    QString text = QStringLiteral(
        "order-id\torder-item-id\tproduct-name\tquantity-purchased\trecipient-name\tship-address-1\tship-address-2\t"
        "ship-address-3\tship-city\tship-state\tship-postal-code\tship-phone-number\tcod-collectible-amount\n");
    for (int i = 0; i < kRows; ++i)
        text += QStringLiteral("503-%1-0000001\t%2\t%3\t%4\t山田 太郎\t西新宿2-8-1\t都庁ビル 45階\t\t新宿区\t東京都\t%5\t%6\t%7\n")
                    .arg(1000000 + i / 2)
                    .arg(i)
                    .arg(i % 2 ? QStringLiteral("ほうじ茶") : QStringLiteral("緑茶 100g"))
                    .arg(2 - i % 2)
                    .arg(i % 7 ? QStringLiteral("160-0023") : QStringLiteral("600001"))
                    .arg(i % 5 ? QStringLiteral("090-1234-5678") : QStringLiteral("9.012345678E+09"))
                    .arg(i % 4 > 1 ? QString() : QStringLiteral("1,980"));
    return text;
}

// Sagawa's e飛伝Ⅲ standard CSV, a slip per row, some first lines longer than the paper's.
QString SagawaText() {
    QString text = QStringLiteral(
        "お届け先コード取得区分,お届け先コード,お届け先電話番号,お届け先郵便番号,お届け先住所１,お届け先住所２,"
        "お届け先住所３,お届け先名称１,お届け先名称２,お客様管理番号,ご依頼主名称１,品名１,品名２,出荷個数,配達日,"
        "配達指定時間帯,代引金額\r\n");
    const QStringList slotCodes{QStringLiteral("01"), QStringLiteral("1"), QString(), QStringLiteral("14")};
    for (int i = 0; i < kRows; ++i)
        text += QStringLiteral(",,%1,1000001,%2,%3,,お客様 %4,様,S%4,,りんご,\"みかん, %5\",1,20261220,%6,\"%7\"\r\n")
                    .arg(i % 9 ? QStringLiteral("03-1234-5678") : QStringLiteral("312345678"))
                    .arg(i % 3 ? QStringLiteral("東京都千代田区") : QStringLiteral("大阪府大阪市北区梅田1-2-3 大阪駅前第1ビル12階1205号室"))
                    .arg(i % 3 ? QStringLiteral("千代田1-1") : QString())
                    .arg(i)
                    .arg(i % 13)
                    .arg(slotCodes[i % 4])
                    .arg(i % 4 ? QString() : QStringLiteral("12,000"));
    return text;
}

// ゆうパックプリントR's import layout, a slip per row, its slot codes.
QString YupackText() {
    QString text = QStringLiteral(
        "お客様側管理番号,発送予定日,お届け先 郵便番号,お届け先 住所1,お届け先 住所2,お届け先 住所3,お届け先 名称1,"
        "お届け先 名称2,お届け先 電話番号,品名,記事,代引金額,配達希望日,配達希望時間帯\r\n");
    for (int i = 0; i < kRows; ++i)
        text += QStringLiteral("Y%1,20261218,%2,東京都千代田区,千代田1-1,千代田ハイツ%3,鈴木 一郎,,%4,衣類,,%5,2026-12-20,%6\r\n")
                    .arg(i)
                    .arg(i % 11 ? QStringLiteral("1000001") : QStringLiteral("600001"))
                    .arg(i % 300)
                    .arg(i % 5 ? QStringLiteral("0312345678") : QStringLiteral("03ー1234ー5678"))
                    .arg(i % 4 ? QString() : QStringLiteral("3500"))
                    .arg(i % 8 ? QString::number(50 + i % 8) : QStringLiteral("00"));
    return text;
}

// ネクストエンジン's 汎用受注CSV: two lines (items) per order.
QString NextEngineText() {
    QString text = QStringLiteral(
        "店舗伝票番号,発送郵便番号,発送先住所１,発送先住所２,発送先名,発送電話番号,支払方法,合計金額,時間帯指定,日付指定,"
        "商品名,受注数量\r\n");
    for (int i = 0; i < kRows / 2; ++i) {
        const QString order = QStringLiteral("NE-%1,1600023,東京都新宿区西新宿2-8-1,都庁ビル45階,山田 太郎,%2,%3,2480,%4,2026/12/20,")
                                  .arg(i)
                                  .arg(i % 5 ? QStringLiteral("090-1234-5678") : QStringLiteral("9012345678"))
                                  .arg(i % 4 ? QStringLiteral("クレジットカード") : QStringLiteral("代金引換"))
                                  .arg(i % 3 ? QStringLiteral("指定なし") : QStringLiteral("14時～16時"));
        text += order + QStringLiteral("緑茶,2\r\n") + order + QStringLiteral("ほうじ茶,1\r\n");
    }
    return text;
}

struct Files {
    QTemporaryDir dir;
    QString b2 = dir.filePath(QStringLiteral("b2.csv"));
    QString shopify = dir.filePath(QStringLiteral("shopify.csv"));
    QString amazon = dir.filePath(QStringLiteral("amazon.txt"));
    QString sagawa = dir.filePath(QStringLiteral("sagawa.csv"));
    QString yupack = dir.filePath(QStringLiteral("yupack.csv"));
    QString nextengine = dir.filePath(QStringLiteral("nextengine.csv"));
    Files() {
        for (const auto& [path, bytes] :
             {std::pair{b2, EncodeCp932(B2Text())}, {shopify, ShopifyText().toUtf8()}, {amazon, AmazonText().toUtf8()},
              {sagawa, EncodeCp932(SagawaText())}, {yupack, "\xEF\xBB\xBF" + YupackText().toUtf8()},
              {nextengine, EncodeCp932(NextEngineText())}}) {
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write(bytes);
        }
    }
};

Files& TheFiles() {
    static Files files;
    return files;
}

void ReadAll(benchmark::State& state, const QString& path) {
    for (auto _ : state) {
        QString error;
        const std::unique_ptr<OrderReader> reader = OpenOrders(path, std::nullopt, kPaper, SlipWidths{}, &error);
        int rows = 0;
        while (const std::optional<OrderRow> row = reader->Next()) rows += row->error.isEmpty();
        benchmark::DoNotOptimize(rows);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void ReadAndCheckB2Rows(benchmark::State& state) { ReadAll(state, TheFiles().b2); }
BENCHMARK(ReadAndCheckB2Rows)->Unit(benchmark::kMillisecond);

void ReadAndCheckShopifyLineItems(benchmark::State& state) { ReadAll(state, TheFiles().shopify); }
BENCHMARK(ReadAndCheckShopifyLineItems)->Unit(benchmark::kMillisecond);

void ReadAndCheckAmazonItems(benchmark::State& state) { ReadAll(state, TheFiles().amazon); }
BENCHMARK(ReadAndCheckAmazonItems)->Unit(benchmark::kMillisecond);

void ReadAndCheckSagawaRows(benchmark::State& state) { ReadAll(state, TheFiles().sagawa); }
BENCHMARK(ReadAndCheckSagawaRows)->Unit(benchmark::kMillisecond);

void ReadAndCheckYupackRows(benchmark::State& state) { ReadAll(state, TheFiles().yupack); }
BENCHMARK(ReadAndCheckYupackRows)->Unit(benchmark::kMillisecond);

void ReadAndCheckNextEngineItems(benchmark::State& state) { ReadAll(state, TheFiles().nextengine); }
BENCHMARK(ReadAndCheckNextEngineItems)->Unit(benchmark::kMillisecond);

// The window takes the file in: read, checked and counted for the table.
void TakeB2RowsIntoTheTable(benchmark::State& state) {
    QTemporaryDir records;
    for (auto _ : state) {
        OrderImport import;
        QString error;
        import.Load(TheFiles().b2, std::nullopt, kPaper, SlipWidths{}, records.path() + u'/', &error);
        ImportModel model(import);
        model.Reload();
        benchmark::DoNotOptimize(model.rowCount());
    }
}
BENCHMARK(TakeB2RowsIntoTheTable)->Unit(benchmark::kMillisecond);

// A scroll step: every cell of 40 rows somewhere in the table, as the view asks for them.
void DrawAScreenfulOfTheTable(benchmark::State& state) {
    QTemporaryDir records;
    OrderImport import;
    QString error;
    import.Load(TheFiles().b2, std::nullopt, kPaper, SlipWidths{}, records.path() + u'/', &error);
    ImportModel model(import);
    int top = 0;
    for (auto _ : state) {
        for (int row = top; row < top + 40; ++row)
            for (int column = 0; column < ImportModel::ColumnCount; ++column)
                for (int role : {Qt::DisplayRole, Qt::CheckStateRole, Qt::ForegroundRole})
                    benchmark::DoNotOptimize(model.data(model.index(row, column), role));
        top = (top + 997) % (kRows - 40);
    }
}
BENCHMARK(DrawAScreenfulOfTheTable)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
