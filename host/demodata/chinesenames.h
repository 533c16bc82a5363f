#pragma once
// Chinese personal names as a registration desk meets them: surnames drawn by how common they
// are (王, 李 and 张 each about one person in fourteen, double surnames rare), given names of one
// character (about a quarter) or two, from the characters parents choose for sons and daughters.

#include <QString>
#include <random>

namespace qndemo {

// sex: 1 man, 2 woman.
QString MakeChineseName(std::mt19937_64& random, int sex);

} // namespace qndemo
