#include "session/AddPaper.h"

#include "base/AppError.h"
#include "base/TextDocument.h"
#include "base/TextFile.h"
#include "layout/LayoutWriter.h"
#include "render/BitmapUtils.h"
#include "render/Jpeg.h"
#include "session/ProposedName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Qt's readers report 96 dots per inch when a file gives no resolution.
bool IsResolutionGiven(double dotsPerInch) { return dotsPerInch > 0 && std::abs(dotsPerInch - 96) > 0.5; }

// A field of the paper list as SplitCommaText reads it back.
QString ListField(const QString& text) {
    bool quote = text.isEmpty();
    for (QChar c : text)
        if (c.unicode() <= 0x20 || c == u',' || c == u'"') quote = true;
    if (!quote) return text;
    return u'"' + QString(text).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

QString ListProblem(const QString& displayName, const PaperList& papers, const TextDocument& list) {
    if (displayName.trimmed().isEmpty()) return QStringLiteral("用紙名を入力して下さい");
    if (displayName.contains(u'\r') || displayName.contains(u'\n'))
        return QStringLiteral("用紙名に改行は使えません");
    for (const QString& line : list.Lines())
        if (SplitCommaText(line).value(0) == displayName)
            return QStringLiteral("用紙名「%1」は既に使われています").arg(displayName);
    for (const PaperEntry& paper : papers)
        if (paper.displayName == displayName) return QStringLiteral("用紙名「%1」は既に使われています").arg(displayName);
    if (list.encoding() == TextDocument::Encoding::Cp932 && DecodeText(EncodeCp932(displayName)) != displayName)
        return QStringLiteral("用紙名「%1」には用紙リストファイル(DirList.txt)に書けない文字があります").arg(displayName);
    return {};
}

// Written beside its place; put there by Commit.
struct PendingFile {
    QString path;
    std::unique_ptr<QSaveFile> file;
    bool existed = false;
};

}  // namespace

std::optional<PaperScan> ReadPaperScan(const QString& path, QString* error) {
    QImageReader reader(path);
    reader.setAutoTransform(false);
    QImage image = reader.read();
    if (image.isNull()) {
        *error = QStringLiteral("用紙画像 %1 を読み込めません（JPEG または PNG の画像を選んで下さい: %2）")
                     .arg(QDir::toNativeSeparators(path), reader.errorString());
        return std::nullopt;
    }
    const double dotsPerInch = image.dotsPerMeterX() * 0.0254;
    return PaperScan{image.convertToFormat(QImage::Format_BGR888),
                     IsResolutionGiven(dotsPerInch) ? dotsPerInch : kPreviewDpi};
}

QImage ScanAtPaperResolution(const QImage& image, double widthMm, double heightMm) {
    const int width = MmToNearestDots(widthMm, kPreviewDpi);
    const int height = MmToNearestDots(heightMm, kPreviewDpi);
    QImage source = image.format() == QImage::Format_BGR888 ? image : image.convertToFormat(QImage::Format_BGR888);
    QImage scan = source.size() == QSize(width, height) ? source : ShrinkBitmap(source, width, height);
    const int dotsPerMeter = int(std::lround(kPreviewDpi / 0.0254));
    scan.setDotsPerMeterX(dotsPerMeter);
    scan.setDotsPerMeterY(dotsPerMeter);
    return scan;
}

AddedPaper AddPaper(const QString& baseFolder, const QString& listPath, const PaperList& papers,
                    const NewPaper& paper) {
    TextDocument list;
    QString reason;
    if (!ReadTextDocument(listPath, list, &reason))
        return {QStringLiteral("用紙リストファイル(DirList.txt)を読み込めません（%1）").arg(reason), {}};
    if (QString problem = ListProblem(paper.displayName, papers, list); !problem.isEmpty()) return {problem, {}};
    if (paper.scan.isNull()) return {QStringLiteral("用紙画像がありません"), {}};

    const PaperEntry* sample = nullptr;
    for (const PaperEntry& p : papers)
        if (!sample && p.kind == paper.kind) sample = &p;
    TextDocument layout;
    if (!sample || !ReadTextDocument(baseFolder + sample->layoutPath, layout, &reason))
        return {QStringLiteral("「%1」の見本になる用紙定義ファイルを読み込めません").arg(paper.kind), {}};
    SetLayoutValue(layout, QStringLiteral("[FORM]"), paper.displayName);

    const QString stem = QStringLiteral("forms/") + AsFileName(paper.displayName);
    PaperEntry entry{paper.displayName, paper.kind, stem + QStringLiteral(".jpg"), stem + QStringLiteral(".txt")};
    for (const QString& path : {entry.imagePath, entry.layoutPath})
        if (QFileInfo::exists(baseFolder + path))
            return {QStringLiteral("ファイル %1 が既にあります。別の用紙名にして下さい")
                        .arg(QDir::toNativeSeparators(baseFolder + path)),
                    {}};
    list.AppendLine(QStringList{ListField(entry.displayName), ListField(entry.kind), ListField(entry.imagePath),
                                ListField(entry.layoutPath)}
                        .join(u','));

    QByteArray jpeg;
    try {
        jpeg = EncodeJpeg(paper.scan, 90, int(kPreviewDpi));
    } catch (const AppError& e) {
        return {e.message(), {}};
    }
    if (!QDir().mkpath(baseFolder + QStringLiteral("forms")))
        return {QStringLiteral("フォルダ %1 を作成できません").arg(QDir::toNativeSeparators(baseFolder + "forms")), {}};

    // The paper list last: until it names them, the two new files are not used by anything.
    std::vector<PendingFile> pending;
    const std::pair<QString, QByteArray> contents[] = {
        {baseFolder + entry.imagePath, jpeg}, {baseFolder + entry.layoutPath, layout.Bytes()}, {listPath, list.Bytes()}};
    for (const auto& [path, bytes] : contents) {
        auto file = std::make_unique<QSaveFile>(path);
        if (!file->open(QIODevice::WriteOnly) || file->write(bytes) != bytes.size() || !file->flush())
            return {QStringLiteral("ファイル %1 を書き込めません（%2）").arg(QDir::toNativeSeparators(path), file->errorString()),
                    {}};
        pending.push_back({path, std::move(file), QFileInfo::exists(path)});
    }
    for (size_t i = 0; i < pending.size(); ++i) {
        if (pending[i].file->commit()) continue;
        const QString failure = QStringLiteral("ファイル %1 を書き込めません（%2）")
                                    .arg(QDir::toNativeSeparators(pending[i].path), pending[i].file->errorString());
        for (size_t done = 0; done < i; ++done)
            if (!pending[done].existed) QFile::remove(pending[done].path);
        return {failure, {}};
    }
    return {{}, entry};
}
