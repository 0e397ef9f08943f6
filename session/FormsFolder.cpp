#include "session/FormsFolder.h"

#include "layout/PaperList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

const QString kFormsName = QStringLiteral("forms");

bool HoldsPaperList(const QString& folder) { return QFileInfo(folder + kPaperListFile).isFile(); }

QString Shown(const QString& path) { return QDir::toNativeSeparators(path); }

QString CopyFailure(const QString& userFolder, const QString& reason) {
    return QStringLiteral("用紙の見本を %1 にコピーできません\r\n(%2)").arg(Shown(userFolder), reason);
}

}  // namespace

QString InstalledFormsFolder(const QString& programFolder) {
    return QDir::cleanPath(programFolder + QStringLiteral("../share/tobaro-rh/forms")) + u'/';
}

QString CopySampleForms(const QString& installedForms, const QString& userFolder) {
    if (!QDir().mkpath(userFolder)) return CopyFailure(userFolder, QStringLiteral("フォルダを作成できません"));
    if (QFileInfo::exists(userFolder + kFormsName))
        return CopyFailure(userFolder, QStringLiteral("フォルダ %1 がすでにあります").arg(Shown(userFolder + kFormsName)));
    QTemporaryDir stage(userFolder + QStringLiteral(".forms-XXXXXX"));
    if (!stage.isValid()) return CopyFailure(userFolder, stage.errorString());
    const QDir staged(stage.path());
    if (!staged.mkdir(kFormsName)) return CopyFailure(userFolder, QStringLiteral("フォルダを作成できません"));
    const QFileInfoList files = QDir(installedForms).entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo& file : files) {
        const QString target = file.fileName() == kPaperListFile ? staged.filePath(kPaperListFile)
                                                                 : staged.filePath(kFormsName + u'/' + file.fileName());
        QFile source(file.filePath());
        if (!source.copy(target)) return CopyFailure(userFolder, Shown(file.filePath()) + QStringLiteral(": ") + source.errorString());
    }
    if (!QFileInfo(staged.filePath(kPaperListFile)).isFile())
        return CopyFailure(userFolder, QStringLiteral("%1 がありません").arg(Shown(installedForms + kPaperListFile)));
    // The list comes last: a folder without it is taken for no copy at all.
    if (!QDir().rename(staged.filePath(kFormsName), userFolder + kFormsName))
        return CopyFailure(userFolder, QStringLiteral("フォルダ %1 を作成できません").arg(Shown(userFolder + kFormsName)));
    if (!QFile::rename(staged.filePath(kPaperListFile), userFolder + kPaperListFile)) {
        QDir(userFolder + kFormsName).removeRecursively();
        return CopyFailure(userFolder, QStringLiteral("%1 を作成できません").arg(Shown(userFolder + kPaperListFile)));
    }
    return {};
}

FormsFolder ChooseFormsFolder(const QString& programFolder, const QString& userFolder, const QString& installedForms) {
    if (HoldsPaperList(programFolder)) return {FormsSource::ProgramFolder, programFolder, {}};
    if (HoldsPaperList(userFolder)) return {FormsSource::UserFolder, userFolder, {}};
    if (!HoldsPaperList(installedForms)) return {};
    const QString failure = CopySampleForms(installedForms, userFolder);
    if (!failure.isEmpty()) return {FormsSource::None, {}, failure};
    return {FormsSource::UserFolder, userFolder,
            QStringLiteral("用紙の見本を次のフォルダにコピーしました\r\n%1\r\n"
                           "用紙を加えるときは、このフォルダの DirList.txt に行を加え、用紙画像と用紙定義ファイルを forms フォルダに置いてください")
                .arg(Shown(userFolder))};
}
