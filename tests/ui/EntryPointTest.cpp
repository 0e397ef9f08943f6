#include "ShellFolders.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Starts the program in `folder`; on the offscreen platform its message boxes go to stderr. A
// folder with a paper list gets a copy of the program, which then keeps what it keeps beside
// itself (its ledger, its documents) there: the build's folder is the shop's, not the tests'.
QProcess* Start(const QString& folder) {
    const QString built = QCoreApplication::applicationDirPath() + QStringLiteral("/Tobaro_RH");
    const QString copy = folder + QStringLiteral("/Tobaro_RH");
    const bool ownCopy = QFile::exists(folder + QStringLiteral("/DirList.txt")) && (QFile::exists(copy) || QFile::copy(built, copy));
    const QString program = ownCopy ? copy : built;
    auto* process = new QProcess;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process->setProcessEnvironment(env);
    process->setWorkingDirectory(folder);
    process->start(program, {});
    return process;
}

QStringList Boxes(QProcess& process) {
    QStringList boxes;
    for (const QString& line : QString::fromUtf8(process.readAllStandardError()).split(u'\n'))
        if (line.startsWith(u'[')) boxes << line;
    return boxes;
}

TEST(EntryPointTest, AListThatCannotBeUsedEndsTheProgramCleanly) {
    const QString p = QStringLiteral("[Tobaro_RH] ");
    const QString end = p + QStringLiteral("アプリケーションを終了します");
    const struct {
        const char* what;
        QByteArray dirList;  // empty: no DirList.txt
        QStringList boxes;
    } cases[] = {
        {"no paper list", {}, {p + QStringLiteral("用紙リストファイル(DirList.txt)がありません"), end}},
        {"receipts only",
         Cp932(QStringLiteral("A,領収書,forms/receipt_146x103.jpg,forms/receipt_146x103.txt\r\n")),
         {p + QStringLiteral("用紙リストファイル(DirList.txt)に「領収書」または「配送伝票」のデータがありません"), p + "1", end}},
        {"empty list", QByteArray("\r\n"),
         {p + QStringLiteral("用紙リストファイル(DirList.txt)に「領収書」または「配送伝票」のデータがありません"), p + "0", end}},
        {"delivery image missing",
         Cp932(QStringLiteral("A,領収書,forms/receipt_146x103.jpg,forms/receipt_146x103.txt\r\n"
                              "B,配送伝票,forms/none.jpg,forms/delivery_178x108.txt\r\n")),
         {QStringLiteral("[エラー (用紙リストファイルの読込)] [ エラー処理 ] 用紙リストファイル(DirList.txt) のエラー行の読込を回避します\r"),
          p + QStringLiteral("用紙リストファイル(DirList.txt)に使用できる「領収書」または「配送伝票」の用紙がありません"), end}},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        if (!c.dirList.isEmpty()) PutSampleForms(dir.path(), c.dirList);
        std::unique_ptr<QProcess> process(Start(dir.path()));
        ASSERT_TRUE(process->waitForFinished(20000)) << c.what;
        EXPECT_EQ(process->exitStatus(), QProcess::NormalExit) << c.what;
        EXPECT_EQ(process->exitCode(), 0) << c.what;
        EXPECT_EQ(Boxes(*process), c.boxes) << c.what;
    }
}

TEST(EntryPointTest, AGoodListOpensTheWindow) {
    QTemporaryDir dir;
    PutSampleForms(dir.path());
    std::unique_ptr<QProcess> process(Start(dir.path()));
    ASSERT_TRUE(process->waitForStarted(10000));
    EXPECT_FALSE(process->waitForFinished(3000)) << process->readAllStandardError().toStdString();
    process->kill();
    process->waitForFinished(5000);
}

}  // namespace
