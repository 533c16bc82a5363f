-- Contract units for the employer picker: the unit with its contact data
SELECT BAQ01, BAQ02, BAQ03, BAQ08, BAQ10, BAQ11, BAQ12, BAQ13, ABBRP FROM BAQ1 ORDER BY BAQ02
