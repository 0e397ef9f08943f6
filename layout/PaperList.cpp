#include "layout/PaperList.h"

#include "base/TextFile.h"

#include <QFileInfo>

namespace {

bool IsBlank(QChar c) { return c.unicode() >= 0x0001 && c.unicode() <= 0x0020; }

bool IsExistingFile(const QString& path) {
    QFileInfo info(path);
    return info.exists() && info.isFile();
}

}  // namespace

QStringList SplitCommaText(const QString& line) {
    QStringList fields;
    const qsizetype n = line.size();
    qsizetype i = 0;
    while (i < n && IsBlank(line[i])) ++i;
    while (i < n) {
        QString field;
        if (line[i] == u'"') {
            ++i;
            while (i < n) {
                if (line[i] == u'"') {
                    if (i + 1 < n && line[i + 1] == u'"') {
                        field += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;  // closing quote
                    break;
                }
                field += line[i++];
            }
        } else {
            qsizetype start = i;
            while (i < n && line[i] != u',' && !IsBlank(line[i])) ++i;
            field = line.mid(start, i - start);
        }
        fields.append(field);
        while (i < n && IsBlank(line[i])) ++i;
        if (i < n && line[i] == u',') {
            if (i == n - 1) fields.append(QString());
            ++i;
            while (i < n && IsBlank(line[i])) ++i;
        }
    }
    return fields;
}

bool CheckPaperList(Dialogs& dialogs, const QString& listPath) {
    const QString endMessage = QStringLiteral("アプリケーションを終了します");
    if (!IsExistingFile(listPath)) {
        ShowPlainMessage(dialogs, QStringLiteral("用紙リストファイル(DirList.txt)がありません"));
        ShowPlainMessage(dialogs, endMessage);
        return false;
    }
    TextFileLines file = ReadTextLines(listPath);
    if (!file.readable) {
        ShowPlainMessage(dialogs, QStringLiteral("用紙リストファイル(DirList.txt)を読み込めません"));
        ShowPlainMessage(dialogs, endMessage);
        return false;
    }
    PaperKinds kinds;
    for (const QString& line : file.lines) kinds.Add(SplitCommaText(line).value(1));
    if (kinds.Both()) return true;
    ShowPlainMessage(dialogs,
                     QStringLiteral("用紙リストファイル(DirList.txt)に「領収書」または「配送伝票」のデータがありません"));
    ShowPlainMessage(dialogs, QString::number((kinds.receipt ? 1 : 0) + (kinds.delivery ? 2 : 0)));
    ShowPlainMessage(dialogs, endMessage);
    return false;
}

PaperListLoad ReadPaperList(const QString& listPath, const QString& baseFolder) {
    PaperListLoad result;
    const QStringList lines = ReadTextLines(listPath).lines;
    const QString prefix = QStringLiteral("用紙リストファイル(DirList.txt) の [");
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList fields = SplitCommaText(lines[i]);
        const PaperEntry entry{fields.value(0), fields.value(1), fields.value(2), fields.value(3)};
        const QString n = QString::number(i + 1);
        QString report;
        if (entry.displayName.isEmpty())
            report += prefix + n + QStringLiteral("行目:1項目] に 「表示用紙名」 がありません\r\n");
        if (entry.kind != PaperKind::Receipt && entry.kind != PaperKind::Delivery)
            report += prefix + n +
                      QStringLiteral("行目:2項目] の「用紙タイプ（\"領収書\" または \"配送伝票\"）」 が正しくありません\r\n");
        if (!IsExistingFile(baseFolder + entry.imagePath))
            report += prefix + n + QStringLiteral("行目:3項目] の「用紙画像ファイル名パス」 が存在しません\r\n");
        if (!IsExistingFile(baseFolder + entry.layoutPath))
            report += prefix + n + QStringLiteral("行目:4項目] の「用紙定義ファイル名パス」 が存在しません\r\n");
        if (report.isEmpty())
            result.papers.append(entry);
        else
            result.report += report;
    }
    return result;
}

void ShowPaperListReport(Dialogs& dialogs, const QString& report) {
    if (report.isEmpty()) return;
    dialogs.Show({QStringLiteral("エラー (用紙リストファイルの読込)"),
                  QStringLiteral("[ エラー処理 ] 用紙リストファイル(DirList.txt) のエラー行の読込を回避します\r\n\r\n--- エラー内容 ---\r\n") +
                      report,
                  MessageIcon::Error, MessageButtons::Ok});
}

int IndexOfExact(const QString& text, const QStringList& list) {
    for (int i = 0; i < list.size(); ++i)
        if (list[i] == text) return i;
    return -1;
}
