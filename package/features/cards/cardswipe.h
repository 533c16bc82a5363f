#pragma once
// A card swiped on the member-card reader ("VBU_Card") instead of its number typed.

#include <QString>
#include <optional>

class IQNIDCard;

struct TCardSwipe {
    std::optional<QString> CardNo; // the card read; none when no card was swiped
    QString Error;                 // the reader's failure, for the clerk
};

TCardSwipe SwipeCard(IQNIDCard& reader);
