#include "TestSupport.h"

#include "base/Guarded.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

MessageAnswer RecordingDialogs::Show(const MessageRequest& request) {
    messages.push_back(request);
    if (!answers.empty()) {
        MessageAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    switch (request.buttons) {
    case MessageButtons::YesCancel:
    case MessageButtons::YesNo:
    case MessageButtons::YesNoCancel:
        return MessageAnswer::Yes;
    default:
        return MessageAnswer::Ok;
    }
}

std::optional<int> RecordingDialogs::Choose(const ChoiceRequest& request) {
    choices.push_back(request);
    if (choiceAnswers.empty()) return std::nullopt;
    const std::optional<int> answer = choiceAnswers.front();
    choiceAnswers.pop_front();
    return answer;
}

std::optional<QString> RecordingDialogs::OpenFile(const FileDialogRequest& request) {
    fileRequests.push_back({false, request});
    if (fileAnswers.empty()) return std::nullopt;
    auto answer = fileAnswers.front();
    fileAnswers.pop_front();
    return answer;
}

std::optional<QString> RecordingDialogs::SaveFile(const FileDialogRequest& request) {
    fileRequests.push_back({true, request});
    if (fileAnswers.empty()) return std::nullopt;
    auto answer = fileAnswers.front();
    fileAnswers.pop_front();
    return answer;
}

QStringList RecordingDialogs::Texts() const {
    QStringList texts;
    for (const MessageRequest& m : messages) texts << m.text;
    return texts;
}

TestSession::TestSession() : session(controls, dialogs, host, dir.path() + QLatin1Char('/')) {}

void TestSession::WriteFile(const QString& relative, const QByteArray& bytes) const {
    const QString path = dir.filePath(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(bytes);
}

void TestSession::WriteSettings(const QString& text) const {
    WriteFile(ApplicationTitle() + QStringLiteral(".ini"), "\xEF\xBB\xBF" + text.toUtf8());
}

QString SourcePath(const QString& relative) {
    return QStringLiteral(TOBARO_SOURCE_DIR "/") + relative;
}

QString ToolOutput(const QString& program, const QStringList& arguments) {
    QProcess tool;
    tool.start(program, arguments);
    if (!tool.waitForFinished(60000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) return {};
    return QString::fromUtf8(tool.readAllStandardOutput());
}

void TestSession::UserClick(const QString& name) {
    Guarded(dialogs, [&] { controls.Click(name); });
}
