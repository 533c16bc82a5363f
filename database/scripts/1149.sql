-- Another contract unit that has this unit code (the quoted code, the unit itself left out).
SELECT BAQ01 FROM BAQ1 WHERE BAQ02 = %s AND BAQ01 <> %d
