-- Turns the patient's open observation stay into an admission: the conversion kind (2) and the
-- patient.
Exec QNPatient_VAE1_ToInpatient %d, %d
