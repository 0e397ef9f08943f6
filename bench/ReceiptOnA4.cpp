#include "ReceiptOnA4.h"

#include "app/Handlers.h"
#include "receipt/ReceiptChain.h"
#include "receipt/ReceiptDate.h"
#include "session/LoadLayout.h"
#include "session/PaperImage.h"
#include "tools/SampleForms.h"

#include <QDir>

#include <ctime>

namespace {

double Milliseconds(clockid_t clock) {
    timespec t;
    clock_gettime(clock, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

}  // namespace

double ThreadMilliseconds() { return Milliseconds(CLOCK_THREAD_CPUTIME_ID); }
double ProcessMilliseconds() { return Milliseconds(CLOCK_PROCESS_CPUTIME_ID); }

void BenchHost::PaperImageShown() {
    times_.paper = ProcessMilliseconds() - start_;
}

void BenchHost::RefreshReducedPreview() {
    const double start = ProcessMilliseconds();
    if (!drawingEnd_) drawingEnd_ = start;
    const int height = ReducedHeight(session_.pictWidth, session_.pictHeight, kColumnWidth);
    reduced_.Update(session_.preview, kColumnWidth, height);
    times_.shrink += ProcessMilliseconds() - start;
}

void BenchHost::StartPreview() {
    times_ = {};
    drawingEnd_ = 0;
    start_ = ProcessMilliseconds();
}

PreviewTimes BenchHost::EndPreview() {
    const double end = ProcessMilliseconds();
    times_.total = end - start_;
    times_.drawing = (drawingEnd_ ? drawingEnd_ : end) - start_ - times_.paper;
    return times_;
}

namespace {

// The sample receipt drawn onto an A4 sheet, as the form generator draws its papers.
bool WriteA4Receipt(const QString& folder) {
    const PaperDesign design{.baseName = QStringLiteral("receipt_a4"),
                             .displayName = QStringLiteral("領収書（A4）"),
                             .kind = PaperKind::Receipt,
                             .widthMm = 210,
                             .heightMm = 297,
                             .ink = QColor(62, 96, 160),
                             .tint = QColor(226, 233, 247),
                             .encoding = LayoutEncoding::Utf8WithBom};
    FormSheet sheet(design.widthMm, design.heightMm, design.ink, design.tint);
    LayoutFile layout;
    DrawReceipt(design, sheet, layout);
    QString error;
    return QDir(folder).mkpath(QStringLiteral("forms")) &&
           SaveFormJpeg(sheet.Finish(1), folder + QStringLiteral("/forms/receipt_a4.jpg"), &error) &&
           layout.Save(folder + QStringLiteral("/forms/receipt_a4.txt"), design.encoding, &error);
}

}  // namespace

void SelectBenchPaper(Session& s, const PaperEntry& paper, void (*startDate)(Session&)) {
    Controls& c = s.controls;
    s.papers = {paper};
    s.CurrentPaperKind = paper.kind;  // as the paper selection sets it; the print runs draw by it
    c.SetItems(QStringLiteral("ComboBox3"), {paper.displayName});
    c.SetCurrentIndex(QStringLiteral("ComboBox3"), 0);
    c.SetItems(QStringLiteral("ComboBox2"), {QStringLiteral("IPAMincho")});
    c.SetCurrentIndex(QStringLiteral("ComboBox2"), 0);
    RegisterHandlers(s);
    s.now = [] { return QDateTime(QDate(2024, 3, 15), QTime(9, 5)); };
    startDate(s);
    LoadLayoutDefinition(s);
    s.render.TextFramesFlag = 1;
    LoadPaperImage(s);  // the paper selection decodes the scan; every preview copies it
}

void FillBenchReceipt(Controls& c) {
    const std::pair<const char*, QString> fields[] = {
        {"Edit16", QStringLiteral("株式会社")},
        {"Edit2", QStringLiteral("有限会社 〇〇〇〇")},
        {"Edit3", QStringLiteral("EPSON ﾄﾞｯﾄﾌﾟﾘﾝﾀ PLQ-50S 1台 および 印刷ｿﾌﾄ")},
        {"Edit18", QStringLiteral("[ｸﾚｼﾞｯﾄｶｰﾄﾞ決済]")},
        {"Edit9", QStringLiteral("トバロ商店")},
        {"Edit35", QStringLiteral("000-0000")},
        {"Edit8", QStringLiteral("××県 ▽▽市 ■■町 XX-XX-XX")},
        {"Edit10", QStringLiteral("TEL 00-0000-0000")},
        {"Edit11", QStringLiteral("FAX 00-0000-0000")},
        {"Edit43", QStringLiteral("T1234567890123")},
    };
    for (const auto& [field, text] : fields) c.SetText(QString::fromLatin1(field), text);
    // Both tax rates: the chain adds the taxes to the amounts without tax and writes the total.
    c.SetChecked(QStringLiteral("CheckBox11"), true);
    c.SetText(QStringLiteral("Edit17"), QStringLiteral("10"));
    c.SetText(QStringLiteral("Edit44"), QStringLiteral("8"));
    c.SetText(QStringLiteral("Edit12"), QStringLiteral("140,818"));
    c.SetText(QStringLiteral("Edit45"), QStringLiteral("1,200"));
}

ReceiptOnA4::ReceiptOnA4() : host_(session_), session_(controls_, dialogs_, host_, dir_.path() + QLatin1Char('/')) {
    if (!WriteA4Receipt(dir_.path())) return;
    SelectBenchPaper(session_,
                     {QStringLiteral("領収書（A4）"), PaperKind::Receipt, QStringLiteral("forms/receipt_a4.jpg"),
                      QStringLiteral("forms/receipt_a4.txt")},
                     StartReceiptDate);
    FillBenchReceipt(controls_);
}

bool ReceiptOnA4::Ready(QString* why) {
    if (session_.pictWidth != 1488 || session_.pictHeight != 2105) {
        *why = QStringLiteral("the A4 paper is not loaded");
        return false;
    }
    Preview();
    if (!dialogs_.messages.empty()) {
        *why = dialogs_.Texts().join(u' ');
        return false;
    }
    for (const char* field : {"Edit2", "Edit3", "Edit4", "Edit7", "Edit8", "Edit43", "Edit1", "Edit44"}) {
        if (!controls_.Enabled(QString::fromLatin1(field))) {
            *why = QStringLiteral("%1 is disabled").arg(QString::fromLatin1(field));
            return false;
        }
    }
    if (session_.receipt.TEXT <= 0 || session_.receipt.LINE <= 0) {
        *why = QStringLiteral("the layout has no free texts or lines");
        return false;
    }
    return true;
}

PreviewTimes ReceiptOnA4::Preview() {
    host_.StartPreview();
    PreviewReceipt(session_);
    return host_.EndPreview();
}
