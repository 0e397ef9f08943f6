#include "documents/CompanyRecords.h"

#include "app/Handlers.h"
#include "base/TextFile.h"
#include "TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

struct CompanyRecords : ::testing::Test {
    TestSession t;
    Session& s = t.session;
    Controls& c = t.controls;

    void SetUp() override { RegisterHandlers(s); }
    void Fill(const CompanyRecord& record, const QString& prefix) {
        for (const QString& field : record.fields) c.SetText(field, prefix + field);
    }
    QStringList Values(const CompanyRecord& record) const {
        QStringList values;
        for (const QString& field : record.fields) values << c.Text(field);
        return values;
    }
    QByteArray FileBytes(const QString& name) const {
        QFile file(t.Path("SaveText/" + name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Both blocks printed and unlocked, so that their buttons work.
    void Unlock() {
        c.SetChecked("CheckBox7", true);
        c.SetChecked("CheckBox5", true);
        c.SetChecked("CheckBox8", false);
        c.SetChecked("CheckBox9", false);
    }
};

TEST_F(CompanyRecords, SavedBlocksComeBackWhole) {
    Unlock();
    c.SetChecked("CheckBox10", false);  // the invoice number is kept even while it does not print
    Fill(IssuerRecord(), "発行者～");
    Fill(ShipperRecord(), "発送元");
    c.Click("Button71");  // creates SaveText
    c.Click("Button73");
    EXPECT_TRUE(FileBytes("CompanyData_R.txt").startsWith(EncodeCp932("発行者～Edit35\r\n発行者～Edit8\r\n")));
    // The shipper's telephone is the last line, after the name.
    EXPECT_TRUE(FileBytes("CompanyData_D.txt").endsWith(EncodeCp932("発送元Edit41\r\n発送元Edit38\r\n")));

    Fill(IssuerRecord(), "x");
    Fill(ShipperRecord(), "y");
    c.SetChecked("CheckBox7", false);  // the fields load also while disabled
    LoadIssuer(s);
    c.Click("Button74");
    EXPECT_EQ(Values(IssuerRecord()).join('|'),
              "発行者～Edit35|発行者～Edit8|発行者～Edit9|発行者～Edit10|発行者～Edit11|発行者～Edit43");
    EXPECT_EQ(Values(ShipperRecord()).join('|'), "発送元Edit37|発送元Edit39|発送元Edit40|発送元Edit41|発送元Edit38");
    EXPECT_TRUE(t.dialogs.messages.empty());
}

// The issuer's kind follows the six lines only when it is not "営業": a record of a business is
// written, and an older record read and written back, byte for byte as before.
TEST_F(CompanyRecords, IssuerKindIsASeventhLineOnlyWhenNotABusiness) {
    Unlock();
    const QByteArray older = EncodeCp932("100-0001\r\n東京都千代田区\r\n山田医院\r\n03-0000-0000\r\n\r\nT7000012050002\r\n");
    t.WriteFile("SaveText/CompanyData_R.txt", older);
    c.Activate("ComboBox4", 1);
    c.Click("Button72");
    EXPECT_EQ(c.Text("ComboBox4"), "営業");  // an older record is a business's
    c.Click("Button71");
    EXPECT_EQ(FileBytes("CompanyData_R.txt"), older);

    c.Activate("ComboBox4", 1);
    c.Click("Button71");
    EXPECT_EQ(FileBytes("CompanyData_R.txt"), older + EncodeCp932("医師・医療法人・士業など\r\n"));
    c.Activate("ComboBox4", 0);
    c.Click("Button72");
    EXPECT_EQ(c.Text("ComboBox4"), "医師・医療法人・士業など");
    EXPECT_EQ(c.Text("Edit43"), "T7000012050002");

    // A seventh line this version does not know reads as a business, as does a missing file.
    t.WriteFile("SaveText/CompanyData_R.txt", older + EncodeCp932("病院\r\n"));
    c.Click("Button72");
    EXPECT_EQ(c.Text("ComboBox4"), "営業");
    c.Activate("ComboBox4", 1);
    QFile::remove(t.Path("SaveText/CompanyData_R.txt"));
    c.Click("Button72");
    EXPECT_EQ(c.Text("ComboBox4"), "営業");
    EXPECT_TRUE(t.dialogs.messages.empty());
}

TEST_F(CompanyRecords, MissingAndShortRecords) {
    Unlock();
    Fill(ShipperRecord(), "y");
    c.Click("Button74");  // no file: the fields are emptied without a word
    EXPECT_EQ(Values(ShipperRecord()), QStringList(5, QString()));
    EXPECT_TRUE(t.dialogs.messages.empty());

    t.WriteFile("SaveText/CompanyData_R.txt", EncodeCp932("100-0001\r\n東京都\r\n山田商店\r\n"));
    Fill(IssuerRecord(), "x");
    c.Click("Button72");
    EXPECT_EQ(Values(IssuerRecord()), QStringList({"100-0001", "東京都", "山田商店", "", "", ""}));
    ASSERT_EQ(t.dialogs.messages.size(), 1u);
    EXPECT_EQ(t.dialogs.messages[0].text,
              "発行者データ「CompanyData_R.txt」の行が足りません（6行中3行）\r\n足りない項目は空欄にしました");
}

// A write that stops part-way (here at the file size limit) says so and leaves the saved record
// as it was.
TEST_F(CompanyRecords, AFailedWriteKeepsThePreviousRecord) {
    Unlock();
    const QByteArray previous = EncodeCp932("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n");
    t.WriteFile("SaveText/CompanyData_R.txt", previous);
    Fill(IssuerRecord(), QString(200, u'長'));

    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    t.UserClick("Button71");
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(FileBytes("CompanyData_R.txt"), previous);
    ASSERT_EQ(t.dialogs.messages.size(), 1u);
    EXPECT_EQ(t.dialogs.messages[0].icon, MessageIcon::Error);
    EXPECT_TRUE(t.dialogs.messages[0].text.contains("CompanyData_R.txt")) << t.dialogs.messages[0].text.toStdString();
}

TEST_F(CompanyRecords, PrintAndLockBoxesSwitchTheirBlocks) {
    const QStringList issuer = {"Edit8", "Edit9", "Edit10", "Edit11", "Edit35", "Label53", "CheckBox8"};
    const QStringList shipper = {"Edit37", "Edit38",   "Edit39",   "Edit40",   "Edit41",   "Button65",
                                 "Button66", "Button67", "Button68", "Button69", "CheckBox9"};
    const auto enabled = [&](const QStringList& names) {
        QStringList on;
        for (const QString& name : names)
            if (c.Enabled(name)) on << name;
        return on;
    };
    c.SetChecked("CheckBox8", true);
    c.SetChecked("CheckBox9", true);
    c.SetChecked("CheckBox7", true);
    c.SetChecked("CheckBox5", true);
    EXPECT_EQ(enabled(issuer), issuer);
    EXPECT_EQ(enabled(shipper), shipper);
    EXPECT_EQ(enabled({"Button71", "Button72", "Button73", "Button74"}), QStringList());  // locked

    c.SetChecked("CheckBox8", false);
    c.SetChecked("CheckBox9", false);
    EXPECT_EQ(enabled({"Button71", "Button72", "Button73", "Button74"}),
              QStringList({"Button71", "Button72", "Button73", "Button74"}));

    // Unprinted, a block cannot be saved or loaded; printed again under its lock, still not.
    c.SetChecked("CheckBox7", false);
    c.SetChecked("CheckBox5", false);
    EXPECT_EQ(enabled(issuer + shipper + QStringList{"Button71", "Button72", "Button73", "Button74"}), QStringList());
    EXPECT_TRUE(c.Enabled("Edit43"));  // the invoice number has its own box
    c.SetChecked("CheckBox8", true);
    c.SetChecked("CheckBox7", true);
    EXPECT_EQ(enabled({"Button71", "Button72"}), QStringList());

    c.SetChecked("CheckBox10", true);
    c.SetChecked("CheckBox10", false);
    EXPECT_FALSE(c.Enabled("Edit43"));
}

}  // namespace
