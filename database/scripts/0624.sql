-- The diagnosis catalogue of one kind (the caller's quoted letter: D western, B traditional
-- medicine) for the diagnosis pickers, searched by code, input codes and name.
SELECT BAK01, BAK02, BAK05, ABBRP, ABBRW FROM BAK1 WHERE Kind = %s AND Stopped = 0 ORDER BY BAK02, BAK01
