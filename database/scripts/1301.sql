-- Stops the patient's record.
Exec QNPatient_VAA1_Stop %d
