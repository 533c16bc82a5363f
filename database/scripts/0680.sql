-- Contract-unit classes, all of them: the tree is built from the parent of each (-1 at the root).
SELECT BEC01, BEC01A, BEC02, BEC03 FROM BEC1 ORDER BY BEC02, BEC01
