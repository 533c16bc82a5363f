-- Another class that has this class code (the quoted code, the class itself left out).
SELECT BEC01 FROM BEC1 WHERE BEC02 = %s AND BEC01 <> %d
