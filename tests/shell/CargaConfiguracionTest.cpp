// Tests of the settings loaded by Id.
