// Order lists: reading and checking 10,000 rows of the B2 exchange layout (code page 932) and of
// Shopify's orders export, a row at a time as tobaro-print reads them, and the review table's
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

struct Files {
    QTemporaryDir dir;
    QString b2 = dir.filePath(QStringLiteral("b2.csv"));
    QString shopify = dir.filePath(QStringLiteral("shopify.csv"));
    Files() {
        for (const auto& [path, bytes] : {std::pair{b2, EncodeCp932(B2Text())}, {shopify, ShopifyText().toUtf8()}}) {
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
