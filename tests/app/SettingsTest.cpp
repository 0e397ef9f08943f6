// The settings file across runs, and the start-up set-up around it, over the sample forms.
#include "app/Settings.h"

#include "app/Handlers.h"
#include "app/StartUp.h"
#include "base/Guarded.h"
#include "base/IniFile.h"
#include "documents/FontList.h"
#include "printing/PrintFakePort.h"
#include "session/PaperListLoad.h"
#include "ShellFolders.h"
#include "TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString kReceiptPaperMissing = QStringLiteral(
    "前回終了時に使用していた領収書用紙が DirList.txt 内にありません\r\n(DirList.txt 内に記載の最初の領収書用紙を使用します)");
const QString kDeliveryPaperMissing = QStringLiteral(
    "前回終了時に使用していた配送伝票用紙が DirList.txt 内にありません\r\n(DirList.txt 内に記載の最初の配送伝票用紙を使用します)");
const QString kPrinterMissing = QStringLiteral(
    "前回終了時に使用していたプリンターが PCに接続されていません\r\n(暫定処置として、このPCの標準プリンターを使用します)");
const QString kReceiptFontMissing = QStringLiteral("前回使用した領収書フォントが見つかりません");
const QString kDeliveryFontMissing = QStringLiteral("前回使用した配送伝票フォントが見つかりません");

// The sample list: 0, 1 receipts; 2, 3 delivery slips.
const QString kReceiptB6 = QStringLiteral("領収書（B6・182×128）");
const QString kDelivery200 = QStringLiteral("配送伝票（200×120・代引6桁）");

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One run of the program over a shared application folder: its own window state, dialogs and
// printers, as a new process would have.
struct ProgramRun {
    explicit ProgramRun(const QString& appFolder, const QString& configFolder = {}) : session(controls, dialogs, host, appFolder) {
        port.printers = {{QStringLiteral("PLQ-20"), {}}, {QStringLiteral("PLQ-50S"), {}}};
        port.current = QStringLiteral("PLQ-20");
        session.printer = &port;
        session.configFolder = configFolder;
        controls.SetItems(QStringLiteral("PageControl1"), {QStringLiteral("領収書"), QStringLiteral("配送伝票")});
        RegisterHandlers(session);
    }
    bool Start() { return RunStartUp(session); }

    Controls controls;
    RecordingDialogs dialogs;
    RecordingHost host;
    FakePrinterPort port;
    Session session;
};

struct SettingsTest : ::testing::Test {
    TestSession t;  // the folder
    WorkingDirectory cwd{t.dir.path()};
    QString appFolder = t.dir.path() + QLatin1Char('/');
    QString iniPath = appFolder + ApplicationTitle() + QStringLiteral(".ini");

    void SetUp() override {
        PutSampleForms(t.dir.path());
        PutLedger(t.dir.path());
    }
    void WriteSettings(const QString& text) { t.WriteSettings(text); }
};

// A first start has no previous run to speak of: the first papers and the serif face, and a word
// only on where the new issue ledger is kept. A settings file that names no paper or font (only
// sizes, say) is no different; the next start finds the ledger and says nothing.
TEST_F(SettingsTest, FirstRunWithoutAFile) {
    const QString ledger = appFolder + QStringLiteral("Ledger/ledger.sqlite");
    ASSERT_TRUE(QFile::remove(ledger));
    bool first = true;
    for (const QString& settings : {QString(), QStringLiteral("[Setting]\r\nATENA-FontSize=6\r\n")}) {
        SCOPED_TRACE(settings.toStdString());
        QFile::remove(iniPath);
        if (!settings.isEmpty()) WriteSettings(settings);
        ProgramRun run(appFolder);
        ASSERT_TRUE(run.Start());
        if (first) {
            ASSERT_EQ(run.dialogs.Texts().size(), 1);
            EXPECT_TRUE(run.dialogs.Texts()[0].startsWith(QStringLiteral("発行台帳を次の場所に作成しました\r\n") + ledger))
                << run.dialogs.Texts()[0].toStdString();
            EXPECT_TRUE(QFile::exists(ledger));
        } else {
            EXPECT_EQ(run.dialogs.Texts(), QStringList());
        }
        first = false;
        const Session& s = run.session;
        EXPECT_EQ(s.LastReceiptPaper, 0);
        EXPECT_EQ(s.LastDeliveryPaper, 2);
        EXPECT_EQ(s.SelectedPaper(), 0);
        EXPECT_EQ(s.CurrentPaperKind, PaperKind::Receipt);  // the first paper's, selected at the end
        EXPECT_EQ(run.controls.Text("ComboBox1"), "PLQ-20");
        EXPECT_EQ(s.ReceiptFontName, FallbackFontName());
        EXPECT_EQ(s.DeliveryFontName, FallbackFontName());
        EXPECT_TRUE(FontIsInstalled(FallbackFontName()));
        EXPECT_EQ(run.port.page.FontFace(), FallbackFontName());
        EXPECT_EQ(run.controls.Text("Edit42"), FallbackFontName());
        EXPECT_EQ(run.controls.Text("Edit14"), "6");  // the layout's "[ATENA-H]", not the default
    }
}

TEST_F(SettingsTest, AFileWrittenAtCloseBringsTheNextRunBack) {
    {
        ProgramRun first(appFolder);
        ASSERT_TRUE(first.Start());
        first.controls.Activate("ComboBox3", 1);  // the B6 receipt
        first.controls.Activate("ComboBox3", 3);  // the delivery slip with six-digit amounts
        first.controls.SetText("ComboBox1", "PLQ-50S");
        first.controls.SetCurrentIndex("ComboBox1", 1);
        first.port.SelectPrinter("PLQ-50S");
        first.session.ReceiptFontName = "IPAGothic";
        first.session.DeliveryFontName = "IPAPMincho";
        first.controls.SetText("Edit14", "9");
        SaveSettings(first.session);
        EXPECT_TRUE(first.dialogs.Texts().isEmpty());  // a first run and a saving that succeeds say nothing
    }
    const QByteArray bytes = ReadBytes(iniPath);
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF[Setting]\r\n"));
    EXPECT_TRUE(bytes.contains("\r\nR_Font=IPAGothic\r\n"));
    EXPECT_TRUE(bytes.contains(QStringLiteral("R_FormName=%1\r\n").arg(kReceiptB6).toUtf8()));

    ProgramRun second(appFolder);
    ASSERT_TRUE(second.Start());
    EXPECT_EQ(second.dialogs.Texts(), QStringList());
    const Session& s = second.session;
    EXPECT_EQ(s.CurrentPaperKind, PaperKind::Delivery);
    EXPECT_EQ(s.SelectedPaper(), 3);
    EXPECT_EQ(second.controls.Text("ComboBox3"), kDelivery200);
    EXPECT_EQ(s.LastReceiptPaper, 1);
    EXPECT_EQ(second.controls.CurrentIndex("PageControl1"), 1);
    EXPECT_EQ(second.port.current, "PLQ-50S");
    EXPECT_EQ(s.ReceiptFontName, "IPAGothic");  // written "R_Font", read "R_FONT"
    EXPECT_EQ(s.DeliveryFontName, "IPAPMincho");
    EXPECT_EQ(second.port.page.FontFace(), "IPAPMincho");
    EXPECT_EQ(second.controls.Text("ComboBox2"), "IPAPMincho");
}

TEST_F(SettingsTest, TheSizesFollowTheSelectedReceiptLayout) {
    WriteSettings(QStringLiteral("[Setting]\r\nFormType=領収書\r\nR_FormName=%1\r\nD_FormName=配送伝票（178×108）\r\n"
                                 "R_FONT=IPAGothic\r\nD_FONT=IPAGothic\r\nATENA-FontSize=9\r\nTADASI-FontSize=9\r\n")
                      .arg(kReceiptB6));
    ProgramRun run(appFolder);
    ASSERT_TRUE(run.Start());
    EXPECT_EQ(run.dialogs.Texts(), QStringList());
    EXPECT_EQ(run.session.SelectedPaper(), 1);
    EXPECT_EQ(run.controls.Text("Edit14"), "7.5");
    EXPECT_EQ(run.controls.Text("Edit15"), "5.5");
}

TEST_F(SettingsTest, RememberedThingsThatAreGone) {
    WriteSettings(QStringLiteral("[setting]\r\nformtype=配送伝票\r\nR_FormName=古い領収書\r\nD_FormName=%1\r\n"
                                 "PrinterName=PLQ-30\r\nR_FONT=ＭＳ 明朝\r\nD_Font=NoSuchFace\r\n")
                      .arg(kReceiptB6));
    ProgramRun run(appFolder);
    ASSERT_TRUE(run.Start());
    EXPECT_EQ(run.dialogs.Texts(), (QStringList{kReceiptPaperMissing, kPrinterMissing, kReceiptFontMissing,
                                                kDeliveryFontMissing}));
    const Session& s = run.session;
    // The look-up ignores kinds: a receipt's name is taken as the last delivery paper, and its
    // selection at the end makes it the last receipt paper too.
    EXPECT_EQ(s.CurrentPaperKind, PaperKind::Receipt);
    EXPECT_EQ(s.SelectedPaper(), 1);
    EXPECT_EQ(s.LastReceiptPaper, 1);
    EXPECT_EQ(run.port.current, "PLQ-20");
    EXPECT_EQ(s.DeliveryFontName, FallbackFontName());
}

TEST_F(SettingsTest, AKindThatIsNeitherKeepsTheFirstPaper) {
    WriteSettings(QStringLiteral("[Setting]\r\nFormType=用紙タイプなし\r\nR_FormName=%1\r\nD_FormName=%2\r\n"
                                 "R_FONT=IPAGothic\r\nD_FONT=IPAMincho\r\n")
                      .arg(kReceiptB6, kDelivery200));
    ProgramRun run(appFolder);
    ASSERT_TRUE(LoadPaperList(run.session));
    RestoreSettings(run.session);
    EXPECT_EQ(run.session.SelectedPaper(), 0);
    EXPECT_EQ(run.session.LastReceiptPaper, 1);
    EXPECT_EQ(run.session.LastDeliveryPaper, 3);
    EXPECT_EQ(run.port.page.FontFace(), "メイリオ");
    EXPECT_EQ(run.dialogs.Texts(), QStringList());
}

TEST_F(SettingsTest, AFileInCodePage932StillLoads) {
    t.WriteFile(ApplicationTitle() + QStringLiteral(".ini"),
                Cp932(QStringLiteral("[Setting]\r\nFormType=配送伝票\r\nR_FormName=%1\r\nD_FormName=%2\r\n"
                                     "R_FONT=IPAGothic\r\nD_FONT=IPAMincho\r\n")
                          .arg(kReceiptB6, kDelivery200)));
    ProgramRun run(appFolder);
    ASSERT_TRUE(run.Start());
    EXPECT_EQ(run.dialogs.Texts(), QStringList());
    EXPECT_EQ(run.session.SelectedPaper(), 3);
    EXPECT_EQ(run.session.LastReceiptPaper, 1);
}

// A system with no printer at all starts without a word about printers; printing tells.
TEST_F(SettingsTest, NoPrinterAtAll) {
    WriteSettings(QStringLiteral("[Setting]\r\nR_FormName=%1\r\nD_FormName=%2\r\nPrinterName=PLQ-20\r\n"
                                 "R_FONT=IPAGothic\r\nD_FONT=IPAMincho\r\n")
                      .arg(kReceiptB6, kDelivery200));
    ProgramRun run(appFolder);
    run.port.printers.clear();
    run.port.current.clear();
    ASSERT_TRUE(run.Start());
    EXPECT_EQ(run.dialogs.Texts(), QStringList());
    EXPECT_EQ(run.controls.Text("ComboBox1"), QString());
    FillSampleReceipt(run.controls);
    Guarded(run.dialogs, [&] { run.controls.Click("Button11"); });  // "印刷", as the binding runs it
    ASSERT_EQ(run.dialogs.Texts().size(), 1u);
    EXPECT_EQ(run.dialogs.messages[0].text, FailureText(NoPrinterMessage()));
}

// A failure inside the block keeps what was read before it and leaves the rest as it was.
TEST_F(SettingsTest, AFailureWhileRestoringIsOneMessage) {
    struct BrokenPrinters : FakePrinterPort {
        QStringList PrinterNames() override { throw AppError(QStringLiteral("CUPS に接続できません")); }
    };
    WriteSettings(QStringLiteral("[Setting]\r\nFormType=配送伝票\r\nR_FormName=%1\r\nD_FormName=%2\r\n"
                                 "R_FONT=IPAGothic\r\nATENA-FontSize=9\r\n")
                      .arg(kReceiptB6, kDelivery200));
    ProgramRun run(appFolder);
    BrokenPrinters broken;
    run.session.printer = &broken;
    run.session.ReceiptFontName = "IPAMincho";
    ASSERT_TRUE(LoadPaperList(run.session));
    RestoreSettings(run.session);
    EXPECT_EQ(run.dialogs.Texts(), QStringList{"ini error ： iniファイルの読み込みで例外が発生"});
    EXPECT_EQ(run.session.SelectedPaper(), 3);
    EXPECT_EQ(run.session.LastReceiptPaper, 1);
    EXPECT_EQ(run.session.ReceiptFontName, "IPAMincho");
    EXPECT_EQ(run.controls.Text("Edit14"), QString());
}

// A program installed for all users: its folder takes no files, the user's folder does.
TEST_F(SettingsTest, AnUnwritableFolderKeepsTheSettingsInTheUsersFolder) {
    QTemporaryDir user;
    // A plain file where a folder is expected: nothing can be made there, not even by root.
    t.WriteFile("installed", "");
    const QString installed = t.Path("installed") + QLatin1Char('/');
    const QString configFolder = user.path() + QStringLiteral("/config/");
    {
        ProgramRun first(installed, configFolder);
        first.session.ReceiptFontName = "IPAGothic";
        first.controls.SetText("Edit14", "7");
        EXPECT_EQ(SettingsFilesOf(first.session).writeFirst, configFolder + ApplicationTitle() + ".ini");
        SaveSettings(first.session);
        EXPECT_EQ(first.dialogs.Texts(), QStringList());
    }
    ProgramRun second(installed, configFolder);
    EXPECT_EQ(SettingsFileToRead(second.session), configFolder + ApplicationTitle() + ".ini");
    const std::optional<IniFile> ini = IniFile::Read(SettingsFileToRead(second.session));
    ASSERT_TRUE(ini);
    EXPECT_EQ(ini->Value("Setting", "R_FONT"), "IPAGothic");
    EXPECT_EQ(ini->Value("Setting", "ATENA-FontSize"), "7");

    // With the user's folder unwritable as well, the close says so and writes nothing.
    ProgramRun third(installed, t.Path("installed/config/"));
    SaveSettings(third.session);
    ASSERT_EQ(third.dialogs.messages.size(), 1u);
    EXPECT_TRUE(third.dialogs.messages[0].text.startsWith(QStringLiteral("設定ファイルを保存できませんでした")));
    EXPECT_EQ(third.dialogs.messages[0].icon, MessageIcon::Warning);
}

// The folder beside the executable is used as long as it takes files; other keys and sections
// in the file (a calibration, a comment) stay.
TEST_F(SettingsTest, SavingKeepsWhatOthersWrote) {
    WriteSettings(QStringLiteral("; 手で書いたメモ\r\n[Calibration]\r\nPLQ-20=1.5\r\n[Setting]\r\nR_FONT=IPAGothic\r\nExtra=1\r\n"));
    QTemporaryDir user;
    ProgramRun run(appFolder, user.path() + QLatin1Char('/'));
    run.session.ReceiptFontName = "IPAMincho";
    SaveSettings(run.session);
    const std::optional<IniFile> ini = IniFile::Read(iniPath);
    ASSERT_TRUE(ini);
    EXPECT_EQ(ini->Lines().first(), "; 手で書いたメモ");
    EXPECT_EQ(ini->Value("Calibration", "PLQ-20"), "1.5");
    EXPECT_EQ(ini->Value("Setting", "Extra"), "1");
    EXPECT_EQ(ini->Value("Setting", "R_Font"), "IPAMincho");
    EXPECT_FALSE(QFile::exists(user.filePath(ApplicationTitle() + ".ini")));
}

}  // namespace

namespace {

// An installed program's forms folder is the user's data folder, which takes files; its settings
// are still only the user's configuration file, the one tobaro-print reads.
TEST_F(SettingsTest, AnInstalledProgramKeepsItsSettingsInTheUsersConfigurationFolder) {
    WriteSettings(QStringLiteral("[Setting]\r\nR_FONT=IPAGothic\r\n"));  // beside the forms: not the program's
    QTemporaryDir user;
    const QString userIni = user.filePath(ApplicationTitle() + ".ini");
    ProgramRun run(appFolder, user.path() + QLatin1Char('/'));
    run.session.installed = true;
    EXPECT_EQ(SettingsFileToRead(run.session), QString());
    run.session.ReceiptFontName = "IPAMincho";
    SaveSettings(run.session);
    const std::optional<IniFile> written = IniFile::Read(userIni);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->Value("Setting", "R_Font"), "IPAMincho");
    EXPECT_EQ(IniFile::Read(iniPath)->Value("Setting", "R_FONT"), "IPAGothic");
    EXPECT_EQ(SettingsFileToRead(run.session), userIni);
}

}  // namespace
