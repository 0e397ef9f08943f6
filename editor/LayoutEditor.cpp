#include "editor/LayoutEditor.h"

#include "app/DeveloperMode.h"
#include "base/TextFile.h"
#include "delivery/DeliveryChain.h"
#include "editor/BoxFit.h"
#include "layout/DeliveryKeys.h"
#include "layout/LayoutSyntax.h"
#include "layout/LayoutWriter.h"
#include "layout/ReceiptKeys.h"
#include "printing/PrinterJobs.h"
#include "receipt/ReceiptChain.h"
#include "render/Units.h"
#include "session/IssueLog.h"
#include "session/Session.h"

#include <QDir>
#include <QRegularExpression>
#include <QScopeGuard>

#include <algorithm>
#include <utility>

namespace {

// Measures as the preview surface does and records where text and lines would go, drawing
// nothing: the items' rectangles come from the placements themselves.
class MeasuringSurface : public DrawingSurface {
public:
    explicit MeasuringSurface(DrawingSurface& real) : real_(real) {}
    void SetFontFace(const QString& family) override { real_.SetFontFace(family); }
    QString FontFace() const override { return real_.FontFace(); }
    void SetFontColor(const QColor& color) override { real_.SetFontColor(color); }
    void SetFontCellHeight(int dots) override { real_.SetFontCellHeight(dots); }
    void SetBrushClear() override {}
    void SetPenColor(const QColor&) override {}
    void SetPenWidth(int) override {}
    void SetPenStyle(PenStyle) override {}
    int TextWidth(const QString& text) override { return real_.TextWidth(text); }
    int TextHeight(const QString& text) override { return real_.TextHeight(text); }
    void TextOut(int x, int y, const QString& text) override {
        if (!text.isEmpty()) Add(QRect(x, y, real_.TextWidth(text), real_.TextHeight(text)));
    }
    void Rectangle(int left, int top, int right, int bottom) override { Add(QRect(QPoint(left, top), QPoint(right, bottom))); }
    void RoundRect(int left, int top, int right, int bottom, int, int) override { Rectangle(left, top, right, bottom); }
    void MoveTo(int x, int y) override { at_ = QPoint(x, y); }
    void LineTo(int x, int y) override {
        Add(QRect(at_, QPoint(x, y)).normalized());
        at_ = QPoint(x, y);
    }
    QRect Take() { return std::exchange(drawn_, QRect()); }

private:
    void Add(const QRect& r) { drawn_ = drawn_.isNull() ? r : drawn_.united(r); }
    DrawingSurface& real_;
    QRect drawn_;
    QPoint at_;
};

}  // namespace

void RegisterItemsBeyond(Session& session) {
    session.itemsBeyond = [&session](const QSizeF& edgesMm) {
        QStringList beyond;
        DrawingSurface* preview = session.render.preview;
        if (!preview || session.render.PrintingFlag != kPreviewSurface) return beyond;
        MeasuringSurface measuring(*preview);
        session.render.preview = &measuring;
        const auto back = qScopeGuard([&] { session.render.preview = preview; });
        const auto mm = [](int dots) { return DotsToMm(dots, kPreviewDpi); };
        for (const LayoutItem& item : LayoutItemsOf(session.CurrentPaperKind, session.counters)) {
            if (!item.place || (!item.enabledBy.isEmpty() && !session.controls.Enabled(item.enabledBy))) continue;
            item.place(session);
            const QRect drawn = measuring.Take();
            if (!drawn.isNull() && (mm(drawn.right() + 1) > edgesMm.width() || mm(drawn.bottom() + 1) > edgesMm.height()))
                beyond << item.caption;
        }
        return beyond;
    };
}

LayoutEditor::LayoutEditor(Session& session) : session_(session) {}

QString LayoutEditor::Open() {
    const int selected = session_.SelectedPaper();
    if (selected < 0 || selected >= session_.papers.size()) return QStringLiteral("用紙が選択されていません");
    const PaperEntry& paper = session_.papers[selected];
    kind_ = paper.kind;
    path_ = session_.appFolder + paper.layoutPath;
    QString reason;
    if (!ReadTextDocument(path_, document_, &reason))
        return QStringLiteral("用紙定義ファイル \"%1\" を読み込めません（%2）").arg(QDir::toNativeSeparators(path_), reason);
    saved_ = document_.Bytes();
    items_ = LayoutItemsOf(kind_, session_.counters);
    return {};
}

double* LayoutEditor::Field(const QString& key) const {
    if (kind_ == PaperKind::Receipt) {
        if (auto field = ReceiptNumberKeys().Find(key)) return &(session_.receipt.*field);
        return NumberedReceiptField(session_.receipt, key);
    }
    if (kind_ == PaperKind::Delivery)
        if (auto field = DeliveryNumberKeys().Find(key)) return &(session_.delivery.*field);
    return nullptr;
}

double LayoutEditor::Value(const QString& key) const {
    const double* field = Field(key);
    return field ? *field : 0;
}

void LayoutEditor::SetValues(const LayoutValues& values) {
    for (auto it = values.begin(); it != values.end(); ++it) {
        double* field = Field(it.key());
        if (!field) continue;
        const QString text = LayoutNumberText(it.value());
        *field = text.toDouble();  // as the file will say, so that preview and file agree
        CopyToCover(it.key(), *field, session_.render.cover);  // a test print uses the offset at once
        // A key the file does not give stands at 0; it is written only once it is set.
        if (FindLayoutKeyLine(document_, it.key()) >= 0 || *field != 0) SetLayoutValue(document_, it.key(), text);
    }
}

QString LayoutEditor::Words(const QString& key) const {
    const QString* words = kind_ == PaperKind::Receipt ? FreeTextWordsField(session_.receipt, key) : nullptr;
    return words ? *words : QString();
}

QString LayoutEditor::WordsProblem(const QString& words) const {
    if (words.contains(u'\r') || words.contains(u'\n')) return QStringLiteral("外部テキストに改行は使えません");
    if (words.contains(QStringLiteral("//")))
        return QStringLiteral("外部テキストに「//」は使えません（そこから後ろは注釈として読まれます）");
    if (document_.encoding() == TextDocument::Encoding::Cp932 && DecodeText(EncodeCp932(words)) != words)
        return QStringLiteral("外部テキスト「%1」には用紙定義ファイルに書けない文字があります").arg(words);
    return {};
}

void LayoutEditor::SetWords(const QString& key, const QString& words) {
    QString* field = kind_ == PaperKind::Receipt ? FreeTextWordsField(session_.receipt, key) : nullptr;
    if (!field) return;
    *field = TrimBlanks(words);
    if (FindLayoutKeyLine(document_, key) >= 0 || !field->isEmpty()) SetLayoutValue(document_, key, *field);
}

QString LayoutEditor::Save() {
    QString reason;
    if (!WriteWholeFile(path_, document_.Bytes(), &reason))
        return QStringLiteral("用紙定義ファイル \"%1\" を保存できません（%2）").arg(QDir::toNativeSeparators(path_), reason);
    saved_ = document_.Bytes();
    return {};
}

LayoutValues LayoutEditor::Positions(int item) const {
    LayoutValues given, all;
    for (const ItemKey& k : KeysOf(kind_, Items()[size_t(item)])) {
        const double v = Value(k.key);
        if (!((k.role == KeyRole::X && !(k.box > 0 && v == 0)) || k.role == KeyRole::Y)) continue;
        all[k.key] = v;
        if (FindLayoutKeyLine(document_, k.key) >= 0) given[k.key] = v;
    }
    return given.isEmpty() ? all : given;
}

LayoutValues LayoutEditor::Shifted(const LayoutValues& positions, double dxMm, double dyMm) {
    LayoutValues values;
    for (auto it = positions.begin(); it != positions.end(); ++it)
        values[it.key()] = it.value() + (IsHorizontalKey(it.key()) ? dxMm : dyMm);
    return values;
}

LayoutValues LayoutEditor::BoxesFitted(int item, QPointF first, QPointF last) const {
    const LayoutItem& it = Items()[size_t(item)];
    const std::vector<ItemKey> boxes = BoxKeysOf(kind_, it);
    if (boxes.empty()) return {};
    std::vector<double> xs;
    for (const ItemKey& k : boxes) xs.push_back(Value(k.key));
    const std::vector<double> fitted = FitBoxes(xs, first.x(), last.x());
    LayoutValues values;
    for (size_t i = 0; i < boxes.size(); ++i) values[boxes[i].key] = fitted[i];
    for (const ItemKey& k : KeysOf(kind_, it))
        if (k.role == KeyRole::Y) values[k.key] = (first.y() + last.y()) / 2;
    return values;
}

void LayoutEditor::FillSamples() {
    for (const auto& [name, value] : SamplePageValues()) {
        if (!session_.controls.Text(name).isEmpty()) continue;
        session_.controls.SetText(name, value);
        filledSamples_ << name;
    }
}

void LayoutEditor::RemoveSamples() {
    for (const QString& name : std::exchange(filledSamples_, {})) session_.controls.SetText(name, QString());
}

void LayoutEditor::PrintTestPage() {
    Controls& c = session_.controls;
    std::vector<std::pair<QString, QString>> kept;
    const auto restore = qScopeGuard([&] {
        session_.testPrintMark = false;
        for (auto it = kept.rbegin(); it != kept.rend(); ++it) c.SetText(it->first, it->second);
    });
    auto put = [&](const QString& name, const QString& value) {
        kept.emplace_back(name, c.Text(name));
        c.SetText(name, value);
    };
    for (const auto& [name, value] : SamplePageValues()) put(name, value);
    static const QRegularExpression digit(QStringLiteral("\\d"));
    const QString number = QStringLiteral("Edit7");
    put(number, c.Text(number).replace(digit, QStringLiteral("0")));
    session_.testPrintMark = true;
    const NothingIssued testPrint(session_);
    if (kind_ == PaperKind::Receipt) PrintReceipt(session_);
    if (kind_ == PaperKind::Delivery) PrintDeliverySlip(session_);
}

void LayoutEditor::Redraw() {
    if (kind_ == PaperKind::Receipt) PreviewReceipt(session_);
    if (kind_ == PaperKind::Delivery) PreviewDeliverySlip(session_);
    MeasureItems();
}

void LayoutEditor::MeasureItems() {
    DrawingSurface* preview = session_.render.preview;
    MeasuringSurface measuring(*preview);
    session_.render.preview = &measuring;
    rects_.clear();
    try {
        for (const LayoutItem& item : Items()) {
            if (!item.place) {
                rects_.push_back(MarkRect(item));
                continue;
            }
            if (item.enabledBy.isEmpty() || session_.controls.Enabled(item.enabledBy)) item.place(session_);
            const QRect drawn = measuring.Take();
            rects_.push_back(drawn.isNull() ? RectFromKeys(item) : drawn);
        }
    } catch (...) {
        session_.render.preview = preview;
        throw;
    }
    session_.render.preview = preview;
}

QRect LayoutEditor::RectFromKeys(const LayoutItem& item) const {
    std::vector<double> xs, ys;
    double h = 0;
    for (const ItemKey& k : KeysOf(kind_, item)) {
        const double v = Value(k.key);
        if (k.role == KeyRole::X && v != 0) xs.push_back(v);
        if (k.role == KeyRole::Y && v != 0) ys.push_back(v);
        if (k.role == KeyRole::Size) h = std::max(h, v);
    }
    if (xs.empty() || ys.empty()) return {};
    h = std::max(h, 2.0);
    const auto [minX, maxX] = std::minmax_element(xs.begin(), xs.end());
    const auto [minY, maxY] = std::minmax_element(ys.begin(), ys.end());
    return QRect(QPoint(MmToPreviewDots(*minX - h / 2), MmToPreviewDots(*minY - h / 2)),
                 QPoint(MmToPreviewDots(*maxX + h / 2), MmToPreviewDots(*maxY + h / 2)));
}

// A square of 4 mm from the item's position: where the form's top-left corner prints.
QRect LayoutEditor::MarkRect(const LayoutItem& item) const {
    double x = 0, y = 0;
    for (const ItemKey& k : KeysOf(kind_, item)) {
        if (k.role == KeyRole::X) x = Value(k.key);
        if (k.role == KeyRole::Y) y = Value(k.key);
    }
    const int side = MmToPreviewDots(4);
    return QRect(MmToPreviewDots(x), MmToPreviewDots(y), side, side);
}

int LayoutEditor::ItemAt(QPoint dots) const {
    int best = -1;
    qint64 bestArea = 0;
    for (size_t i = 0; i < rects_.size(); ++i) {
        const QRect r = rects_[i].adjusted(-3, -3, 3, 3);
        if (rects_[i].isNull() || !r.contains(dots)) continue;
        const qint64 area = qint64(r.width()) * r.height();
        if (best < 0 || area < bestArea) best = int(i), bestArea = area;
    }
    return best;
}
