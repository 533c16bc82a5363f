-- Relations to the patient: stored by name (GB/T 4761)
SELECT AAZ01, AAZ02, ABBRP, ISDEF FROM AAZ1 ORDER BY AAZ01
