/*
 * Tests how a paper's layout definition file is read into the session. The paper selected in
 * ComboBox3 picks the file, and LoadLayoutDefinition parses its bracketed keys into the receipt or
 * delivery record. The receipt page's fields, the status bar and the era checkbox then follow what
 * was read. The fixture registers the handlers over a two-paper list, so the direct call and a
 * Button26 click can both be exercised. StartUpInFolder runs the whole start-up in a temporary
 * working folder. It checks that a broken layout or scan is shown once and that the rest of the
 * set-up still finishes. Outcomes are read from the recorded dialogs, the control texts and the
 * session's layoutNotLoaded message.
 */
#include "session/LoadLayout.h"
#include "session/PaperImage.h"

#include "app/Handlers.h"
#include "app/StartUp.h"
#include "base/AppError.h"
#include "base/Guarded.h"
#include "base/NumberText.h"
#include "layout/LayoutSyntax.h"
#include "ShellFolders.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// The receipt page's switchable input fields in the order EnabledFields reports them, so every
// expected list in these tests must keep this order.
const QStringList kReceiptPageFields = {"Edit2",  "Edit16", "Edit1",  "Edit3",  "Edit4",  "Edit5",  "Edit6",
                                        "Edit7",  "Edit35", "Edit8",  "Edit9",  "Edit10", "Edit11", "Edit17",
                                        "Edit12", "Edit13", "Edit44", "Edit45", "Edit46"};

// eraHandlerRuns counts the CheckBox3 toggle handler's runs, which shows that a load changes the
// checkbox through its handler and not only its checked state.
struct LoadLayout : ::testing::Test {
    TestSession t;
    Session& s = t.session;
    int eraHandlerRuns = 0;

    void SetUp() override {
        // Paper "A" is a receipt and "D" a delivery slip; ComboBox3's items below are in the same
        // order, so Select(i) picks s.papers[i].
        s.papers = {{"A", PaperKind::Receipt, "forms/a.jpg", "forms/a.txt"},
                    {"D", PaperKind::Delivery, "forms/d.jpg", "forms/d.txt"}};
        t.controls.SetItems("ComboBox3", {"A", "D"});
        t.controls.OnToggled("CheckBox3", [this] { ++eraHandlerRuns; });
        // Wires the control handlers, among them Button26, which reloads the selected paper's
        // layout in the tests below.
        RegisterHandlers(s);
    }
    void Select(int index) { t.controls.SetCurrentIndex("ComboBox3", index); }
    // Writes the layout as UTF-8 with a byte order mark in front, the form in which these tests
    // expect the loader to read non-ASCII values such as 様.
    void Layout(const QString& relative, const QString& text) { t.WriteFile(relative, text.toUtf8().prepend("\xEF\xBB\xBF")); }
    // Collects only the fields of kReceiptPageFields that are enabled now, in the list's order.
    QStringList EnabledFields() const {
        QStringList enabled;
        for (const QString& name : kReceiptPageFields)
            if (t.controls.Enabled(name)) enabled << name;
        return enabled;
    }
};

}  // namespace

TEST_F(LoadLayout, ReceiptPaper) {
    Layout("forms/a.txt",
           "[FORM],KOKUYO\r\n[COV-X],1.5\r\n[ATENA],1\r\n[ATENA-H],8.5\r\n[TADASI-H],6\r\n[ERA],1\r\n"
           "[MONEY],1\r\n[TEXT],1\r\n[TEXT_1-STR],様\r\n[LINE],2\r\n");
    Select(0);
    LoadLayoutDefinition(s);
    EXPECT_EQ(s.receipt.FORM, "KOKUYO");
    EXPECT_EQ(s.render.cover.x, 1.5);
    EXPECT_EQ(s.receipt.TEXT_STR, QStringList{"様"});
    EXPECT_EQ(s.counters.LayoutTextCount, 1);
    EXPECT_EQ(s.counters.LayoutLineCount, 2);
    // On success the status bar names the paper as displayed, without quotes.
    EXPECT_EQ(t.controls.Text("StatusBar1"), QStringLiteral("領収書用紙「A」を読み込みました"));
    EXPECT_EQ(t.controls.Text("Edit14"), "8.5");
    EXPECT_EQ(t.controls.Text("Edit15"), "6");
    EXPECT_TRUE(t.controls.Checked("CheckBox3"));
    // One load means one run of the era handler.
    EXPECT_EQ(eraHandlerRuns, 1);
    EXPECT_EQ(EnabledFields(), (QStringList{"Edit2", "Edit1"}));
    EXPECT_TRUE(t.dialogs.messages.empty());

    // Loaded again from the button, over the values there: the counters start from 0 and keys the
    // file lacks keep their values.
    Layout("forms/a.txt", "[ERA],2\r\n[ATENA-H],7\r\n");
    // Button26 reloads the same selected paper through the registered handler.
    t.controls.Click("Button26");
    EXPECT_EQ(s.receipt.FORM, "KOKUYO");
    EXPECT_EQ(s.receipt.ATENA, 1);
    // Both counters go back to 0 although the second file has no TEXT or LINE key.
    EXPECT_EQ(s.counters.LayoutTextCount, 0);
    EXPECT_EQ(s.counters.LayoutLineCount, 0);
    EXPECT_EQ(t.controls.Text("Edit14"), "7");
    EXPECT_FALSE(t.controls.Checked("CheckBox3"));  // only 1 means an era year
    // The handler ran a second time because ERA 2 unchecked the box.
    EXPECT_EQ(eraHandlerRuns, 2);
}

TEST_F(LoadLayout, SwitchesEnableTheirFields) {
    // Each case is one file and the fields it should enable. NAME enables Edit9 while ADDRESS
    // enables Edit8, and DATE, GTAX and RTAX each enable three fields. A KATAGAKI value of -1 and
    // a DATE value of 0.5 also enable their fields.
    struct Case {
        QString lines;
        QStringList enabled;
    } cases[] = {
        {"", {}},
        {"[ATENA],1", {"Edit2"}},
        {"[KATAGAKI],-1", {"Edit16"}},
        {"[MONEY],1", {"Edit1"}},
        {"[TADASI],1", {"Edit3"}},
        {"[DATE],0.5", {"Edit4", "Edit5", "Edit6"}},
        {"[FORMNO],1", {"Edit7"}},
        {"[VENDOR],1", {"Edit35"}},  // name, address, telephone and fax follow their own switches
        {"[VENDOR],1\n[NAME],1\n[ADDRESS],1\n[TEL],1\n[FAX],1", {"Edit35", "Edit8", "Edit9", "Edit10", "Edit11"}},
        {"[VENDOR],1\n[NAME],1\n[ADDRESS],1\n[TEL],1", {"Edit35", "Edit8", "Edit9", "Edit10"}},
        {"[NAME],1", {"Edit9"}},
        {"[ADDRESS],1", {"Edit8"}},
        {"[TEL],1", {"Edit10"}},
        {"[FAX],1", {"Edit11"}},
        {"[GTAX],2", {"Edit17", "Edit12", "Edit13"}},
        {"[RTAX],1", {"Edit44", "Edit45", "Edit46"}},
    };
    Select(0);
    for (const Case& c : cases) {
        // Keys a file lacks keep their values, so the record is reset to let each case's switches
        // stand alone.
        s.receipt = ReceiptElement{};
        Layout("forms/a.txt", c.lines);
        LoadLayoutDefinition(s);
        EXPECT_EQ(EnabledFields(), c.enabled) << c.lines.toStdString();
    }
}

TEST_F(LoadLayout, DeliveryPaperUpdatesTheReceiptPageFromTheReceiptRecord) {
    // The receipt record and Edit2 are preset so that the delivery load can be seen rewriting the
    // receipt page from s.receipt. ATENA 0 disables Edit2, and ATENA_H 6.5 appears in Edit14.
    s.receipt.ATENA = 0;
    s.receipt.ATENA_H = 6.5;
    s.render.cover = {3, 4};
    t.controls.SetEnabled("Edit2", true);
    Layout("forms/d.txt", "[FORM],伝票\n[COV-Y],2\n[TO-TEL-X10],55.5\n[ATENA],1\n");
    Select(1);
    LoadLayoutDefinition(s);
    EXPECT_EQ(s.delivery.FORM, QStringLiteral("伝票"));
    EXPECT_EQ(s.delivery.TO_TEL_X10, 55.5);
    EXPECT_EQ(s.receipt.ATENA, 0);  // a receipt key in a delivery file means nothing
    // COV-Y sets only the cover's y; its x keeps the preset 3.
    EXPECT_EQ(s.render.cover.x, 3);
    EXPECT_EQ(s.render.cover.y, 2);
    EXPECT_FALSE(t.controls.Enabled("Edit2"));
    EXPECT_EQ(t.controls.Text("Edit14"), "6.5");
    EXPECT_EQ(t.controls.Text("StatusBar1"), QStringLiteral("配送伝票用紙「D」を読み込みました"));
}

TEST_F(LoadLayout, MissingFileChangesNothing) {
    s.receipt.ATENA = 1;
    s.counters.LayoutTextCount = 2;
    t.controls.SetText("Edit14", "9");
    Select(0);
    LoadLayoutDefinition(s);
    // The missing file raises exactly one error dialog and throws nothing.
    ASSERT_EQ(t.dialogs.messages.size(), 1u);
    const MessageRequest& m = t.dialogs.messages[0];
    EXPECT_EQ(m.caption, QStringLiteral("ファイル読込エラー"));
    // The message puts the quoted full path after a CRLF.
    EXPECT_EQ(m.text, QStringLiteral("用紙定義ファイルがありません\r\n\"") + t.Path("forms/a.txt") + "\"");
    EXPECT_EQ(m.icon, MessageIcon::Error);
    EXPECT_EQ(s.counters.LayoutTextCount, 2);
    EXPECT_EQ(t.controls.Text("Edit14"), "9");
    // On failure the status bar quotes the paper name inside the brackets, unlike the success
    // text.
    EXPECT_EQ(t.controls.Text("StatusBar1"), QStringLiteral("領収書用紙「\"A\"」の用紙定義ファイルを読み込めませんでした"));
    EXPECT_EQ(s.layoutNotLoaded, m.text);  // what a preview or print is refused with

    // A folder at the file's path is handled as a missing file and gives a second dialog.
    QDir().mkpath(t.Path("forms/a.txt"));  // a folder is no file
    LoadLayoutDefinition(s);
    EXPECT_EQ(t.dialogs.messages.size(), 2u);

    // With no paper selected the message changes, and the counters still keep their value 2.
    Select(-1);
    LoadLayoutDefinition(s);
    ASSERT_EQ(t.dialogs.messages.size(), 3u);
    EXPECT_EQ(t.dialogs.messages[2].text, QStringLiteral("用紙が選択されていません"));
    EXPECT_EQ(s.counters.LayoutTextCount, 2);
}

TEST_F(LoadLayout, UnreadableFileIsReportedAndThePageStillUpdated) {
    QDir().mkpath(t.Path("forms"));
    // Root ignores permissions, so it reads a link whose reading fails instead.
    if (geteuid() == 0) {
        // Permissions do not stop root; a file whose reading fails does.
        ASSERT_TRUE(QFile::link("/proc/self/mem", t.Path("forms/a.txt")));
    } else {
        Layout("forms/a.txt", "[ATENA],1");
        // An empty permission set makes the file unreadable for a user who is not root.
        QFile(t.Path("forms/a.txt")).setPermissions({});
    }
    // The preset values show that the line counter is still reset to 0 and that the page is still
    // updated (Edit2 enabled from ATENA 1) although the read failed.
    s.receipt.ATENA = 1;
    s.counters.LayoutLineCount = 3;
    Select(0);
    LoadLayoutDefinition(s);
    ASSERT_EQ(t.dialogs.messages.size(), 1u);
    // The caption is "情報" while the icon is still Error.
    EXPECT_EQ(t.dialogs.messages[0].caption, QStringLiteral("情報"));
    EXPECT_EQ(t.dialogs.messages[0].text,
              QStringLiteral("「DirList.txt」内に記述されている用紙定義ファイルの読み込みで、エラーが発生しました"));
    EXPECT_EQ(t.dialogs.messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(s.counters.LayoutLineCount, 0);
    EXPECT_TRUE(t.controls.Enabled("Edit2"));
    EXPECT_EQ(t.controls.Text("StatusBar1"), QStringLiteral("領収書用紙「\"A\"」の用紙定義ファイルを読み込めませんでした"));
    EXPECT_EQ(s.layoutNotLoaded, t.dialogs.messages[0].text);
}

TEST_F(LoadLayout, BadValueStopsTheLoadAtItsLine) {
    struct Case {
        QString badLine;
        QString shown;  // after the file, the line and the key
    } cases[] = {
        {"[MONEY-X],12,5", "[MONEY-X] : '12,5' は浮動小数点数ではありません\r\n数値は半角の数字で書いて下さい（単位 mm は書きません）."},
        {"[MONEY-X],", "[MONEY-X] : '' は浮動小数点数ではありません\r\n数値は半角の数字で書いて下さい（単位 mm は書きません）."},
        {"[ATENA-X1],28mm", "[ATENA-X1] : '28mm' は浮動小数点数ではありません\r\n数値は半角の数字で書いて下さい（単位 mm は書きません）."},
        {"[TEXT],-1", "[TEXT] : 範囲チェックエラー."},
        {"[MONEY-X],1e300 // far away", "[MONEY-X] : 位置または大きさの値 '1e300' が範囲を超えています."},
        {"[LINE],1e12", "[LINE] : [LINE] の値 '1e12' が上限 10000 を超えています."},
    };
    Select(0);
    // The bad line is always the fifth of the file, so every message starts with the path and
    // "5行目".
    const QString where = QStringLiteral("用紙定義ファイル \"%1\" の 5行目 ").arg(t.Path("forms/a.txt"));
    for (const Case& c : cases) {
        s.receipt = ReceiptElement{};
        t.dialogs.messages.clear();
        t.controls.SetText("Edit14", "");
        // Four good lines come before the bad one and a MONEY switch after it, showing where the
        // load stops.
        Layout("forms/a.txt", "[ATENA],1\n[TEXT],1\n[ATENA-H],8\n[MONEY-Y],4\n" + c.badLine + "\n[MONEY],1\n");
        try {
            // A direct call throws AppError for a bad value instead of showing a dialog, so no
            // message is recorded.
            LoadLayoutDefinition(s);
            ADD_FAILURE() << "no failure for " << c.badLine.toStdString();
        } catch (const AppError& e) {
            EXPECT_EQ(FailureText(e.message()), where + c.shown);
        }
        EXPECT_EQ(s.receipt.ATENA, 1);
        EXPECT_EQ(s.receipt.MONEY_Y, 4);
        EXPECT_EQ(s.receipt.MONEY, 0);
        EXPECT_EQ(s.counters.LayoutTextCount, 1);
        // Edit14 stays empty although ATENA-H 8 was read, because the page update comes after the
        // parse that threw.
        EXPECT_EQ(t.controls.Text("Edit14"), "");  // the page is not updated
        EXPECT_EQ(t.controls.Text("StatusBar1"), QStringLiteral("領収書用紙「\"A\"」の用紙定義ファイルを読み込めませんでした"));
        EXPECT_EQ(FailureText(s.layoutNotLoaded), where + c.shown);
        EXPECT_TRUE(t.dialogs.messages.empty());
    }

    // From the button the failure is shown as an unexpected error.
    Guarded(t.dialogs, [&] { t.controls.Click("Button26"); });
    ASSERT_EQ(t.dialogs.messages.size(), 1u);
    EXPECT_EQ(t.dialogs.messages[0].caption, ApplicationTitle());
    EXPECT_EQ(t.dialogs.messages[0].text, where + cases[5].shown);

    // A load that succeeds takes the mark away.
    Layout("forms/a.txt", "[MONEY],1\n");
    // A clean load empties layoutNotLoaded, so a preview or print is no longer refused.
    LoadLayoutDefinition(s);
    EXPECT_TRUE(s.layoutNotLoaded.isEmpty());
    // The dialog shown earlier for the button's failure carried the Error icon.
    EXPECT_EQ(t.dialogs.messages[0].icon, MessageIcon::Error);
}

// Bytes that are not code page 932 text: the file and its lines are named once, and the load
// goes on with the rest of the line as it could be read.
TEST_F(LoadLayout, BytesThatAreNoTextAreReportedOnce) {
    Select(0);
    Layout("forms/a.txt", "");
    t.WriteFile("forms/a.txt", "[TEXT],2\r\n[TEXT_1-STR],\x82\xa0\x81\r\n[TEXT_2-STR],\x85\x40ok\r\n[ATENA-H],7\r\n");
    LoadLayoutDefinition(s);
    LoadLayoutDefinition(s);  // the same file again, as the start-up does
    // Two loads of the unchanged file gave one warning, not two.
    ASSERT_EQ(t.dialogs.messages.size(), 1u);
    EXPECT_EQ(t.dialogs.messages[0].icon, MessageIcon::Warning);
    // Both bad lines are named in one message, joined as "2、3行目".
    EXPECT_TRUE(t.dialogs.messages[0].text.contains(QStringLiteral("\"%1\" の 2、3行目").arg(t.Path("forms/a.txt"))))
        << t.dialogs.messages[0].text.toStdString();
    // The readable fourth line is still applied after the bad ones.
    EXPECT_EQ(s.receipt.ATENA_H, 7);

    // A clean load forgets the earlier report, so the next broken file is warned about again,
    // making two messages in all.
    Layout("forms/a.txt", "[ATENA-H],6\r\n");  // mended
    LoadLayoutDefinition(s);
    t.WriteFile("forms/a.txt", "[TEXT],1\r\n[TEXT_1-STR],\x81\r\n");  // broken again: said again
    LoadLayoutDefinition(s);
    EXPECT_EQ(t.dialogs.messages.size(), 2u);
}

TEST_F(LoadLayout, GeneratorButtonsOnlyAsk) {
    struct Case {
        QString button;
        MessageAnswer answer;
        QString question;
        QString reply;
    } cases[] = {
        {"Button18", MessageAnswer::Yes,
         "画像リスト「DirList.txt」を作成します。\r\n以前のデータは上書きされます。よろしいですか？", "画像作成"},
        {"Button18", MessageAnswer::Cancel,
         "画像リスト「DirList.txt」を作成します。\r\n以前のデータは上書きされます。よろしいですか？", "キャンセルしました"},
        {"Button23", MessageAnswer::Yes,
         "フォーマットファイル「KOKUYO_UKE-1036.txt」を作成します。\r\n以前のデータは上書きされます。よろしいですか？",
         "フォーマットファイル作成"},
        {"Button23", MessageAnswer::Cancel,
         "フォーマットファイル「KOKUYO_UKE-1036.txt」を作成します。\r\n以前のデータは上書きされます。よろしいですか？",
         "キャンセルしました"},
    };
    // DirList.txt holds "keep". The checks after the loop show that neither Yes nor Cancel writes
    // or adds any file.
    t.WriteFile("DirList.txt", "keep");
    for (const Case& c : cases) {
        t.dialogs.messages.clear();
        // The queued answer replies to the question. The second recorded message is the reply: the
        // "画像作成" or "フォーマットファイル作成" note on Yes, and "キャンセルしました" on Cancel.
        t.dialogs.answers = {c.answer};
        t.controls.Click(c.button);
        ASSERT_EQ(t.dialogs.messages.size(), 2u);
        EXPECT_EQ(t.dialogs.messages[0].text, c.question);
        EXPECT_EQ(t.dialogs.messages[0].buttons, MessageButtons::YesCancel);
        EXPECT_EQ(t.dialogs.messages[1].text, c.reply);
        EXPECT_EQ(t.dialogs.messages[1].caption, ApplicationTitle());
    }
    EXPECT_EQ(QDir(t.dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"DirList.txt"});
    QFile list(t.Path("DirList.txt"));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    EXPECT_EQ(list.readAll(), "keep");
}

TEST(LoadSampleLayouts, EverySampleLoadsWithoutMessages) {
    TestSession t;
    Session& s = t.session;
    // Relative paths in the sample list resolve against the source tree.
    s.appFolder = SourcePath("");
    const PaperListLoad list = ReadPaperList(SourcePath("forms/DirList.txt"), s.appFolder);
    // An empty report means the list was read without problems; at least one paper of each test
    // path is expected.
    ASSERT_EQ(list.report, QString());
    ASSERT_GE(list.papers.size(), 2);
    s.papers = list.papers;
    QStringList names;
    for (const PaperEntry& paper : list.papers) names << paper.displayName;
    t.controls.SetItems("ComboBox3", names);
    for (int i = 0; i < names.size(); ++i) {
        const bool receipt = s.papers[i].kind == PaperKind::Receipt;
        // Only the record of this paper's kind is reset, so each sample is read from defaults
        // while the other kind's record is left as it was.
        s.receipt = receipt ? ReceiptElement{} : s.receipt;
        s.delivery = receipt ? s.delivery : DeliveryElement{};
        t.controls.SetCurrentIndex("ComboBox3", i);
        LoadLayoutDefinition(s);
        EXPECT_TRUE(t.dialogs.messages.empty()) << names[i].toStdString();
        EXPECT_EQ(t.controls.Text("StatusBar1"), (receipt ? QStringLiteral("領収書用紙「") : QStringLiteral("配送伝票用紙「")) +
                                                     names[i] + QStringLiteral("」を読み込みました"));
        if (receipt) {
            EXPECT_FALSE(s.receipt.FORM.isEmpty());
            EXPECT_GT(s.receipt.ATENA_H, 0);
            // Edit14 shows ATENA_H as FormatNumber writes it.
            EXPECT_EQ(t.controls.Text("Edit14"), FormatNumber(s.receipt.ATENA_H));
        } else {
            EXPECT_FALSE(s.delivery.FORM.isEmpty());
            // A positive TO_TEL_X1 shows that the delivery keys were read.
            EXPECT_GT(s.delivery.TO_TEL_X1, 0);
        }
    }
}

namespace {

// The start-up set-up opens "DirList.txt" in the working directory.
struct StartUpInFolder : ::testing::Test {
    TestSession t;
    // SetUp changes the process's working folder, so TearDown goes back to this one.
    QString previousFolder = QDir::currentPath();
    QStringList statusTexts;

    void SetUp() override {
        // Real sample scans are copied in so that the start-up's scan load finds valid images.
        for (const char* image : {"receipt_146x103.jpg", "delivery_178x108.jpg"}) {
            QFile source(SourcePath(QStringLiteral("forms/") + image));
            ASSERT_TRUE(source.open(QIODevice::ReadOnly));
            t.WriteFile(QStringLiteral("forms/") + image, source.readAll());
        }
        // Each list line gives a name, a kind, a scan and a layout file, in UTF-8 with a byte
        // order mark.
        t.WriteFile("DirList.txt", QStringLiteral("A,領収書,forms/receipt_146x103.jpg,forms/a.txt\r\n"
                                                  "D,配送伝票,forms/delivery_178x108.jpg,forms/d.txt\r\n")
                                       .toUtf8()
                                       .prepend("\xEF\xBB\xBF"));
        // TO-POD 1 in the delivery layout shows whether that file is read while the receipt is
        // selected.
        t.WriteFile("forms/d.txt", "[TO-POD],1");
        PutLedger(t.dir.path());
        Settings(PaperKind::Receipt);
        ASSERT_TRUE(QDir::setCurrent(t.dir.path()));
        // Every StatusBar1 text is recorded, since later start-up steps overwrite the status bar
        // and the load's message would be lost.
        t.controls.SetObserver([this](const QString& name, Controls::Property) {
            if (name == "StatusBar1") statusTexts << t.controls.Text(name);
        });
        RegisterHandlers(t.session);
    }
    void TearDown() override { QDir::setCurrent(previousFolder); }
    // The last run's papers and installed fonts, so that only the forms speak.
    void Settings(const QString& kind) {
        // FormType chooses which kind of paper the start-up selects, and R_FormName and D_FormName
        // the paper of each kind.
        t.WriteSettings(QStringLiteral("[Setting]\r\nFormType=%1\r\nR_FormName=A\r\nD_FormName=D\r\n"
                                       "R_FONT=IPAGothic\r\nD_FONT=IPAMincho\r\n")
                            .arg(kind));
    }
};

}  // namespace

TEST_F(StartUpInFolder, LoadsTheFirstPapersLayout) {
    t.WriteFile("forms/a.txt", "[ATENA],1\r\n[ATENA-H],8.5\r\n");
    // RunStartUp reports success when the layout loads.
    EXPECT_TRUE(RunStartUp(t.session));
    EXPECT_EQ(t.session.receipt.ATENA_H, 8.5);
    EXPECT_EQ(t.session.delivery.TO_POD, 0);  // only the selected paper's layout is read
    EXPECT_TRUE(statusTexts.contains(QStringLiteral("領収書用紙「A」を読み込みました")));
    EXPECT_EQ(t.controls.Text("Edit14"), "8.5");
}

// A broken layout is shown once, naming where it breaks; every step that does not need it runs,
// so that the window is whole and the paper can be selected again once the file is mended.
TEST_F(StartUpInFolder, ABrokenLayoutIsShownOnceAndTheSetUpFinishes) {
    t.WriteFile("forms/a.txt", "[ATENA],1\r\n[ATENA-H],8,5\r\n");
    EXPECT_TRUE(RunStartUp(t.session));
    ASSERT_EQ(t.dialogs.Texts(),
              QStringList{QStringLiteral("用紙定義ファイル \"%1\" の 2行目 [ATENA-H] : '8,5' は浮動小数点数ではありません\r\n"
                                         "数値は半角の数字で書いて下さい（単位 mm は書きません）.")
                              .arg(t.Path("forms/a.txt"))});
    EXPECT_EQ(t.session.receipt.ATENA, 1);
    // These checks cover steps after the failed load: size limits, dates, spinners, the font list,
    // the scan and the switches all still ran.
    EXPECT_TRUE(t.host.calls.contains("ApplySizeLimits"));
    EXPECT_FALSE(t.controls.Text("Edit4").isEmpty());  // the dates
    EXPECT_FALSE(t.controls.Text("Edit29").isEmpty());
    EXPECT_EQ(t.controls.UpDown("UpDown3").max, 12);  // the size spinners
    EXPECT_FALSE(t.controls.Items("ComboBox2").isEmpty());  // the font list
    EXPECT_EQ(t.session.pictWidth, 1035);  // its own scan is there all the same
    EXPECT_EQ(t.controls.Text("Edit17"), "10");  // and the switches of what its layout gave

    // The paper is not loaded: the status bar says so, and a preview is refused with the load's
    // own message, drawing nothing.
    const QString loadMessage = t.dialogs.Texts().first();
    // The failure's status text is the one left at the end of start-up.
    EXPECT_EQ(t.controls.Text("StatusBar1"), QStringLiteral("領収書用紙「\"A\"」の用紙定義ファイルを読み込めませんでした"));
    t.host.calls.clear();
    // The preview button shows the load's own message again and calls nothing on the host, so
    // nothing is drawn.
    t.UserClick("Button8");
    EXPECT_EQ(t.dialogs.Texts(), (QStringList{loadMessage, loadMessage}));
    EXPECT_TRUE(t.host.calls.isEmpty());

    t.WriteFile("forms/a.txt", "[ATENA],1\r\n[ATENA-H],8.5\r\n");
    // Activating paper 0 again reads the mended file without a new dialog, and the preview then
    // succeeds.
    t.controls.Activate("ComboBox3", 0);
    EXPECT_EQ(t.dialogs.Texts().size(), 2u);
    EXPECT_EQ(t.controls.Text("Edit14"), "8.5");
    t.UserClick("Button8");
    EXPECT_EQ(t.dialogs.Texts().size(), 2u);
    EXPECT_EQ(t.controls.Text("StatusBar1"), QStringLiteral("領収書の印字イメージを表示しました"));
}

TEST_F(StartUpInFolder, ARememberedPaperThatIsBrokenIsShownOnce) {
    t.WriteFile("forms/a.txt", "[ATENA],1\r\n");
    t.WriteFile("forms/d.txt", "[TO-POD],1\r\n[TO-NAME-X],9e9\r\n");
    Settings(PaperKind::Delivery);
    EXPECT_TRUE(RunStartUp(t.session));
    ASSERT_EQ(t.dialogs.Texts(),
              QStringList{QStringLiteral("用紙定義ファイル \"%1\" の 2行目 [TO-NAME-X] : 位置または大きさの値 '9e9' が範囲を超えています.")
                              .arg(t.Path("forms/d.txt"))});
    // The remembered kind stays Delivery even though its layout failed.
    EXPECT_EQ(t.session.CurrentPaperKind, PaperKind::Delivery);
    EXPECT_FALSE(t.controls.Text("Edit7").isEmpty());  // the slip number
    // 1261 is the delivery scan's width, so the scan follows the selected paper despite the failed
    // layout.
    EXPECT_EQ(t.session.pictWidth, 1261);  // its own scan, not the receipt's loaded before
    EXPECT_EQ(t.controls.Text("StatusBar1"), QStringLiteral("配送伝票用紙「\"D\"」の用紙定義ファイルを読み込めませんでした"));
}

// A scan cut short is shown once; the reduced preview then has nothing to show and says nothing.
TEST_F(StartUpInFolder, ATruncatedScanIsShownOnce) {
    t.WriteFile("forms/a.txt", "[ATENA],1\r\n");
    QFile scan(SourcePath("forms/receipt_146x103.jpg"));
    ASSERT_TRUE(scan.open(QIODevice::ReadOnly));
    // Only the first 3000 bytes of the scan are kept, a JPEG cut short.
    t.WriteFile("forms/receipt_146x103.jpg", scan.readAll().left(3000));
    EXPECT_TRUE(RunStartUp(t.session));
    ASSERT_EQ(t.dialogs.messages.size(), 1u);
    EXPECT_TRUE(t.dialogs.messages[0].text.contains("receipt_146x103.jpg")) << t.dialogs.messages[0].text.toStdString();
    // A width of 0 means no scan was loaded.
    EXPECT_EQ(t.session.pictWidth, 0);
    ReducedCopy copy;
    // The reduced copy of an empty preview does not throw and stays a null image.
    EXPECT_NO_THROW(copy.Update(t.session.preview, 403, 284));
    EXPECT_TRUE(copy.Image().isNull());
    EXPECT_FALSE(t.controls.Text("Edit4").isEmpty());
}
