#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A print system of the test's own: a cupsd in a temporary folder, reached through its socket,
// with a limit on the jobs it holds (MaxJobs) and one queue of the test PPD whose backend takes
// `backendSeconds` a job and keeps each job's bytes in a file, as a slow passbook printer would.
// The shared scheduler and its queues stay as they are.
class PrivateCups {
public:
    PrivateCups(int maxJobs, double backendSeconds);
    ~PrivateCups();

    // Empty when the scheduler runs and the queue is there; otherwise why not.
    const QString& Error() const { return error_; }
    // The value for CUPS_SERVER (or cupsSetServer) that reaches it.
    QString Socket() const { return dir_.filePath(QStringLiteral("cups.sock")); }
    static QString Queue() { return QStringLiteral("Tobaro_Slow"); }
    // The jobs the backend has finished.
    int PrintedJobs() const;
    // Waits until the scheduler holds no job not done; false after `seconds`.
    bool WaitUntilIdle(int seconds) const;

private:
    QString Run(const QString& program, const QStringList& arguments) const;

    QTemporaryDir dir_;
    QProcess cupsd_;
    QString error_;
};
