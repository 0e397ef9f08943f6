#include "base/TextFile.h"
#include "ledger/LedgerFixture.h"
#include "ui/LedgerModel.h"
#include "ui/LedgerWindow.h"

#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

// The ledger window over a started session whose ledger holds three receipts printed on a fake
// printer.
struct LedgerWindowTest : LedgerPrint {
    std::unique_ptr<LedgerWindow> window;

    void SetUp() override {
        LedgerPrint::SetUp();
        Start();
        for (const char* name : {"山田商店", "佐藤工務店", "山田花子"}) {
            t.controls.SetText(QStringLiteral("Edit2"), QString::fromUtf8(name));
            Print();
        }
        window = std::make_unique<LedgerWindow>(s);
        t.dialogs.messages.clear();
    }
    QLineEdit* Field(const QString& placeholder) {
        for (QLineEdit* field : window->findChildren<QLineEdit*>())
            if (field->placeholderText() == placeholder) return field;
        return nullptr;
    }
    void Click(const QString& caption) {
        for (QPushButton* button : window->findChildren<QPushButton*>())
            if (button->text() == caption) return button->click();
        FAIL() << caption.toStdString();
    }
    void Select(int row) {
        QTableView* table = nullptr;
        for (QTableView* view : window->findChildren<QTableView*>())
            if (view->model() == &window->Model()) table = view;
        table->selectionModel()->select(table->model()->index(row, 0),
                                        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    QStringList Names() const {
        QStringList names;
        for (const LedgerEntry& row : window->Model().Rows()) names << row.counterpart;
        return names;
    }
};

TEST_F(LedgerWindowTest, SearchKeysNarrowTheRowsAndAKeyThatIsNoneIsNamed) {
    window->Search();
    EXPECT_EQ(Names(), (QStringList{QStringLiteral("山田花子"), QStringLiteral("佐藤工務店"), QStringLiteral("山田商店")}));

    Field(QStringLiteral("名前の一部"))->setText(QStringLiteral("山田"));
    Click(QStringLiteral("検索"));
    EXPECT_EQ(Names(), (QStringList{QStringLiteral("山田花子"), QStringLiteral("山田商店")}));

    Field(QStringLiteral("2024-05-01"))->setText(QStringLiteral("5月1日"));
    Click(QStringLiteral("検索"));
    EXPECT_TRUE(t.dialogs.Texts().join(u'\n').contains(QStringLiteral("日付「5月1日」が読めません")));
    EXPECT_EQ(Names().size(), 2);  // the last result stays
}

// The time column reads as a clock does, in the machine's own time.
TEST_F(LedgerWindowTest, TimesAreShownAsTheLocalClock) {
    window->Search();
    const QString shown = window->Model().index(0, 1).data().toString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d$")).match(shown).hasMatch()) << shown.toStdString();
    const QDateTime recorded = QDateTime::fromString(window->Model().Rows().front().issuedAt, Qt::ISODate);
    EXPECT_EQ(shown, recorded.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")));
}

TEST_F(LedgerWindowTest, AVoidIsRefusedBeforeAReasonIsAskedWhenItCannotBeDone) {
    // The void row and its voided original: the refusal comes first, no reason box opens (one
    // would wait for an answer here).
    const std::unique_ptr<SqlLedger> ledger = SqlLedger::OpenFile(LedgerFile(s));
    QVector<LedgerEntry> voidRow{ledger->Find({}).back()};
    voidRow.front().action = LedgerAction::Void;
    voidRow.front().refersTo = voidRow.front().number;
    voidRow.front().reason = QStringLiteral("書き損じ");
    ledger->Append(voidRow);
    window->Search();
    Select(0);
    Click(QStringLiteral("取消..."));
    Select(3);
    Click(QStringLiteral("取消..."));
    EXPECT_EQ(t.dialogs.Texts(), (QStringList{QStringLiteral("発行番号 4 は取消の行です."), QStringLiteral("発行番号 1 は取消済みです.")}));
}

TEST_F(LedgerWindowTest, ExportWritesTheSearchedRowsAndVerifyNamesARowChangedBehindTheProgram) {
    Field(QStringLiteral("名前の一部"))->setText(QStringLiteral("山田"));
    const QString csv = t.Path(QStringLiteral("out.csv"));
    t.dialogs.fileAnswers.push_back(csv);
    Click(QStringLiteral("CSV出力 (Shift_JIS)"));
    const TextFileLines lines = ReadTextLines(csv);
    ASSERT_EQ(lines.lines.size(), 3);
    EXPECT_TRUE(lines.lines[0].startsWith(QStringLiteral("発行番号,")));
    EXPECT_TRUE(lines.lines[1].contains(QStringLiteral("山田花子")));

    Click(QStringLiteral("台帳の検証"));
    ASSERT_EQ(t.dialogs.messages.size(), 1u);
    EXPECT_EQ(t.dialogs.messages.back().text, QStringLiteral("台帳の検証：3 行、すべてつながっています。"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("behind"));
        db.setDatabaseName(LedgerFile(s));
        ASSERT_TRUE(db.open());
        ASSERT_TRUE(QSqlQuery(db).exec(QStringLiteral("UPDATE ledger_rows SET amount = 1 WHERE issue_number = 2")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("behind"));
    Click(QStringLiteral("台帳の検証"));
    EXPECT_EQ(t.dialogs.messages.back().icon, MessageIcon::Warning);
    EXPECT_TRUE(t.dialogs.messages.back().text.startsWith(QStringLiteral("台帳の検証：発行番号 2 でつながりが切れています。")))
        << t.dialogs.messages.back().text.toStdString();
}

}  // namespace
