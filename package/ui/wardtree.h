#pragma once
// The ward tree of the list windows: the rows of script 590 (BCK01, its parent BCK01A, BCK03) as
// nodes under their parents, each holding its ward id; expanded.

class QTreeWidget;
class TMemTable;

void FillWardTree(QTreeWidget& tree, TMemTable& wards);
