-- The diagnosis catalogue for the coded rows of the front page, of the kinds the caller lists as quoted
-- letters (D western, M tumour morphology, B traditional medicine, Z syndromes, Y external causes
-- of injury; causes of death are western entries): the picker narrows it by code, input codes and
-- name as the clerk types.
SELECT BAK01, BAK02, BAK05, ABBRP, ABBRW FROM BAK1 WHERE Kind IN (%s) AND Stopped = 0 ORDER BY BAK02, BAK01
