-- A department or ward by its id: its name.
SELECT BCK01, BCK02, BCK03 FROM BCK1 WHERE BCK01 = %d
