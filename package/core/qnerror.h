#pragma once
// Errors inside the package: exceptions carrying the system's message text.

#include <QByteArray>
#include <QString>
#include <exception>

class EQnError : public std::exception {
public:
    explicit EQnError(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) {}
    const QString& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};

// The clerk called the action off (cancelled a dialog it needs): nothing happens and nothing is
// reported.
class EQnAbort : public EQnError {
public:
    EQnAbort() : EQnError(QString()) {}
};

// A value that cannot be converted or formatted as asked.
class EConvertError : public EQnError {
public:
    using EQnError::EQnError;
};
