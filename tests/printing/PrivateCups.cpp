#include "printing/PrivateCups.h"

#include "TestSupport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QThread>

namespace {

bool Write(const QString& path, const QByteArray& text, QFile::Permissions permissions = {}) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) return false;
    file.close();
    return permissions == QFile::Permissions() || file.setPermissions(permissions);
}

}  // namespace

PrivateCups::PrivateCups(int maxJobs, double backendSeconds) {
    const QString base = dir_.path();
    // The filters run as the scheduler's user, which must reach the spool.
    QFile::setPermissions(base, QFile::permissions(base) | QFile::ExeGroup | QFile::ReadGroup | QFile::ExeOther |
                                    QFile::ReadOther);
    QDir root(base);
    for (const char* folder : {"bin/backend", "spool/temp", "log", "cache", "state", "jobs"}) root.mkpath(QString::fromLatin1(folder));
    QFile::setPermissions(root.filePath(QStringLiteral("jobs")), QFile::Permissions(0x7777));
    // The system's filters; the backend is ours.
    for (const char* folder : {"filter", "daemon", "notifier", "monitor", "cgi-bin"})
        QFile::link(QStringLiteral("/usr/lib/cups/") + QString::fromLatin1(folder),
                    root.filePath(QStringLiteral("bin/") + QString::fromLatin1(folder)));
    const QByteArray backend =
        "#!/bin/sh\n"
        "[ $# -eq 0 ] && { echo 'direct tobaro-slow \"Unknown\" \"slow test printer\"'; exit 0; }\n"
        "sleep " + QByteArray::number(backendSeconds) + "\n"
        "out=" + root.filePath(QStringLiteral("jobs")).toUtf8() + "/job-$1\n"
        "if [ -n \"$6\" ]; then cat \"$6\" > \"$out.part\"; else cat > \"$out.part\"; fi\n"
        "mv \"$out.part\" \"$out\"\n";
    const QByteArray conf = "Listen " + Socket().toUtf8() + "\nMaxJobs " + QByteArray::number(maxJobs) +
                            "\nBrowsing Off\nLogLevel info\n<Policy default>\n<Limit All>\nOrder Allow,Deny\n</Limit>\n</Policy>\n";
    QByteArray files;
    for (const auto& [key, folder] : {std::pair{"ServerRoot", ""}, {"StateDir", "/state"}, {"ServerBin", "/bin"},
                                      {"CacheDir", "/cache"}, {"RequestRoot", "/spool"}, {"TempDir", "/spool/temp"},
                                      {"AccessLog", "/log/access_log"}, {"ErrorLog", "/log/error_log"},
                                      {"PageLog", "/log/page_log"}})
        files += QByteArray(key) + ' ' + base.toUtf8() + folder + '\n';
    files += "DataDir /usr/share/cups\n";
    if (!Write(root.filePath(QStringLiteral("bin/backend/tobaro-slow")), backend,
               QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) ||
        !Write(root.filePath(QStringLiteral("cupsd.conf")), conf) ||
        !Write(root.filePath(QStringLiteral("cups-files.conf")), files)) {
        error_ = QStringLiteral("the scheduler's files cannot be written");
        return;
    }
    cupsd_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    cupsd_.start(QStringLiteral("cupsd"), {QStringLiteral("-f"), QStringLiteral("-c"), root.filePath(QStringLiteral("cupsd.conf")),
                                           QStringLiteral("-s"), root.filePath(QStringLiteral("cups-files.conf"))});
    if (!cupsd_.waitForStarted(5000)) {
        error_ = QStringLiteral("cupsd does not start: ") + cupsd_.errorString();
        return;
    }
    const QDeadlineTimer deadline(20000);
    while (!QFileInfo::exists(Socket()) && !deadline.hasExpired()) QThread::msleep(50);
    error_ = Run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), Queue(), QStringLiteral("-E"), QStringLiteral("-v"),
                                             QStringLiteral("tobaro-slow:/jobs"), QStringLiteral("-P"),
                                             SourcePath(QStringLiteral("tests/printing/fixtures/TobaroPLQ.ppd")),
                                             QStringLiteral("-o"), QStringLiteral("Resolution=180dpi")});
}

PrivateCups::~PrivateCups() {
    if (cupsd_.state() == QProcess::NotRunning) return;
    cupsd_.terminate();
    if (!cupsd_.waitForFinished(10000)) cupsd_.kill();
    cupsd_.waitForFinished(5000);
}

QString PrivateCups::Run(const QString& program, const QStringList& arguments) const {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CUPS_SERVER"), Socket());
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return program + QStringLiteral(" failed: ") + QString::fromUtf8(process.readAllStandardError());
    return {};
}

int PrivateCups::PrintedJobs() const {
    return int(QDir(dir_.filePath(QStringLiteral("jobs"))).entryList({QStringLiteral("job-*")}, QDir::Files).size()) -
           int(QDir(dir_.filePath(QStringLiteral("jobs"))).entryList({QStringLiteral("*.part")}, QDir::Files).size());
}

bool PrivateCups::WaitUntilIdle(int seconds) const {
    const QDeadlineTimer deadline(seconds * 1000);
    while (!deadline.hasExpired()) {
        QProcess lpstat;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("CUPS_SERVER"), Socket());
        lpstat.setProcessEnvironment(env);
        lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-o")});
        lpstat.waitForFinished(10000);
        if (lpstat.readAllStandardOutput().trimmed().isEmpty()) return true;
        QThread::msleep(200);
    }
    return false;
}
