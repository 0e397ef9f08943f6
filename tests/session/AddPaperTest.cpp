#include "session/AddPaper.h"

#include "base/TextFile.h"
#include "render/Jpeg.h"
#include "ShellFolders.h"
#include "TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPainter>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file under the folder with its bytes, to see that nothing changed.
QMap<QString, QByteArray> Snapshot(const QString& folder) {
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(path, Bytes(path));
    }
    return files;
}

// A drawn form: white with black box outlines, at the given resolution.
QImage DrawnScan(int width, int height, double dotsPerInch) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QPen(Qt::black, 2));
    for (int i = 0; i < 7; ++i) p.drawRect(40 + i * 36, 40, 30, 30);
    p.end();
    const int dotsPerMeter = int(dotsPerInch / 0.0254 + 0.5);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    return image;
}

// Makes a folder append-only (new names may be added, none replaced or removed) or ordinary
// again; false where the file system or the rights do not allow it.
bool SetAppendOnly(const QString& folder, bool on) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? flags | FS_APPEND_FL : flags & ~FS_APPEND_FL;
        ok = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

struct AddPaperTest : ::testing::Test {
    QTemporaryDir dir;
    QString base = dir.path() + u'/';
    QString list = base + "DirList.txt";
    PaperList papers;

    void SetUp() override {
        PutSampleForms(dir.path());
        papers = ReadPaperList(list, base).papers;
        ASSERT_EQ(papers.size(), 4);
    }
    NewPaper Paper(const QString& name, const QString& kind = PaperKind::Delivery) const {
        return {name, kind, ScanAtPaperResolution(DrawnScan(400, 240, 180), 400 * 25.4 / 180, 240 * 25.4 / 180)};
    }
};

}  // namespace

TEST_F(AddPaperTest, WritesTheScanTheLayoutAndTheListLine) {
    const QByteArray listBefore = Bytes(list);
    auto files = Snapshot(base);
    const AddedPaper added = AddPaper(base, list, papers, Paper(QStringLiteral("新しい伝票 A4")));
    ASSERT_EQ(added.error, QString());
    // Two new files and the list; nothing else changed, no temporary file left.
    auto after = Snapshot(base);
    EXPECT_TRUE(after.remove(base + added.entry.imagePath));
    EXPECT_TRUE(after.remove(base + added.entry.layoutPath));
    files.remove(list);
    after.remove(list);
    EXPECT_EQ(after, files);
    // The list: its bytes as before, one line more in its own code page and line end.
    const QByteArray listAfter = Bytes(list);
    EXPECT_TRUE(listAfter.startsWith(listBefore));
    EXPECT_EQ(listAfter.mid(listBefore.size()),
              EncodeCp932(QStringLiteral("\"新しい伝票 A4\",配送伝票,\"forms/新しい伝票 A4.jpg\",\"forms/新しい伝票 A4.txt\"\r\n")));
    const PaperListLoad load = ReadPaperList(list, base);
    EXPECT_EQ(load.report, QString());
    ASSERT_EQ(load.papers.size(), 5);
    EXPECT_EQ(load.papers[4].displayName, added.entry.displayName);
    EXPECT_EQ(load.papers[4].layoutPath, added.entry.layoutPath);
    // The layout: the kind's sample with the new name.
    const QStringList sample = ReadTextLines(base + papers[2].layoutPath).lines;
    QStringList layout = ReadTextLines(base + added.entry.layoutPath).lines;
    EXPECT_EQ(layout.size(), sample.size());
    EXPECT_TRUE(layout.contains(QStringLiteral("[FORM],新しい伝票 A4")));
    // The scan: the given pixels, saying 180 dots per inch.
    const QImage scan = ReadJpeg(base + added.entry.imagePath);
    EXPECT_EQ(scan.size(), QSize(400, 240));
}

TEST_F(AddPaperTest, RefusedWithNothingChanged) {
    struct Case {
        std::string name;
        NewPaper paper;
        QString message;
    } cases[] = {
        {"name of a paper in the list", Paper(papers[0].displayName), QStringLiteral("用紙名「%1」は既に使われています").arg(papers[0].displayName)},
        {"empty name", Paper(QStringLiteral("　")), QStringLiteral("用紙名を入力して下さい")},
        {"no scan", {QStringLiteral("X"), PaperKind::Receipt, QImage()}, QStringLiteral("用紙画像がありません")},
        {"not in the list's code page", Paper(QStringLiteral("伝票😀")),
         QStringLiteral("用紙名「伝票😀」には用紙リストファイル(DirList.txt)に書けない文字があります")},
    };
    // A display name whose file name is taken by a file the list does not name.
    QFile stray(base + QStringLiteral("forms/伝票_1.txt"));
    ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    stray.close();
    const Case clash{"file name taken", Paper(QStringLiteral("伝票/1")),
                     QStringLiteral("ファイル %1 が既にあります。別の用紙名にして下さい").arg(QDir::toNativeSeparators(stray.fileName()))};
    const auto before = Snapshot(base);
    for (const Case& c : {cases[0], cases[1], cases[2], cases[3], clash}) {
        EXPECT_EQ(AddPaper(base, list, papers, c.paper).error, c.message) << c.name;
        EXPECT_EQ(Snapshot(base), before) << c.name;
    }
}

TEST_F(AddPaperTest, AFailedDiskWriteLeavesEveryFileAsItWas) {
    const auto before = Snapshot(base);
    // The files may not grow past a few bytes: every write fails as on a full disk, for root too.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 200;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const AddedPaper added = AddPaper(base, list, papers, Paper(QStringLiteral("新しい伝票")));
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_TRUE(added.error.startsWith(QStringLiteral("ファイル "))) << added.error.toStdString();
    EXPECT_TRUE(added.error.contains(QStringLiteral("を書き込めません")));
    EXPECT_EQ(Snapshot(base), before);

    if (geteuid() != 0) {  // permissions do not stop root
        QFile(base + "forms").setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        EXPECT_FALSE(AddPaper(base, list, papers, Paper(QStringLiteral("新しい伝票"))).error.isEmpty());
        QFile(base + "forms").setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        EXPECT_EQ(Snapshot(base), before);
    }
}

TEST_F(AddPaperTest, AListThatCannotBeReplacedTakesBackTheScanAndTheLayout) {
    // The list in a folder where it cannot be replaced: the scan and the layout are already in
    // place when putting the list in place fails.
    QTemporaryDir lockedDir;
    const QString lockedList = lockedDir.filePath("DirList.txt");
    ASSERT_TRUE(QFile::copy(list, lockedList));
    if (!SetAppendOnly(lockedDir.path(), true)) GTEST_SKIP() << "this file system or user cannot make a folder append-only";
    const auto unlock = qScopeGuard([&] { SetAppendOnly(lockedDir.path(), false); });
    const QByteArray listBefore = Bytes(lockedList);
    const auto before = Snapshot(base);

    const AddedPaper added = AddPaper(base, lockedList, papers, Paper(QStringLiteral("新しい伝票")));
    EXPECT_TRUE(added.error.startsWith(QStringLiteral("ファイル %1 を書き込めません").arg(QDir::toNativeSeparators(lockedList))))
        << added.error.toStdString();
    EXPECT_EQ(Snapshot(base), before);
    EXPECT_EQ(Bytes(lockedList), listBefore);
}

TEST(PaperScanTest, ReadAndResampledTo180DotsPerInch) {
    QTemporaryDir dir;
    struct Case {
        std::string name;
        QString file;
        double dotsPerInch;   // in the file; 0 for none
        double expectedDpi;
        QSize at180;
    } cases[] = {
        {"png at 360", "scan.png", 360, 360, QSize(300, 200)},
        {"jpeg at 180", "scan.jpg", 180, 180, QSize(600, 400)},
        {"jpeg without resolution", "plain.jpg", 0, 180, QSize(600, 400)},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(c.file);
        const QImage drawn = DrawnScan(600, 400, c.dotsPerInch > 0 ? c.dotsPerInch : 96);
        if (c.file.endsWith("png")) ASSERT_TRUE(drawn.save(path));
        else {
            QFile out(path);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(EncodeJpeg(drawn, 90, int(c.dotsPerInch)));
        }
        QString error;
        const auto scan = ReadPaperScan(path, &error);
        ASSERT_TRUE(scan) << c.name << error.toStdString();
        EXPECT_NEAR(scan->dotsPerInch, c.expectedDpi, 0.5) << c.name;
        EXPECT_EQ(ScanAtPaperResolution(scan->image, scan->WidthMm(), scan->HeightMm()).size(), c.at180) << c.name;
    }
    // A scan that cannot be read is refused with its name.
    QFile broken(dir.filePath("broken.jpg"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("\xFF\xD8 not a picture");
    broken.close();
    QString error;
    EXPECT_FALSE(ReadPaperScan(broken.fileName(), &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("用紙画像 "))) << error.toStdString();
}
