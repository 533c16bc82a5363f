/*
 * Maps a DoStyle and its text to a verdict; blank text or a style other than 1 to 3 gives Pass
 * with no text.
 */
#include "package/features/admission/sitecheck.h"

TSiteCheck SiteCheckOf(int doStyle, const QString& text) {
    if (text.trimmed().isEmpty())
        return {};
    switch (doStyle) {
    case 1:
        return {TSiteCheck::Inform, text};
    case 2:
        return {TSiteCheck::Stop, text};
    case 3:
        return {TSiteCheck::Ask, text};
    default:
        return {};
    }
}
