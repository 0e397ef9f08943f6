#include "app/Handlers.h"
#include "app/PostcodeHandlers.h"
#include "app/StartUp.h"
#include "layout/PaperList.h"
#include "postcode/PostcodeIndexWriter.h"
#include "postcode/ZipEntries.h"
#include "printing/PrintFakePort.h"
#include "ShellFolders.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

const QString kCode = QStringLiteral("Edit19");
const QString kLine1 = QStringLiteral("Edit21");
const QString kLine2 = QStringLiteral("Edit22");
const QString kName = QStringLiteral("Edit24");

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString Sample(const QString& name) { return SourcePath(QStringLiteral("tests/postcode/data/") + name); }

// A started session over the sample forms on the delivery page, with the index of the hand-made
// postcode files.
struct PostcodePage : ::testing::Test {
    TestSession t;
    Session& s = t.session;
    Controls& c = t.controls;
    WorkingDirectory cwd{t.dir.path()};
    FakePrinterPort port;

    void SetUp() override {
        PutSampleForms(t.dir.path());
        PutQuietSettings(t.dir.path());
        port.printers = {{QStringLiteral("P1"), FakePrinterPort::A4()}};
        port.current = QStringLiteral("P1");
        s.printer = &port;
        c.SetItems(QStringLiteral("PageControl1"), {PaperKind::Receipt, PaperKind::Delivery});
        RegisterHandlers(s);
        ASSERT_TRUE(RunStartUp(s));
        for (int i = 0; i < s.papers.size(); ++i)
            if (s.papers[i].kind == PaperKind::Delivery) {
                c.Activate(QStringLiteral("ComboBox3"), i);
                break;
            }
        ASSERT_EQ(s.CurrentPaperKind, PaperKind::Delivery);
        const QString index = t.Path(QStringLiteral("sample.idx"));
        BuildPostcodeIndex({Sample(QStringLiteral("KEN_ALL_SAMPLE.CSV")), Sample(QStringLiteral("JIGYOSYO_SAMPLE.CSV"))},
                           nullptr, index);
        s.postcodes = PostcodeIndex::Open(index);
        ASSERT_TRUE(s.postcodes);
        t.dialogs.messages.clear();
    }
};

TEST_F(PostcodePage, SevenDigitsFillAnEmptyAddressAndLeaveTheCursorAfterIt) {
    for (const char16_t* typed : {u"604-800", u"６０４－８００１"}) c.Edit(kCode, QString::fromUtf16(typed));
    EXPECT_EQ(c.Text(kLine1), QStringLiteral("京都府京都市中京区上大阪町"));
    EXPECT_EQ(c.Focused(), kLine1);
    EXPECT_TRUE(t.dialogs.choices.empty());
    // The program's own changes of the field (a document read, the preview's tidying) fill nothing.
    c.SetText(kLine1, QString());
    c.SetText(kCode, QStringLiteral("5300001"));
    EXPECT_EQ(c.Text(kLine1), QString());
}

TEST_F(PostcodePage, TypedAddressesAreNeverOverwrittenButOffered) {
    c.SetText(kLine2, QStringLiteral("梅田ビル５階"));
    c.Edit(kCode, QStringLiteral("5300001"));  // dismissed
    EXPECT_EQ(c.Text(kLine1), QString());
    ASSERT_EQ(t.dialogs.choices.size(), 1u);
    EXPECT_EQ(t.dialogs.choices[0].anchor, kLine1);
    EXPECT_EQ(t.dialogs.choices[0].items, QStringList{QStringLiteral("大阪府大阪市北区梅田")});

    c.SetText(kLine1, QStringLiteral("大阪府大阪市北区梅田１－２"));
    c.Edit(kCode, QStringLiteral("530-0001"));  // the line already holds it: nothing to offer
    EXPECT_EQ(t.dialogs.choices.size(), 1u);
    EXPECT_EQ(c.Text(kLine1), QStringLiteral("大阪府大阪市北区梅田１－２"));
    EXPECT_EQ(c.Text(kLine2), QStringLiteral("梅田ビル５階"));
}

TEST_F(PostcodePage, SeveralPlacesAreAChoice) {
    t.dialogs.choiceAnswers.push_back(1);
    c.Edit(kCode, QStringLiteral("4980000"));
    ASSERT_EQ(t.dialogs.choices.size(), 1u);
    EXPECT_EQ(t.dialogs.choices[0].items, (QStringList{QStringLiteral("愛知県弥富市"), QStringLiteral("三重県桑名郡木曽岬町")}));
    EXPECT_EQ(c.Text(kLine1), QStringLiteral("三重県桑名郡木曽岬町"));
}

TEST_F(PostcodePage, ABusinessCodeFillsItsAddressAndOffersItsName) {
    t.dialogs.choiceAnswers.push_back(0);
    c.Edit(kCode, QStringLiteral("1008798"));
    EXPECT_EQ(c.Text(kLine1), QStringLiteral("東京都千代田区大手町２丁目３－１"));
    ASSERT_EQ(t.dialogs.choices.size(), 1u);
    EXPECT_EQ(t.dialogs.choices[0].anchor, kName);
    EXPECT_EQ(c.Text(kName), QStringLiteral("日本郵便　株式会社"));
}

TEST_F(PostcodePage, TheShipperAndTheIssuerFillTheirOwnFields) {
    c.SetChecked(QStringLiteral("CheckBox5"), true);
    c.Edit(QStringLiteral("Edit37"), QStringLiteral("6048001"));
    c.Edit(QStringLiteral("Edit35"), QStringLiteral("5300001"));
    EXPECT_EQ(c.Text(QStringLiteral("Edit39")), QStringLiteral("京都府京都市中京区上大阪町"));
    EXPECT_EQ(c.Text(QStringLiteral("Edit8")), QStringLiteral("大阪府大阪市北区梅田"));
    EXPECT_EQ(c.Text(kLine1), QString());
}

TEST_F(PostcodePage, TheAddressFindsItsPostcode) {
    c.SetText(kLine1, QStringLiteral("京都府京都市中京区上大阪町１２"));
    t.UserClick(QStringLiteral("Button99"));
    EXPECT_EQ(c.Text(kCode), QStringLiteral("604-8001"));
    // A postcode already there is not replaced unasked; the find is offered.
    c.SetText(kCode, QStringLiteral("100-0001"));
    t.UserClick(QStringLiteral("Button99"));
    EXPECT_EQ(c.Text(kCode), QStringLiteral("100-0001"));
    ASSERT_EQ(t.dialogs.choices.size(), 1u);
    EXPECT_EQ(t.dialogs.choices[0].items, QStringList{QStringLiteral("〒604-8001 京都府京都市中京区上大阪町")});
    // No town given: the choice between the codes of the city is the user's.
    c.SetText(kCode, QString());
    c.SetText(kLine1, QStringLiteral("京都市中京区石屋町"));
    t.dialogs.choiceAnswers.push_back(0);
    t.UserClick(QStringLiteral("Button99"));
    EXPECT_EQ(c.Text(kCode), QStringLiteral("604-0000"));
    c.SetText(kLine1, QStringLiteral("沖縄県那覇市"));
    c.SetText(kCode, QString());
    t.UserClick(QStringLiteral("Button99"));
    EXPECT_EQ(t.dialogs.Texts().last(), QStringLiteral("住所に合う郵便番号が見つかりません"));
}

TEST_F(PostcodePage, AMismatchIsPointedOutAfterThePreviewAndBeforeThePrintWhichStillRuns) {
    c.SetText(kCode, QStringLiteral("604-8001"));
    c.SetText(kLine1, QStringLiteral("大阪府大阪市北区梅田１－２"));
    const QString note = QStringLiteral("郵便番号と住所が一致しません：〒604-8001 は京都府京都市中京区です");
    t.UserClick(QStringLiteral("Button29"));
    ASSERT_EQ(t.dialogs.messages.size(), 1u);
    EXPECT_EQ(t.dialogs.messages[0].text, note);
    EXPECT_EQ(t.dialogs.messages[0].icon, MessageIcon::Warning);
    const qsizetype sent = port.sentTitles.size();
    t.UserClick(QStringLiteral("Button30"));
    ASSERT_EQ(t.dialogs.messages.size(), 2u);
    EXPECT_EQ(t.dialogs.messages[1].text, note);
    EXPECT_EQ(port.sentTitles.size(), sent + 1);

    c.SetText(kLine1, QStringLiteral("京都府京都市中京区上大阪町"));
    t.UserClick(QStringLiteral("Button29"));
    EXPECT_EQ(t.dialogs.messages.size(), 2u);
}

TEST_F(PostcodePage, AnUpdateSwapsInANewIndexOnlyWhenItIsComplete) {
    const QString user = UserPostcodeIndexPath(s);
    t.WriteFile(QStringLiteral("not-postcodes.zip"), "PK\x03\x04 no zip");
    t.dialogs.fileAnswers.push_back(t.Path(QStringLiteral("not-postcodes.zip")));
    t.UserClick(QStringLiteral("actUpdatePostcodes"));
    ASSERT_EQ(t.dialogs.messages.size(), 1u);
    EXPECT_EQ(t.dialogs.messages[0].text,
              QStringLiteral("not-postcodes.zip は壊れているため読めません\r\n郵便番号データは更新していません"));
    EXPECT_FALSE(QFile::exists(user));
    EXPECT_EQ(s.postcodes->Find(QStringLiteral("1008798")).size(), 1);

    // The national addresses alone: the business codes stay.
    const QString national = SourcePath(QStringLiteral("postcodes/utf_ken_all.zip"));
    t.dialogs.fileAnswers.push_back(national);
    t.UserClick(QStringLiteral("actUpdatePostcodes"));
    ASSERT_EQ(t.dialogs.messages.size(), 2u);
    EXPECT_TRUE(t.dialogs.messages[1].text.startsWith(QStringLiteral("郵便番号データを更新しました（2025年10月1日現在、")))
        << t.dialogs.messages[1].text.toStdString();
    ASSERT_TRUE(QFile::exists(user));
    EXPECT_EQ(s.postcodes->date(), QDate(2025, 10, 1));
    EXPECT_EQ(s.postcodes->Find(QStringLiteral("1008798")).size(), 1);
    EXPECT_EQ(s.postcodes->Find(QStringLiteral("5200044")).size(), 1);  // 滋賀県大津市京町
    // Found first at the next start.
    OpenPostcodeIndex(s);
    EXPECT_EQ(s.postcodes->date(), QDate(2025, 10, 1));
}

// Parts of the national file that are no update: the file cut off (prefectures missing) and
// every second row dropped (all prefectures, too few records). The index in use stays.
TEST_F(PostcodePage, AnUpdateWithPartOfTheCountryIsRefusedAndSaysWhatIsMissing) {
    const QVector<ZipEntry> entries = ReadZipEntries(
        ReadAll(SourcePath(QStringLiteral("postcodes/utf_ken_all.zip"))), QStringLiteral("utf_ken_all.zip"));
    ASSERT_EQ(entries.size(), 1);
    const QList<QByteArray> lines = entries[0].data.split('\n');
    ASSERT_GT(lines.size(), 100000);
    QByteArray cut = lines.mid(0, 55000).join('\n'), thin;
    for (qsizetype i = 0; i < lines.size(); i += 2) thin += lines[i] + '\n';
    t.WriteFile(QStringLiteral("cut/utf_ken_all.csv"), cut);
    t.WriteFile(QStringLiteral("thin/utf_ken_all.csv"), thin);

    const QString user = UserPostcodeIndexPath(s);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(user).absolutePath()));
    UpdatePostcodeIndex({SourcePath(QStringLiteral("postcodes/utf_ken_all.zip"))}, s.postcodes.get(), user);
    OpenPostcodeIndex(s);
    const int records = s.postcodes->size();
    const QByteArray before = ReadAll(user);

    t.dialogs.fileAnswers.push_back(t.Path(QStringLiteral("cut/utf_ken_all.csv")));
    t.UserClick(QStringLiteral("actUpdatePostcodes"));
    t.dialogs.fileAnswers.push_back(t.Path(QStringLiteral("thin/utf_ken_all.csv")));
    t.UserClick(QStringLiteral("actUpdatePostcodes"));
    ASSERT_EQ(t.dialogs.messages.size(), 2u);
    const QString cutText = t.dialogs.messages[0].text, thinText = t.dialogs.messages[1].text;
    EXPECT_EQ(t.dialogs.messages[0].icon, MessageIcon::Error);
    EXPECT_TRUE(cutText.startsWith(QStringLiteral("全国分の郵便番号データではないため使えません：\r\n住所の郵便番号に")))
        << cutText.toStdString();
    // Cut within the codes of 滋賀県 (the rows go by postcode): those of later codes are named.
    for (const char16_t* prefecture : {u"大阪府", u"福岡県", u"沖縄県"})
        EXPECT_TRUE(cutText.contains(QString::fromUtf16(prefecture))) << cutText.toStdString();
    for (const char16_t* prefecture : {u"北海道", u"東京都", u"滋賀県"})
        EXPECT_FALSE(cutText.contains(QString::fromUtf16(prefecture))) << cutText.toStdString();
    EXPECT_TRUE(cutText.endsWith(QStringLiteral("\r\n郵便番号データは更新していません")));
    EXPECT_FALSE(thinText.contains(QStringLiteral("がありません（47都道府県")));
    EXPECT_TRUE(thinText.contains(QStringLiteral("件しかありません（使用中のデータは ")) &&
                thinText.contains(QStringLiteral(" 件、更新には95%以上が必要です）")))
        << thinText.toStdString();
    EXPECT_EQ(ReadAll(user), before);
    EXPECT_EQ(s.postcodes->size(), records);
    EXPECT_EQ(s.postcodes->Find(QStringLiteral("9000001")).size(), 1);  // 沖縄県那覇市港町
}

}  // namespace
