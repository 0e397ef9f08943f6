#include "app/DocumentMenu.h"

#include "app/PaperSelection.h"
#include "base/AppError.h"
#include "delivery/DeliveryChain.h"
#include "delivery/DeliveryDates.h"
#include "documents/SavedDocument.h"
#include "receipt/ReceiptChain.h"
#include "session/ProposedName.h"
#include "session/Session.h"

#include <QDir>

namespace {

const QString kPages = QStringLiteral("PageControl1");

// What differs between the two kinds of document.
struct DocumentKind {
    int page;
    const QString& paperKind;
    const char16_t* missingPaperText;
    void (*clear)(Session&);
    void (*read)(Session&, const QStringList&);
    void (*write)(Session&, const QString&);
    void (*preview)(Session&);
    QString Session::*path;
};

const DocumentKind kReceipt{0,
                            PaperKind::Receipt,
                            u"ファイル内の領収書用紙名が見つかりません\r\n(用紙リストの最初の用紙を使用します)",
                            ClearReceiptInputs,
                            ReadReceiptDocument,
                            WriteReceiptDocument,
                            PreviewReceipt,
                            &Session::ReceiptDocumentPath};
const DocumentKind kDelivery{1,
                             PaperKind::Delivery,
                             u"ファイル内の配送伝票用紙名が見つかりません\r\n(用紙リストの最初の用紙を使用します)",
                             ClearDeliveryInputs,
                             ReadDeliveryDocument,
                             WriteDeliveryDocument,
                             PreviewDeliverySlip,
                             &Session::DeliveryDocumentPath};

const DocumentKind& KindOfPage(const Session& s) {
    return s.controls.CurrentIndex(kPages) == kDelivery.page ? kDelivery : kReceipt;
}

// The paper of the document's kind with that name; a name the list gives to the other kind only
// must not switch the page under the reader.
int PaperOfKind(const Session& s, const QString& name, const QString& kind) {
    for (int i = 0; i < s.papers.size(); ++i)
        if (s.papers[i].kind == kind && s.papers[i].displayName == name) return i;
    return -1;
}

int FirstPaperOfKind(const Session& s, const QString& kind) {
    for (int i = 0; i < s.papers.size(); ++i)
        if (s.papers[i].kind == kind) return i;
    return -1;
}

void OpenAs(Session& s, const DocumentKind& kind, const QStringList& lines, const QString& path) {
    s.controls.SetCurrentIndex(kPages, kind.page);
    int paper = PaperOfKind(s, lines[0], kind.paperKind);
    if (paper < 0) {
        paper = FirstPaperOfKind(s, kind.paperKind);
        s.dialogs.Show({QStringLiteral("エラー"), QString::fromUtf16(kind.missingPaperText), MessageIcon::Error,
                        MessageButtons::Ok});
    }
    s.controls.SetCurrentIndex(QStringLiteral("ComboBox3"), paper);
    SelectPaper(s);
    kind.clear(s);
    kind.read(s, lines);
    // The path is the opened file's before the preview can fail, so that a following "上書き保存"
    // never writes these fields over the document opened before.
    s.*kind.path = path;
    kind.preview(s);
    s.SetStatus(QStringLiteral("開く(%1) : %2 を読込みました").arg(kind.paperKind, path));
}

}  // namespace

void OpenDocument(Session& s) {
    const std::optional<QString> path = s.dialogs.OpenFile({DocumentFolder(s), kDocumentFilter, {}, {}});
    if (!path) return;
    const DocumentFile file = ReadDocumentFile(*path);
    if (!file.refusal.isEmpty()) {
        ShowPlainMessage(s.dialogs, file.refusal);
        return;
    }
    if (s.DeveloperMode) s.controls.SetItems(QStringLiteral("ListBox1"), file.lines);
    const QString& type = file.lines[1];
    if (type == PaperKind::Receipt)
        OpenAs(s, kReceipt, file.lines, *path);
    else if (type == PaperKind::Delivery)
        OpenAs(s, kDelivery, file.lines, *path);
    else
        ShowPlainMessage(s.dialogs, QStringLiteral("このファイルは読み込めません"));
}

void OpenDocumentLines(Session& s, const QStringList& lines, const QString& origin) {
    const QString type = lines.value(1);
    if (type != PaperKind::Receipt && type != PaperKind::Delivery) {
        ShowPlainMessage(s.dialogs, QStringLiteral("このファイルは読み込めません"));
        return;
    }
    OpenAs(s, type == PaperKind::Receipt ? kReceipt : kDelivery, lines, {});
    s.SetStatus(QStringLiteral("開く(%1) : %2 を読込みました").arg(type, origin));
}

void SaveDocument(Session& s) {
    const DocumentKind& kind = KindOfPage(s);
    const QString path = s.*kind.path;
    if (path.isEmpty()) {
        // A cancelled dialog wrote nothing and reports nothing.
        if (SaveDocumentAs(s))
            s.SetStatus(QStringLiteral("名前をつけて保存 : %1 に保存しました").arg(s.*kind.path));
        return;
    }
    kind.write(s, path);
    s.SetStatus(QStringLiteral("上書き保存 : %1 に保存しました").arg(path));
}

bool SaveDocumentAs(Session& s) {
    const DocumentKind& kind = KindOfPage(s);
    const QString folder = DocumentFolder(s);
    if (!QDir().mkpath(folder))
        throw AppError(QStringLiteral("フォルダ %1 を作成できません").arg(QDir::toNativeSeparators(folder)));
    const std::optional<QString> path =
        s.dialogs.SaveFile({folder, kDocumentFilter, ProposedDocumentName(s), QStringLiteral("txt")});
    if (!path) return false;
    kind.write(s, *path);
    s.SetStatus(QStringLiteral("名前をつけて保存 (%1) : %2 に保存しました").arg(kind.paperKind, s.*kind.path));
    return true;
}

void NewDocument(Session& s) { KindOfPage(s).clear(s); }

QString ProposedDocumentName(const Session& s) {
    const Controls& c = s.controls;
    if (&KindOfPage(s) == &kDelivery)
        return ProposedFileName(s, QStringLiteral("配送伝票_「%1」_[%2]")
                                       .arg(c.Text(QStringLiteral("Edit24")), c.Text(QStringLiteral("ComboBox3"))));
    const QString title = c.Text(QStringLiteral("Edit16"));
    const QString addressee = c.Text(QStringLiteral("Edit2"));
    const QString name = title.isEmpty() ? addressee : QString(title + u' ' + addressee);
    return ProposedFileName(s, QStringLiteral("領収書_「%1」_%2円").arg(name, AmountForFileName(c.Text(QStringLiteral("Edit1")))));
}

void RegisterDocumentHandlers(Session& s) {
    Controls& c = s.controls;
    c.OnClicked(QStringLiteral("actNew"), [&s] { NewDocument(s); });
    c.OnClicked(QStringLiteral("actOpen"), [&s] { OpenDocument(s); });
    c.OnClicked(QStringLiteral("actSave"), [&s] { SaveDocument(s); });
    c.OnClicked(QStringLiteral("actSaveAs"), [&s] { SaveDocumentAs(s); });
}
