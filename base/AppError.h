#pragma once

#include <QString>

#include <exception>

// A failure that no step handles: it ends the operation that was running, keeping the steps
// already done, and is shown where the event handler started (see Guarded).
class AppError : public std::exception {
public:
    explicit AppError(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) {}
    const QString& message() const { return message_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};

// Input that keeps the operation from going on (a number field holding words): shown where the
// event handler started as the program's input errors are, under "入力エラー", as it is written.
class InputError : public AppError {
public:
    using AppError::AppError;
};
