#pragma once
// A failure of a host service, with the text the user is shown.

#include <QByteArray>
#include <QString>
#include <exception>

namespace qnhost {

class EHostError : public std::exception {
public:
    explicit EHostError(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) {}
    const QString& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};

} // namespace qnhost
