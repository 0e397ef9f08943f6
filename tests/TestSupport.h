#pragma once

#include "base/Controls.h"
#include "base/Dialogs.h"
#include "base/WindowHost.h"
#include "session/Session.h"

#include <QByteArray>
#include <QHash>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <deque>
#include <ostream>
#include <optional>
#include <vector>

// Answers dialogs in place of the user and keeps what was shown.
class RecordingDialogs : public Dialogs {
public:
    struct FileRequest {
        bool save = false;
        FileDialogRequest request;
    };

    MessageAnswer Show(const MessageRequest& request) override;
    std::optional<QString> OpenFile(const FileDialogRequest& request) override;
    std::optional<QString> SaveFile(const FileDialogRequest& request) override;
    std::optional<int> Choose(const ChoiceRequest& request) override;

    std::vector<MessageRequest> messages;
    std::vector<ChoiceRequest> choices;
    std::deque<std::optional<int>> choiceAnswers;  // next picks from choice lists; dismissed when empty
    std::vector<FileRequest> fileRequests;
    std::deque<MessageAnswer> answers;             // next answers to confirmations; Ok/Yes when empty
    std::deque<std::optional<QString>> fileAnswers;  // next answers to file dialogs; cancel when empty

    QStringList Texts() const;
};

// Records what the core asked of the windows.
class RecordingHost : public WindowHost {
public:
    void PaperImageShown() override { calls << QStringLiteral("PaperImageShown"); }
    void RefreshReducedPreview() override { calls << QStringLiteral("RefreshReducedPreview"); }
    void RefreshImageWindow() override { calls << QStringLiteral("RefreshImageWindow"); }
    void ShowImageWindow() override { calls << QStringLiteral("ShowImageWindow"); }
    void FitWindowToImage(FitDirection d) override {
        calls << (d == FitDirection::Height ? QStringLiteral("FitToHeight") : QStringLiteral("FitToWidth"));
    }
    QString ClipboardText() override { return clipboard; }
    void StartOneShotTimer(int milliseconds) override { calls << QStringLiteral("Timer %1").arg(milliseconds); }
    void ApplySizeLimits() override { calls << QStringLiteral("ApplySizeLimits"); }
    void LockWindowSize(bool locked) override { calls << QStringLiteral("LockWindowSize %1").arg(locked); }
    void CentreWindow() override { calls << QStringLiteral("CentreWindow"); }
    void CloseMainWindow() override { calls << QStringLiteral("CloseMainWindow"); }
    QSize ControlSize(const QString& name) override { return sizes.value(name); }

    QStringList calls;
    QString clipboard;
    QHash<QString, QSize> sizes;  // answers of ControlSize
};

// A session over plain controls, recording dialogs and host, in a temporary application folder.
struct TestSession {
    TestSession();
    QTemporaryDir dir;
    Controls controls;
    RecordingDialogs dialogs;
    RecordingHost host;
    Session session;

    // A click as the window's binding delivers it: an unexpected failure is shown, not thrown.
    void UserClick(const QString& name);

    QString Path(const QString& relative) const { return dir.filePath(relative); }
    // Writes raw bytes, creating folders on the way.
    void WriteFile(const QString& relative, const QByteArray& bytes) const;
    // The settings file of the last run, as the program writes it (UTF-8 with a byte-order mark).
    void WriteSettings(const QString& text) const;
};

// Folder of the repository, for fixtures and sample forms.
QString SourcePath(const QString& relative);

// What a command-line tool (pdfinfo, pdftotext, pdfimages) writes on its standard output; empty
// when it cannot run or fails.
QString ToolOutput(const QString& program, const QStringList& arguments);

// The receipt page selected, with both tax rates, an addressee and an amount: enough for a
// receipt preview or print run on a started session.
inline void FillSampleReceipt(Controls& c) {
    c.SetItems(QStringLiteral("PageControl1"), {QStringLiteral("領収書"), QStringLiteral("配送伝票")});
    c.SetCurrentIndex(QStringLiteral("PageControl1"), 0);
    c.SetText(QStringLiteral("Edit17"), QStringLiteral("10"));  // the tax rates
    c.SetText(QStringLiteral("Edit44"), QStringLiteral("8"));
    c.SetText(QStringLiteral("Edit2"), QStringLiteral("山田商店"));
    c.SetText(QStringLiteral("Edit1"), QStringLiteral("12345"));
}

// Readable failure messages for Qt texts.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << '{';
    for (const QString& s : list) *os << '"' << s.toStdString() << "\" ";
    *os << '}';
}
