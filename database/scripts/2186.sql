-- The parameters of an insurance institution (-100: none, the columns only).
SELECT IAA01, IAJ03, IAJ04, IAJ05 FROM IAJ1 WHERE IAA01 = %d ORDER BY IAJ03, IAJ04
