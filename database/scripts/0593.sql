-- Marital status: code, name, default row (GB/T 2261.2)
SELECT ACK01, ACK02, ABBRP, ISDEF FROM ACK1 ORDER BY ACK01
