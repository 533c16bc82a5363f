-- One contract-unit class as its dialog edits it (none for a new class, -1).
SELECT BEC01, BEC01A, BEC02, BEC03 FROM BEC1 WHERE BEC01 = %d
