#pragma once
// A database failure: the server's message text, its number and source, and whether the
// connection is gone.

#include <QByteArray>
#include <QString>
#include <exception>

namespace qndb {

class EDbError : public std::exception {
public:
    explicit EDbError(QString message, QString number = QString(), QString source = QString(),
                      bool connectionLost = false)
        : message_(std::move(message)), number_(std::move(number)), source_(std::move(source)),
          connectionLost_(connectionLost), utf8_(message_.toUtf8()) {}

    const QString& Message() const noexcept { return message_; }
    const QString& Number() const noexcept { return number_; }
    const QString& Source() const noexcept { return source_; }
    bool ConnectionLost() const noexcept { return connectionLost_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QString number_;
    QString source_;
    bool connectionLost_;
    QByteArray utf8_;
};

} // namespace qndb
