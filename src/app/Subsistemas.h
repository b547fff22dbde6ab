#pragma once

class TFrmPrincipal;

// Every subsystem's actions and windows on the main window, in the program's order: what the
// program does before anyone logs in.
void RegistrarSubsistemas(TFrmPrincipal& principal);
