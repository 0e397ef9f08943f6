#include "app/DocumentMenu.h"

#include "app/Handlers.h"
#include "app/StartUp.h"
#include "base/TextFile.h"
#include "documents/SavedDocument.h"
#include "printing/PrintFakePort.h"
#include "ShellFolders.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// A started session over the sample forms: two receipt papers (the first without, the second
// with the era option) and two delivery papers (the second hides quantity and cash on delivery).
struct Documents : ::testing::Test {
    TestSession t;
    Session& s = t.session;
    Controls& c = t.controls;
    WorkingDirectory cwd{t.dir.path()};
    FakePrinterPort port;

    void SetUp() override {
        PutSampleForms(t.dir.path(), Cp932(QStringLiteral(
                                         "領収書A,領収書,forms/receipt_146x103.jpg,forms/receipt_146x103.txt\r\n"
                                         "領収書B,領収書,forms/receipt_182x128.jpg,forms/receipt_182x128.txt\r\n"
                                         "宅配便A,配送伝票,forms/delivery_178x108.jpg,forms/delivery_178x108.txt\r\n"
                                         "宅配便B,配送伝票,forms/delivery_178x108.jpg,forms/db.txt\r\n")));
        Layout("forms/db.txt", "[TO-POD],0\r\n[CHECKBOX1],1\r\n[QUANTITY],0\r\n[SHIPPER],0\r\n");
        port.printers = {{QStringLiteral("P1"), {}}};
        port.current = QStringLiteral("P1");
        s.printer = &port;
        c.SetItems(QStringLiteral("PageControl1"), {QStringLiteral("領収書"), QStringLiteral("配送伝票")});
        s.ReceiptFontName = s.DeliveryFontName = QStringLiteral("IPAGothic");
        Today(QDate(2024, 5, 17));
        RegisterHandlers(s);
        ASSERT_TRUE(RunStartUp(s));
        t.dialogs.messages.clear();
    }
    void Today(const QDate& date) {
        s.now = [date] { return QDateTime(date, QTime(9, 5)); };
    }
    void Layout(const QString& relative, const char* text) { t.WriteFile(relative, QByteArray("\xEF\xBB\xBF") + text); }
    void Choose(int paper) { c.Activate(QStringLiteral("ComboBox3"), paper); }
    void Set(std::initializer_list<std::pair<const char*, QString>> fields) {
        for (const auto& [name, text] : fields) c.SetText(QString::fromLatin1(name), text);
    }
    // Save as `name` in SaveText through the dialog; returns the path.
    QString SaveAs(const QString& name) {
        const QString path = t.Path(QStringLiteral("SaveText/") + name);
        t.dialogs.fileAnswers.push_back(path);
        t.UserClick(QStringLiteral("actSaveAs"));
        return path;
    }
    void Open(const QString& path) {
        t.dialogs.fileAnswers.push_back(path);
        t.UserClick(QStringLiteral("actOpen"));
    }
    QStringList Read(const QString& path) { return ReadTextLines(path).lines; }
    QByteArray Bytes(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The receipt of the examples: standard rate only, 10,000 + 1,000.
    void FillReceipt() {
        Set({{"Edit16", QStringLiteral("株式会社サンプル")},
             {"Edit2", QStringLiteral("山田")},
             {"Edit3", QStringLiteral("お品代として")},
             {"Edit18", QStringLiteral("[現金]")},
             {"Edit1", QStringLiteral("11,000-")},
             {"Edit12", QStringLiteral("10,000")},
             {"Edit13", QStringLiteral("1,000")}});
    }
};

TEST_F(Documents, EraReceiptIsWrittenAsFifteenLinesAndOpensAsItWas) {
    Choose(1);  // the era option on
    ASSERT_TRUE(c.Checked("CheckBox3"));
    FillReceipt();
    const QString path = SaveAs(QStringLiteral("r.txt"));
    EXPECT_EQ(Read(path), QStringList({"領収書B", "領収書", "令和6年5月17日", "240517-01", "株式会社サンプル", "山田",
                                       "11,000-", "お品代として", "[現金]", "10", "10,000", "1,000", "8", "", ""}));
    EXPECT_TRUE(Bytes(path).endsWith("\r\n\r\n\r\n"));
    EXPECT_EQ(Bytes(path).count("\r\n"), 15);
    EXPECT_EQ(s.ReceiptDocumentPath, path);
    EXPECT_EQ(c.Text("StatusBar1"), "名前をつけて保存 (領収書) : " + path + " に保存しました");

    // Opened on the paper without the era option, on another day: the saved date and option come back.
    Choose(0);
    Today(QDate(2024, 7, 3));
    c.Click("Button57");
    t.UserClick("actNew");
    ASSERT_FALSE(c.Checked("CheckBox3"));
    Open(path);
    EXPECT_TRUE(t.dialogs.messages.empty()) << t.dialogs.Texts().join('|').toStdString();
    EXPECT_EQ(c.Text("ComboBox3"), "領収書B");
    EXPECT_TRUE(c.Checked("CheckBox3"));
    EXPECT_EQ(QStringList({c.Text("Edit4"), c.Text("Edit5"), c.Text("Edit6")}), QStringList({"6", "5", "17"}));
    EXPECT_EQ(s.ReceiptDate.date(), QDate(2024, 5, 17));
    EXPECT_EQ(c.Text("Edit7"), "240517-01");
    EXPECT_FALSE(c.Checked("CheckBox11"));  // standard rate only
    EXPECT_EQ(c.Text("Edit1"), "11,000-");  // 11000 from the tax fields, shown again by the preview
    EXPECT_EQ(c.Text("Edit2"), "山田");
    EXPECT_EQ(s.ReceiptDocumentPath, path);
    EXPECT_EQ(c.Text("StatusBar1"), "開く(領収書) : " + path + " を読込みました");
}

// The older documents (the fuzzing seeds) open and are written again as before: a receipt paid
// in cash and a delivery slip have no line more, and only what the preview reformats changes.
TEST_F(Documents, OlderDocumentsAreWrittenAsBefore) {
    for (const char* seed : {"receipt-document.txt", "delivery-document.txt"}) {
        SCOPED_TRACE(seed);
        const QString path = t.Path(QStringLiteral("SaveText/") + QString::fromLatin1(seed));
        QDir().mkpath(t.Path("SaveText"));
        ASSERT_TRUE(QFile::copy(SourcePath(QStringLiteral("fuzz/seeds/") + QString::fromLatin1(seed)), path));
        const QByteArray older = Bytes(path);
        QStringList expected = Read(path);
        Open(path);
        EXPECT_TRUE(t.dialogs.messages.empty()) << t.dialogs.Texts().join('|').toStdString();
        if (expected[1] == QStringLiteral("領収書")) {
            EXPECT_EQ(c.Text("ComboBox5"), "現金");
            expected[6] = c.Text("Edit1");  // the amount as the preview formats it
        }
        t.UserClick("actSave");
        EXPECT_EQ(Bytes(path), EncodeCp932(expected.join("\r\n") + "\r\n"));
        EXPECT_EQ(Bytes(path).count("\r\n"), older.count("\r\n"));
    }
}

// "支払方法" other than cash is a 16th line; the document opens with it, and an older program
// that reads 15 lines reads the rest as before.
TEST_F(Documents, PaymentOtherThanCashIsASixteenthLine) {
    const struct {
        int payment;
        QStringList extra;
    } cases[] = {
        {0, {}},
        {1, {"クレジットカード"}},
        {2, {"その他"}},
    };
    for (const auto& k : cases) {
        t.UserClick("actNew");
        FillReceipt();
        c.Activate("ComboBox5", k.payment);
        const QString path = SaveAs(QStringLiteral("pay%1.txt").arg(k.payment));
        const QStringList lines = Read(path);
        ASSERT_EQ(lines.size(), 15 + k.extra.size()) << k.payment;
        EXPECT_EQ(lines.mid(15), k.extra);

        t.UserClick("actNew");
        EXPECT_EQ(c.CurrentIndex("ComboBox5"), 0);
        Open(path);
        EXPECT_TRUE(t.dialogs.messages.empty()) << t.dialogs.Texts().join('|').toStdString();
        EXPECT_EQ(c.CurrentIndex("ComboBox5"), k.payment);
        t.UserClick("actSave");
        EXPECT_EQ(Read(path).mid(15), k.extra);
    }
}

TEST_F(Documents, ReceiptTaxStatesAndWesternDatesRoundTrip) {
    const struct {
        const char* name;
        bool reducedRate, reducedOnly;
        const char *standardWithout, *standardTax, *reducedWithout, *reducedTax;
    } cases[] = {
        {"standard only", false, false, "10000", "1000", "", ""},
        {"both rates", true, false, "10000", "1000", "5000", "400"},
        {"reduced only", true, true, "", "", "5000", "400"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        t.UserClick("actNew");
        Set({{"Edit2", QStringLiteral("山田")}, {"Edit4", QStringLiteral("2023")}, {"Edit6", QStringLiteral("9")}});
        c.SetChecked("CheckBox11", k.reducedRate);
        c.SetChecked("CheckBox12", k.reducedOnly);
        Set({{"Edit12", k.standardWithout}, {"Edit13", k.standardTax}, {"Edit45", k.reducedWithout},
             {"Edit46", k.reducedTax}});
        const QString path = SaveAs(QString::fromUtf8(k.name) + ".txt");
        EXPECT_EQ(Read(path).value(2), "2023年5月9日");
        EXPECT_EQ(Read(path).mid(10), QStringList({k.standardWithout, k.standardTax, "8", k.reducedWithout, k.reducedTax}));

        // The opposite state first, so that the reader has to bring it back.
        t.UserClick("actNew");
        c.SetChecked("CheckBox11", !k.reducedRate);
        Open(path);
        EXPECT_TRUE(t.dialogs.messages.empty()) << t.dialogs.Texts().join('|').toStdString();
        EXPECT_FALSE(c.Checked("CheckBox3"));
        EXPECT_EQ(s.ReceiptDate.date(), QDate(2023, 5, 9));
        EXPECT_EQ(c.Checked("CheckBox11"), k.reducedRate);
        EXPECT_EQ(c.Checked("CheckBox12"), k.reducedOnly);
    }
}

TEST_F(Documents, DeliverySlipRoundTripWithHiddenFieldsAndCharactersOutsideTheCodePage) {
    const bool eraBefore = c.Checked("CheckBox3");
    Choose(2);
    Set({{"Edit29", QStringLiteral("2024")}, {"Edit30", QStringLiteral("6")}, {"Edit31", QStringLiteral("1")},
         {"Edit32", QStringLiteral("6")}, {"Edit33", QStringLiteral("3")},
         {"Edit19", QStringLiteral("100-0001")}, {"Edit21", QStringLiteral("東京都千代田区")},
         {"Edit22", QStringLiteral("1〜2−3")}, {"Edit23", QStringLiteral("𠮷野ビル")},
         {"Edit24", QStringLiteral("佐藤")}, {"Edit20", QStringLiteral("0312345678")},
         {"Edit25", QStringLiteral("りんご")}, {"Edit36", QStringLiteral("2")}, {"Edit34", QStringLiteral("3,000")},
         {"Edit37", QStringLiteral("530-0001")}, {"Edit41", QStringLiteral("発送商店")}});
    c.SetChecked("CheckBox4", true);  // no time slot
    const QString path = SaveAs(QStringLiteral("d.txt"));
    const QStringList lines = Read(path);
    ASSERT_EQ(lines.size(), 23);
    EXPECT_EQ(lines.mid(0, 5), QStringList({"宅配便A", "配送伝票", "2024年6月1日", "6月3日", "0"}));
    // "〜" and "−" are written as the code page's look-alikes, "𠮷" as "?".
    EXPECT_EQ(lines[7], "1～2－3");
    EXPECT_EQ(lines[8], "?野ビル");
    EXPECT_EQ(lines.mid(15, 3), QStringList({"2", "3,000", "1"}));

    // The layout without quantity and cash on delivery writes them empty, though the fields hold them.
    Choose(3);
    Set({{"Edit24", QStringLiteral("佐藤")}, {"Edit36", QStringLiteral("1")}, {"Edit34", QStringLiteral("500")}});
    c.SetChecked("CheckBox4", false);
    ASSERT_FALSE(c.Visible("Edit36"));
    const QString hidden = SaveAs(QStringLiteral("hidden.txt"));
    EXPECT_EQ(Read(hidden).mid(15, 3), QStringList({"", "", "0"}));
    EXPECT_EQ(Read(hidden)[4], "1");

    Open(path);
    EXPECT_TRUE(t.dialogs.messages.empty()) << t.dialogs.Texts().join('|').toStdString();
    EXPECT_EQ(c.CurrentIndex("PageControl1"), 1);
    EXPECT_EQ(c.Text("ComboBox3"), "宅配便A");
    EXPECT_EQ(QStringList({c.Text("Edit29"), c.Text("Edit30"), c.Text("Edit31"), c.Text("Edit32"), c.Text("Edit33")}),
              QStringList({"2024", "6", "1", "6", "3"}));
    EXPECT_TRUE(c.Checked("CheckBox4"));
    EXPECT_TRUE(c.Checked("CheckBox5"));
    EXPECT_EQ(c.Text("Edit22"), "1～2－3");
    EXPECT_EQ(c.Text("Edit36"), "2");
    EXPECT_EQ(c.Text("Edit34"), "3,000");
    EXPECT_EQ(c.Text("Edit41"), "発送商店");
    EXPECT_EQ(c.Checked("CheckBox3"), eraBefore);
    EXPECT_EQ(s.DeliveryDocumentPath, path);
    EXPECT_EQ(c.Text("StatusBar1"), "開く(配送伝票) : " + path + " を読込みました");

    // A hidden field is still filled by the reader.
    Open(hidden);
    EXPECT_FALSE(c.Visible("Edit36"));
    EXPECT_FALSE(c.Checked("CheckBox4"));
    EXPECT_FALSE(c.Checked("CheckBox5"));
    EXPECT_EQ(c.Text("Edit36"), "");
}

// The slot chosen in the list is kept on a line after the fixed ones; a document without it (as
// every older one) opens as "指定なし", or as a slot written by hand when its line 5 says so.
TEST_F(Documents, TheTimeSlotIsKeptOnALineOfItsOwnAndOlderDocumentsOpenWithoutOne) {
    Choose(2);
    c.SetText("Edit24", QStringLiteral("佐藤"));
    c.Activate("ComboBox6", int(c.Items("ComboBox6").indexOf(QStringLiteral("14-16時"))));
    EXPECT_FALSE(c.Checked("CheckBox4"));
    const QString slot = SaveAs(QStringLiteral("slot.txt"));
    const QStringList lines = Read(slot);
    ASSERT_EQ(lines.size(), 24);
    EXPECT_EQ(lines[4], "1");
    EXPECT_EQ(lines[23], "14-16時");

    c.Activate("ComboBox6", 0);
    EXPECT_TRUE(c.Checked("CheckBox4"));
    EXPECT_EQ(Read(SaveAs(QStringLiteral("none.txt"))).size(), 23);  // as older programs wrote it

    Open(slot);
    EXPECT_EQ(c.Text("ComboBox6"), "14-16時");
    EXPECT_FALSE(c.Checked("CheckBox4"));
    QStringList older = lines.mid(0, 23);
    t.WriteFile("older.txt", Cp932(older.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    Open(t.Path("older.txt"));
    EXPECT_TRUE(t.dialogs.messages.empty()) << t.dialogs.Texts().join('|').toStdString();
    EXPECT_EQ(c.Text("ComboBox6"), "指定なし");
    EXPECT_FALSE(c.Checked("CheckBox4"));  // line 5 "1": written by hand
    older[4] = "0";
    t.WriteFile("older.txt", Cp932(older.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    Open(slot);
    Open(t.Path("older.txt"));
    EXPECT_EQ(c.Text("ComboBox6"), "指定なし");
    EXPECT_TRUE(c.Checked("CheckBox4"));
}

TEST_F(Documents, ProposedNamesHoldNoPathSeparators) {
    Set({{"Edit16", QStringLiteral("株式会社サンプル")}, {"Edit2", QStringLiteral("山田")},
         {"Edit1", QStringLiteral("\\12,345-")}});
    EXPECT_EQ(ProposedDocumentName(s), "240517_0905 領収書_「株式会社サンプル 山田」_12345円");
    Set({{"Edit16", QString()}, {"Edit2", QStringLiteral("A/B:C")}});
    EXPECT_EQ(ProposedDocumentName(s), "240517_0905 領収書_「A_B_C」_12345円");

    Choose(2);
    c.SetText("Edit24", QStringLiteral("佐藤"));
    EXPECT_EQ(ProposedDocumentName(s), "240517_0905 配送伝票_「佐藤」_[宅配便A]");
    c.SetText("Edit24", QStringLiteral("../佐藤"));
    t.dialogs.fileAnswers.push_back(std::nullopt);
    t.UserClick("actSaveAs");
    ASSERT_EQ(t.dialogs.fileRequests.size(), 1u);
    const FileDialogRequest& asked = t.dialogs.fileRequests[0].request;
    EXPECT_EQ(asked.proposedName, "240517_0905 配送伝票_「.._佐藤」_[宅配便A]");
    EXPECT_EQ(asked.folder, t.Path("SaveText"));
    EXPECT_EQ(asked.filter, "テキストファイル (*.txt)|*.txt|すべてのファイル (*.*)|*.*");
    EXPECT_EQ(asked.defaultExtension, "txt");
    EXPECT_TRUE(QDir(t.Path("SaveText")).exists());  // made for the dialog
}

TEST_F(Documents, SavedMonthThatDoesNotFitTheCurrentDayIsRefused) {
    Today(QDate(2024, 5, 31));
    c.Click("Button57");
    t.WriteFile("feb.txt", Cp932(QStringLiteral("領収書A\r\n領収書\r\n2024年2月15日\r\n240215-03\r\n\r\n山田\r\n")
                                 + QStringLiteral("1,000-\r\n\r\n\r\n10\r\n910\r\n90\r\n8\r\n\r\n\r\n")));
    Open(t.Path("feb.txt"));
    EXPECT_EQ(t.dialogs.Texts(), QStringList({"[日付：月] 入力エラー\r\n数値 1～12 を入力して下さい"}));
    EXPECT_EQ(s.ReceiptDate.date(), QDate(2024, 5, 15));
    // The slip number is the saved one, set after the date.
    EXPECT_EQ(c.Text("Edit7"), "240215-03");
}

TEST_F(Documents, UnknownPaperTakesTheFirstOfItsKind) {
    Choose(3);
    t.WriteFile("x.txt", Cp932(QStringLiteral("消えた用紙\r\n配送伝票\r\n2024年6月1日\r\n月日\r\n1\r\n")));
    Open(t.Path("x.txt"));
    ASSERT_EQ(t.dialogs.messages.size(), 2u);
    EXPECT_EQ(t.dialogs.messages[0].caption, "エラー");
    EXPECT_EQ(t.dialogs.messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(t.dialogs.messages[0].text, "ファイル内の配送伝票用紙名が見つかりません\r\n(用紙リストの最初の用紙を使用します)");
    // A short document: the fields up to the missing line are set, and opening goes on.
    EXPECT_EQ(t.dialogs.messages[1].text, "配送伝票ファイルの読み込みで例外処理が発生しました");
    EXPECT_EQ(c.Text("ComboBox3"), "宅配便A");
    EXPECT_EQ(c.Text("Edit31"), "1");
    EXPECT_EQ(c.Text("Edit32"), "");
    EXPECT_FALSE(c.Checked("CheckBox4"));
    EXPECT_EQ(s.DeliveryDocumentPath, t.Path("x.txt"));
    EXPECT_EQ(c.Text("StatusBar1"), "開く(配送伝票) : " + t.Path("x.txt") + " を読込みました");

    // A receipt paper's name in a delivery document is not a delivery paper.
    t.dialogs.messages.clear();
    t.WriteFile("y.txt", Cp932(QStringLiteral("領収書B\r\n配送伝票\r\n")));
    Open(t.Path("y.txt"));
    EXPECT_EQ(c.CurrentIndex("PageControl1"), 1);
    EXPECT_EQ(c.Text("ComboBox3"), "宅配便A");
}

TEST_F(Documents, FilesThatAreNoDocumentChangeNothing) {
    const struct {
        const char* name;
        QByteArray bytes;
        QString message;
    } cases[] = {
        {"other type", Cp932(QStringLiteral("領収書A\r\n請求書\r\n2024年1月1日\r\n")), QStringLiteral("このファイルは読み込めません")},
        {"one line", Cp932(QStringLiteral("領収書A\r\n")), QStringLiteral(" には用紙名と用紙タイプの行がないため読み込めません")},
        {"empty", QByteArray(), QStringLiteral(" には用紙名と用紙タイプの行がないため読み込めません")},
        {"a scan", Bytes(SourcePath("forms/receipt_146x103.jpg")), QStringLiteral(" はテキストファイルではないため読み込めません")},
    };
    Set({{"Edit2", QStringLiteral("山田")}});
    c.SetText("StatusBar1", QStringLiteral("前の表示"));
    s.ReceiptDocumentPath = QStringLiteral("/before.txt");
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        t.dialogs.messages.clear();
        t.WriteFile("bad.txt", k.bytes);
        Open(t.Path("bad.txt"));
        ASSERT_EQ(t.dialogs.messages.size(), 1u);
        EXPECT_TRUE(t.dialogs.messages[0].text.endsWith(k.message)) << t.dialogs.messages[0].text.toStdString();
        EXPECT_EQ(c.Text("Edit2"), "山田");
        EXPECT_EQ(c.Text("StatusBar1"), "前の表示");
        EXPECT_EQ(s.ReceiptDocumentPath, "/before.txt");
    }
}

TEST_F(Documents, SaveAfterCancelReportsNothingAndSaveWritesOverTheLastDocument) {
    c.SetText("StatusBar1", QStringLiteral("前の表示"));
    t.UserClick("actSave");  // no document yet: the save-as dialog, cancelled
    EXPECT_EQ(t.dialogs.fileRequests.size(), 1u);
    EXPECT_EQ(c.Text("StatusBar1"), "前の表示");
    EXPECT_TRUE(s.ReceiptDocumentPath.isEmpty());

    const QString path = t.Path("SaveText/a.txt");
    t.dialogs.fileAnswers.push_back(path);
    t.UserClick("actSave");
    EXPECT_EQ(c.Text("StatusBar1"), "名前をつけて保存 : " + path + " に保存しました");

    // "新規作成" keeps the path: "上書き保存" writes the empty receipt over it without asking.
    t.UserClick("actNew");
    c.SetText("Edit2", QStringLiteral("鈴木"));
    t.UserClick("actSave");
    EXPECT_EQ(t.dialogs.fileRequests.size(), 2u);
    EXPECT_EQ(Read(path).value(5), "鈴木");
    EXPECT_EQ(c.Text("StatusBar1"), "上書き保存 : " + path + " に保存しました");
}

TEST_F(Documents, FailedWriteKeepsPathStatusAndOldFile) {
    const QString path = SaveAs(QStringLiteral("keep.txt"));
    const QByteArray before = Bytes(path);
    const QString status = c.Text("StatusBar1");
    t.WriteFile("blocker", "not a folder");
    c.SetText("Edit2", QStringLiteral("鈴木"));
    SaveAs(QStringLiteral("../blocker/new.txt"));
    ASSERT_EQ(t.dialogs.messages.size(), 1u);
    EXPECT_EQ(t.dialogs.messages[0].icon, MessageIcon::Error);
    EXPECT_TRUE(t.dialogs.messages[0].text.contains("に書き込めません")) << t.dialogs.messages[0].text.toStdString();
    EXPECT_EQ(s.ReceiptDocumentPath, path);
    EXPECT_EQ(c.Text("StatusBar1"), status);
    EXPECT_EQ(Bytes(path), before);
}

TEST_F(Documents, DeveloperModeListsTheOpenedLines) {
    s.DeveloperMode = true;
    t.WriteFile("x.txt", Cp932(QStringLiteral("領収書A\r\n請求書\r\n")));
    Open(t.Path("x.txt"));
    EXPECT_EQ(c.Items("ListBox1"), QStringList({"領収書A", "請求書"}));
}

}  // namespace
