#include "ui/PaperEditor.h"

#include "base/Guarded.h"
#include "editor/BoxFit.h"
#include "layout/LayoutWriter.h"
#include "render/Jpeg.h"
#include "render/Units.h"
#include "session/PaperListLoad.h"
#include "session/Session.h"
#include "ui/AddPaperDialog.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QUndoCommand>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

// One change of the layout, undone and done again as a whole; the page is drawn again after either.
class ChangeCommand : public QUndoCommand {
public:
    ChangeCommand(PaperEditor& owner, const QString& text, std::function<void()> undo, std::function<void()> redo)
        : QUndoCommand(text), owner_(owner), undo_(std::move(undo)), redo_(std::move(redo)) {}
    void undo() override {
        undo_();
        owner_.Redraw();
    }
    void redo() override {
        redo_();
        owner_.Redraw();
    }

private:
    PaperEditor& owner_;
    std::function<void()> undo_;
    std::function<void()> redo_;
};

QString KeyUnit(KeyRole role) { return role == KeyRole::Switch ? QString() : QStringLiteral(" mm"); }

}  // namespace

// The page as drawn on the scan, at the chosen zoom, with the items' frames and the boxes of the
// rows of boxes on top.
class PaperEditorCanvas : public QWidget {
public:
    PaperEditorCanvas(PaperEditor& owner, Session& session) : QWidget(&owner), owner_(owner), session_(session) {
        setFocusPolicy(Qt::StrongFocus);
        setMouseTracking(false);
    }
    void SetZoom(double zoom) {
        zoom_ = zoom;
        Resize();
    }
    void Resize() {
        const QImage& image = session_.preview.Image();
        resize(int(image.width() * zoom_), int(image.height() * zoom_));
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter p(this);
        const QImage& image = session_.preview.Image();
        const QRectF exposed = QRectF(event->rect());
        p.drawImage(exposed, image, QRectF(exposed.topLeft() / zoom_, exposed.size() / zoom_));
        p.scale(zoom_, zoom_);
        const LayoutEditor& editor = owner_.editor();
        const auto& rects = editor.ItemRects();
        for (size_t i = 0; i < rects.size(); ++i) {
            const bool selected = int(i) == owner_.Selected();
            p.setPen(QPen(selected ? QColor(220, 0, 0) : QColor(0, 90, 220), selected ? 2 / zoom_ : 1 / zoom_,
                          selected ? Qt::SolidLine : Qt::DashLine));
            p.setBrush(Qt::NoBrush);
            p.drawRect(rects[i]);
            DrawBoxes(p, int(i), selected);
        }
        if (dragging_ && !snapped_.isNull()) {
            p.setPen(QPen(QColor(0, 170, 0), 1 / zoom_));
            p.drawRect(dragRect_.translated(snapped_));
        }
    }

    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return;
        setFocus();
        const QPointF dots = event->position() / zoom_;
        if (owner_.BoxFitting()) {
            owner_.BoxClick(dots * kMmPerPreviewDot);
            return;
        }
        const int item = owner_.editor().ItemAt(dots.toPoint());
        owner_.Select(item);
        if (item < 0) return;
        dragging_ = true;
        dragStart_ = event->position();
        dragBase_ = owner_.editor().Positions(item);
        dragRect_ = owner_.editor().ItemRects()[size_t(item)];
        snapped_ = QPoint();
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (!dragging_) return;
        QPoint moved = ((event->position() - dragStart_) / zoom_).toPoint();
        // Ctrl as well as Alt: some window managers (Openbox among them) take an Alt-drag for themselves.
        if (!(event->modifiers() & (Qt::AltModifier | Qt::ControlModifier)))
            moved = SnapToLines(dragRect_, moved, owner_.Lines());
        if (moved == snapped_) return;
        snapped_ = moved;
        owner_.editor().SetValues(LayoutEditor::Shifted(dragBase_, moved.x() * kMmPerPreviewDot, moved.y() * kMmPerPreviewDot));
        owner_.Redraw();
    }
    void mouseReleaseEvent(QMouseEvent*) override {
        if (!dragging_) return;
        dragging_ = false;
        if (snapped_.isNull()) return;
        const LayoutValues after = owner_.editor().Positions(owner_.Selected());
        owner_.Change(QStringLiteral("移動"), dragBase_, after);
    }
    // The arrow keys move the item rather than scroll the view.
    void keyPressEvent(QKeyEvent* event) override {
        if (!owner_.MoveByKey(event)) QWidget::keyPressEvent(event);
    }

private:
    // The outlines of the boxes of a row: one pitch wide, centred on each box's position.
    void DrawBoxes(QPainter& p, int item, bool selected) {
        const LayoutEditor& editor = owner_.editor();
        const LayoutItem& it = editor.Items()[size_t(item)];
        const std::vector<ItemKey> boxes = BoxKeysOf(editor.Kind(), it);
        if (boxes.empty()) return;
        std::vector<double> xs;
        for (const ItemKey& k : boxes) xs.push_back(editor.Value(k.key));
        const int used = BoxesInUse(xs);
        if (used < 2) return;
        double y = 0, h = 0;
        for (const ItemKey& k : KeysOf(editor.Kind(), it)) {
            if (k.role == KeyRole::Y) y = editor.Value(k.key);
            if (k.role == KeyRole::Size) h = std::max(h, editor.Value(k.key));
        }
        double pitch = xs[1] - xs[0];
        for (int i = 2; i < used; ++i) pitch = std::min(pitch, xs[size_t(i)] - xs[size_t(i) - 1]);
        const double width = std::max(pitch, 1.0) * 0.9;
        const double height = std::max(h * 1.3, width);
        p.setPen(QPen(selected ? QColor(230, 0, 160) : QColor(230, 120, 200), 1 / zoom_));
        for (int i = 0; i < used; ++i)
            p.drawRect(QRectF((xs[size_t(i)] - width / 2) / kMmPerPreviewDot, (y - height / 2) / kMmPerPreviewDot, width / kMmPerPreviewDot,
                              height / kMmPerPreviewDot));
    }

    PaperEditor& owner_;
    Session& session_;
    double zoom_ = 0.75;
    bool dragging_ = false;
    QPointF dragStart_;
    LayoutValues dragBase_;
    QRect dragRect_;
    QPoint snapped_;
};

PaperEditor::PaperEditor(Session& session, QWidget* parent) : QDialog(parent), session_(session), editor_(session) {
    setWindowTitle(QStringLiteral("用紙の設定"));
    auto* top = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    top->addLayout(bar);
    auto* add = new QPushButton(QStringLiteral("用紙の追加…"), this);
    zoom_ = new QComboBox(this);
    for (int percent : {50, 75, 100, 150, 200}) zoom_->addItem(QStringLiteral("%1%").arg(percent), percent / 100.0);
    zoom_->setCurrentIndex(1);
    auto* undo = new QPushButton(QStringLiteral("元に戻す"), this);
    auto* redo = new QPushButton(QStringLiteral("やり直し"), this);
    auto* save = new QPushButton(QStringLiteral("保存"), this);
    printers_ = new QComboBox(this);
    printers_->addItems(session_.controls.Items(QStringLiteral("ComboBox1")));
    printers_->setCurrentIndex(session_.controls.CurrentIndex(QStringLiteral("ComboBox1")));
    auto* print = new QPushButton(QStringLiteral("テスト印字"), this);
    auto* close = new QPushButton(QStringLiteral("閉じる"), this);
    bar->addWidget(add);
    bar->addWidget(new QLabel(QStringLiteral("表示倍率"), this));
    bar->addWidget(zoom_);
    bar->addWidget(undo);
    bar->addWidget(redo);
    bar->addWidget(save);
    bar->addStretch(1);
    bar->addWidget(printers_);
    bar->addWidget(print);
    bar->addWidget(close);

    auto* middle = new QHBoxLayout;
    top->addLayout(middle, 1);
    scroll_ = new QScrollArea(this);
    canvas_ = new PaperEditorCanvas(*this, session_);
    scroll_->setWidget(canvas_);
    middle->addWidget(scroll_, 1);
    auto* side = new QVBoxLayout;
    middle->addLayout(side);
    items_ = new QListWidget(this);
    items_->setFixedWidth(280);
    side->addWidget(items_, 1);
    fitButton_ = new QPushButton(QStringLiteral("枠を2点で合わせる"), this);
    side->addWidget(fitButton_);
    // An item's keys scroll, so that one with many (the issuer's) keeps the window on the screen.
    auto* keyScroll = new QScrollArea(this);
    keyScroll->setWidgetResizable(true);
    keyScroll->setFrameShape(QFrame::NoFrame);
    keyScroll->setFixedWidth(items_->width());
    keyPanel_ = new QWidget(keyScroll);
    keyForm_ = new QFormLayout(keyPanel_);
    keyScroll->setWidget(keyPanel_);
    side->addWidget(keyScroll, 2);
    hint_ = new QLabel(this);
    hint_->setWordWrap(true);
    top->addWidget(hint_);

    connect(add, &QPushButton::clicked, this, &PaperEditor::AddPaper);
    connect(zoom_, &QComboBox::currentIndexChanged, this, [this] { canvas_->SetZoom(zoom_->currentData().toDouble()); });
    connect(undo, &QPushButton::clicked, &undo_, &QUndoStack::undo);
    connect(redo, &QPushButton::clicked, &undo_, &QUndoStack::redo);
    connect(&undo_, &QUndoStack::canUndoChanged, undo, &QPushButton::setEnabled);
    connect(&undo_, &QUndoStack::canRedoChanged, redo, &QPushButton::setEnabled);
    undo->setEnabled(false);
    redo->setEnabled(false);
    connect(save, &QPushButton::clicked, this, &PaperEditor::Save);
    connect(print, &QPushButton::clicked, this, &PaperEditor::TestPrint);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(items_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!filling_) Select(row);
    });
    connect(fitButton_, &QPushButton::clicked, this, &PaperEditor::StartBoxFitting);

    if (const QScreen* screen = this->screen()) resize(screen->availableGeometry().size() * 0.9);
    OpenPaper();
}

PaperEditor::~PaperEditor() = default;

bool PaperEditor::OpenPaper() {
    editor_.RemoveSamples();
    undo_.clear();
    selected_ = -1;
    fitClicks_.reset();
    if (const QString error = editor_.Open(); !error.isEmpty()) {
        QMessageBox::warning(this, windowTitle(), error);
        return false;
    }
    setWindowTitle(QStringLiteral("用紙の設定 - ") + session_.controls.Text(QStringLiteral("ComboBox3")));
    editor_.FillSamples();
    lines_ = {};
    Guarded(session_.dialogs, [this] {
        lines_ = FindLines(ReadJpeg(session_.appFolder + session_.papers[session_.SelectedPaper()].imagePath));
    });
    filling_ = true;
    items_->clear();
    for (const LayoutItem& item : editor_.Items()) items_->addItem(item.caption);
    filling_ = false;
    Redraw();
    canvas_->SetZoom(zoom_->currentData().toDouble());
    Select(-1);
    ShowHint(QStringLiteral("項目をクリックで選び、ドラッグで移動（線に吸着、Alt か Ctrl で吸着なし）、矢印キーで 0.1 mm（Shift で 1 mm）"));
    return true;
}

void PaperEditor::Change(const QString& text, const LayoutValues& before, const LayoutValues& after) {
    undo_.push(new ChangeCommand(
        *this, text, [this, before] { editor_.SetValues(before); }, [this, after] { editor_.SetValues(after); }));
}

QString PaperEditor::ChangeWords(const QString& key, const QString& words) {
    if (QString problem = editor_.WordsProblem(words); !problem.isEmpty()) return problem;
    const QString before = editor_.Words(key);
    undo_.push(new ChangeCommand(
        *this, key, [this, key, before] { editor_.SetWords(key, before); }, [this, key, words] { editor_.SetWords(key, words); }));
    return {};
}

void PaperEditor::Redraw() {
    Guarded(session_.dialogs, [this] { editor_.Redraw(); });
    canvas_->update();
    if (selected_ < 0) return;
    // The side panel follows the values without losing the field being typed in.
    for (QDoubleSpinBox* box : keyPanel_->findChildren<QDoubleSpinBox*>()) {
        if (box->hasFocus()) continue;
        const QSignalBlocker quiet(box);
        box->setValue(editor_.Value(box->objectName()));
    }
    for (QLineEdit* words : keyPanel_->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly))
        if (!words->hasFocus()) words->setText(editor_.Words(words->objectName()));
}

void PaperEditor::Select(int item) {
    selected_ = item;
    filling_ = true;
    items_->setCurrentRow(item);
    filling_ = false;
    fitButton_->setEnabled(item >= 0 && !BoxKeysOf(editor_.Kind(), editor_.Items()[size_t(item)]).empty());
    FillSidePanel();
    canvas_->update();
    if (item >= 0) {
        const QRect r = editor_.ItemRects()[size_t(item)];
        const double zoom = zoom_->currentData().toDouble();
        scroll_->ensureVisible(int(r.center().x() * zoom), int(r.center().y() * zoom), 50, 50);
    }
}

void PaperEditor::FillSidePanel() {
    while (QLayoutItem* row = keyForm_->takeAt(0)) {
        delete row->widget();
        delete row;
    }
    if (selected_ < 0) return;
    const LayoutItem& item = editor_.Items()[size_t(selected_)];
    keyForm_->addRow(new QLabel(QStringLiteral("<b>%1</b>").arg(item.caption), keyPanel_));
    for (const ItemKey& k : KeysOf(editor_.Kind(), item)) {
        auto* box = new QDoubleSpinBox(keyPanel_);
        box->setObjectName(k.key);
        box->setRange(-1000, 1000);
        box->setDecimals(k.role == KeyRole::Switch ? 0 : 2);
        box->setSingleStep(k.role == KeyRole::Switch ? 1 : 0.1);
        box->setSuffix(KeyUnit(k.role));
        box->setValue(editor_.Value(k.key));
        box->setKeyboardTracking(false);
        connect(box, &QDoubleSpinBox::valueChanged, this, [this, key = k.key](double value) {
            if (editor_.Value(key) != value) Change(key, {{key, editor_.Value(key)}}, {{key, value}});
        });
        keyForm_->addRow(k.key, box);
    }
    if (item.wordsKey.isEmpty()) return;
    auto* words = new QLineEdit(editor_.Words(item.wordsKey), keyPanel_);
    words->setObjectName(item.wordsKey);
    connect(words, &QLineEdit::editingFinished, this, [this, words] {
        const QString key = words->objectName();
        if (words->text() == editor_.Words(key)) return;
        const QString problem = ChangeWords(key, words->text());
        if (problem.isEmpty()) return;
        words->setText(editor_.Words(key));  // before the message takes the focus
        QMessageBox::warning(this, windowTitle(), problem);
    });
    keyForm_->addRow(item.wordsKey, words);
}

void PaperEditor::keyPressEvent(QKeyEvent* event) {
    if (!MoveByKey(event)) QDialog::keyPressEvent(event);
}

bool PaperEditor::MoveByKey(QKeyEvent* event) {
    const double step = event->modifiers() & Qt::ShiftModifier ? 1 : 0.1;
    double dx = 0, dy = 0;
    switch (event->key()) {
    case Qt::Key_Left: dx = -step; break;
    case Qt::Key_Right: dx = step; break;
    case Qt::Key_Up: dy = -step; break;
    case Qt::Key_Down: dy = step; break;
    case Qt::Key_Escape:
        if (!fitClicks_) return false;
        fitClicks_.reset();
        canvas_->unsetCursor();
        ShowHint(QStringLiteral("枠合わせをやめました"));
        return true;
    default: return false;
    }
    if (selected_ >= 0) Change(QStringLiteral("移動"), editor_.Positions(selected_), editor_.Moved(selected_, dx, dy));
    return true;
}

void PaperEditor::StartBoxFitting() {
    if (selected_ < 0) return;
    fitClicks_ = std::vector<QPointF>();
    canvas_->setCursor(Qt::CrossCursor);
    ShowHint(QStringLiteral("「%1」の最初の枠の中心をクリックして下さい（Esc でやめる）").arg(editor_.Items()[size_t(selected_)].caption));
}

void PaperEditor::BoxClick(QPointF mm) {
    fitClicks_->push_back(mm);
    if (fitClicks_->size() == 1) {
        ShowHint(QStringLiteral("最後の枠の中心をクリックして下さい（Esc でやめる）"));
        return;
    }
    const LayoutValues after = editor_.BoxesFitted(selected_, fitClicks_->front(), fitClicks_->back());
    fitClicks_.reset();
    canvas_->unsetCursor();
    LayoutValues before;
    for (auto it = after.begin(); it != after.end(); ++it) before[it.key()] = editor_.Value(it.key());
    Change(QStringLiteral("枠合わせ"), before, after);
    const std::vector<ItemKey> boxes = BoxKeysOf(editor_.Kind(), editor_.Items()[size_t(selected_)]);
    std::vector<double> xs;
    for (const ItemKey& k : boxes) xs.push_back(editor_.Value(k.key));
    const int used = BoxesInUse(xs);
    ShowHint(QStringLiteral("枠を合わせました: 1 枠目 %1 mm、枠の間隔 %2 mm（%3 枠）")
                 .arg(LayoutNumberText(xs.front()), LayoutNumberText(BoxPitch(xs.front(), xs[size_t(used) - 1], used)))
                 .arg(used));
}

void PaperEditor::Save() {
    if (const QString error = editor_.Save(); !error.isEmpty()) {
        QMessageBox::warning(this, windowTitle(), error);
        return;
    }
    ReloadPage();
    ShowHint(QStringLiteral("用紙定義ファイルを保存しました: ") + editor_.Path());
}

// The main window's page reads the paper again, as a selection in the paper list does.
void PaperEditor::ReloadPage() {
    Guarded(session_.dialogs, [this] { session_.controls.Activate(QStringLiteral("ComboBox3"), session_.SelectedPaper()); });
    Redraw();
}

void PaperEditor::done(int result) {
    if (editor_.Modified()) {
        const auto answer = QMessageBox::question(this, windowTitle(), QStringLiteral("用紙定義ファイルの変更を保存しますか？"),
                                                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        if (answer == QMessageBox::Cancel) return;
        if (answer == QMessageBox::Save) {
            if (const QString error = editor_.Save(); !error.isEmpty()) {
                QMessageBox::warning(this, windowTitle(), error);
                return;
            }
        }
    }
    editor_.RemoveSamples();
    // Unsaved values leave the layout record as the file has it; the page shows its own data.
    Guarded(session_.dialogs, [this] { session_.controls.Activate(QStringLiteral("ComboBox3"), session_.SelectedPaper()); });
    QDialog::done(result);
}

void PaperEditor::AddPaper() {
    if (editor_.Modified() &&
        QMessageBox::question(this, windowTitle(), QStringLiteral("変更を保存せずに新しい用紙に移りますか？")) != QMessageBox::Yes)
        return;
    AddPaperDialog dialog(session_, this);
    if (dialog.exec() != QDialog::Accepted) return;
    editor_.RemoveSamples();
    Guarded(session_.dialogs, [this, &dialog] {
        if (!LoadPaperList(session_)) return;
        for (int i = 0; i < session_.papers.size(); ++i)
            if (session_.papers[i].displayName == dialog.Added()) session_.controls.Activate(QStringLiteral("ComboBox3"), i);
    });
    OpenPaper();
    ShowHint(QStringLiteral("用紙「%1」を追加しました").arg(dialog.Added()));
}

void PaperEditor::TestPrint() {
    const int printer = printers_->currentIndex();
    Guarded(session_.dialogs, [this, printer] {
        if (printer >= 0 && printer != session_.controls.CurrentIndex(QStringLiteral("ComboBox1")))
            session_.controls.Activate(QStringLiteral("ComboBox1"), printer);
        editor_.PrintTestPage();
    });
    const QString printed = session_.controls.Text(QStringLiteral("StatusBar1"));  // before the preview's own text
    Redraw();
    ShowHint(printed);
}

void PaperEditor::ShowHint(const QString& text) { hint_->setText(text); }

void OpenPaperEditor(Session& session, QWidget* parent) {
    PaperEditor editor(session, parent);
    editor.exec();
}
