#include "session/LoadLayout.h"

#include "base/AppError.h"
#include "base/NumberText.h"
#include "base/TextFile.h"
#include "layout/DeliveryKeys.h"
#include "layout/LayoutSyntax.h"
#include "layout/ReceiptKeys.h"
#include "session/PaperNotLoaded.h"
#include "session/Session.h"

#include <QDir>

#include <initializer_list>
#include <utility>

namespace {

void ShowError(Dialogs& dialogs, const QString& caption, const QString& text) {
    dialogs.Show({caption, text, MessageIcon::Error, MessageButtons::Ok});
}

// The receipt page follows the receipt layout after every load, whatever kind was loaded; later
// steps override earlier ones for the same field.
void UpdateReceiptPage(Session& session) {
    Controls& c = session.controls;
    const ReceiptElement& r = session.receipt;
    c.SetEnabled({"Edit2"}, r.ATENA != 0);
    c.SetText(QStringLiteral("Edit14"), FormatNumber(r.ATENA_H));
    c.SetEnabled({"Edit16"}, r.KATAGAKI != 0);
    c.SetEnabled({"Edit1"}, r.MONEY != 0);
    c.SetEnabled({"Edit3"}, r.TADASI != 0);
    c.SetText(QStringLiteral("Edit15"), FormatNumber(r.TADASI_H));
    c.SetChecked(QStringLiteral("CheckBox3"), r.ERA == 1);  // its handler redraws the date when this changes it
    c.SetEnabled({"Edit4", "Edit5", "Edit6"}, r.DATE != 0);
    c.SetEnabled({"Edit7"}, r.FORMNO != 0);
    c.SetEnabled({"Edit35", "Edit8", "Edit9", "Edit10", "Edit11"}, r.VENDOR != 0);
    c.SetEnabled({"Edit9"}, r.NAME != 0);
    c.SetEnabled({"Edit8"}, r.ADDRESS != 0);
    c.SetEnabled({"Edit10"}, r.TEL != 0);
    c.SetEnabled({"Edit11"}, r.FAX != 0);
    c.SetEnabled({"Edit17", "Edit12", "Edit13"}, r.GTAX != 0);
    c.SetEnabled({"Edit44", "Edit45", "Edit46"}, r.RTAX != 0);
}

QString LoadedStatus(const QString& kindCaption, const QString& displayName) {
    return kindCaption + QStringLiteral("「") + displayName + QStringLiteral("」を読み込みました");
}

// Which file, line and key a refused value stands on, before the reason.
QString LineProblem(const QString& path, int lineNumber, const QString& key, const QString& problem) {
    return QStringLiteral("用紙定義ファイル \"%1\" の %2行目 %3 : %4")
        .arg(QDir::toNativeSeparators(path))
        .arg(lineNumber)
        .arg(TrimBlanks(key), problem);
}

// Bytes that are not text in the file's encoding arrive as U+FFFD and would print as "�". The
// user hears of them with the lines where they are, once: loading the same file again right
// after (the start-up loads the selected paper twice) says nothing new.
void ReportUnreadableCharacters(Session& session, const QString& path, const QStringList& lines) {
    QStringList numbers;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].contains(QChar::ReplacementCharacter)) numbers << QString::number(i + 1);
    const QString reportedBefore = std::exchange(session.unreadableLayoutReported, numbers.isEmpty() ? QString() : path);
    if (numbers.isEmpty() || reportedBefore == path) return;
    session.dialogs.Show({QStringLiteral("用紙定義ファイルの読込"),
                          QStringLiteral("用紙定義ファイルに文字として読めないバイトがあります\r\n\"%1\" の %2行目\r\n"
                                         "(読めない文字は「�」として印字されます。ファイルを Shift_JIS "
                                         "または UTF-8 で保存し直して下さい)")
                              .arg(QDir::toNativeSeparators(path), numbers.join(QStringLiteral("、"))),
                          MessageIcon::Warning, MessageButtons::Ok});
}

void ConfirmGenerator(Dialogs& dialogs, const QString& question, const QString& done) {
    const MessageAnswer answer =
        dialogs.Show({QStringLiteral("確認"), question, MessageIcon::Question, MessageButtons::YesCancel});
    ShowPlainMessage(dialogs, answer == MessageAnswer::Yes ? done : QStringLiteral("キャンセルしました"));
}

}  // namespace

void LoadLayoutDefinition(Session& session) {
    session.SetStatus(QStringLiteral("用紙定義ファイルの読み込み"));
    session.layoutNotLoaded.clear();
    const auto notLoaded = [&session](const QString& caption, const QString& text) {
        ShowError(session.dialogs, caption, text);
        MarkLayoutNotLoaded(session, text);
    };
    const int selected = session.SelectedPaper();
    if (selected < 0 || selected >= session.papers.size()) {
        notLoaded(QStringLiteral("ファイル読込エラー"), QStringLiteral("用紙が選択されていません"));
        return;
    }
    const PaperEntry& paper = session.papers[selected];
    const QString path = session.appFolder + paper.layoutPath;

    const TextFileLines file = ReadTextLines(path);
    if (!file.exists) {
        notLoaded(QStringLiteral("ファイル読込エラー"), QStringLiteral("用紙定義ファイルがありません\r\n\"") + path + u'"');
        return;
    }
    // An unreadable file is applied as an empty one, so that the page follows the cleared record.
    const QString unreadable =
        QStringLiteral("「DirList.txt」内に記述されている用紙定義ファイルの読み込みで、エラーが発生しました");
    if (!file.readable) ShowError(session.dialogs, QStringLiteral("情報"), unreadable);

    ReportUnreadableCharacters(session, path, file.lines);

    session.counters = LayoutCounters{};
    const bool receipt = paper.kind == PaperKind::Receipt;
    const bool delivery = paper.kind == PaperKind::Delivery;
    for (qsizetype i = 0; i < file.lines.size(); ++i) {
        const LayoutLine split = SplitLayoutLine(file.lines[i]);
        std::optional<QString> problem;
        if (receipt)
            problem = ApplyReceiptKey(session.receipt, session.counters, session.render.cover, split.key, split.value);
        if (delivery) problem = ApplyDeliveryKey(session.delivery, session.render.cover, split.key, split.value);
        if (problem) {
            const QString message = LineProblem(path, int(i + 1), split.key, *problem);
            MarkLayoutNotLoaded(session, message);
            throw AppError(message);
        }
    }

    const QString displayName = session.controls.Text(QStringLiteral("ComboBox3"));
    if (receipt) session.SetStatus(LoadedStatus(QStringLiteral("領収書用紙"), displayName));
    UpdateReceiptPage(session);
    if (delivery) session.SetStatus(LoadedStatus(QStringLiteral("配送伝票用紙"), displayName));
    if (!file.readable) MarkLayoutNotLoaded(session, unreadable);
}

void RegisterLayoutHandlers(Session& session) {
    Controls& c = session.controls;
    c.OnClicked(QStringLiteral("Button26"), [&session] { LoadLayoutDefinition(session); });
    // Placeholders of generator tools: they ask and answer, and write nothing.
    c.OnClicked(QStringLiteral("Button18"), [&session] {
        ConfirmGenerator(session.dialogs,
                         QStringLiteral("画像リスト「DirList.txt」を作成します。\r\n以前のデータは上書きされます。よろしいですか？"),
                         QStringLiteral("画像作成"));
    });
    c.OnClicked(QStringLiteral("Button23"), [&session] {
        ConfirmGenerator(session.dialogs,
                         QStringLiteral("フォーマットファイル「KOKUYO_UKE-1036.txt」を作成します。\r\n以前のデータは上書きされます。よろしいですか？"),
                         QStringLiteral("フォーマットファイル作成"));
    });
}
