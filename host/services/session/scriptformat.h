#pragma once
// Formatting a server script with the values of a parameter list, as the package formats its
// scripts: %s text, %d whole number, %g and %f numbers, %x hexadecimal, %% a percent sign, with an
// optional index ("%1:s"), left alignment, width and precision. A text put between the script's
// own quotes ('%s') has its quotes doubled, so that it stays the one literal the script wrote.

#include <QString>
#include <QVariantList>
#include <optional>

namespace qnhost {

// The formatted text, or nothing with the reason in error (a missing argument, or a value that
// does not fit its conversion).
std::optional<QString> FormatScript(const QString& pattern, const QVariantList& args,
                                    QString* error = nullptr);

} // namespace qnhost
