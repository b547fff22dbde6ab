// Tests of the first rows of a new installation.
