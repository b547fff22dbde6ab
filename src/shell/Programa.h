#pragma once

// The point-of-sale program's start-up: splash, main window creation, login, working period.
// Returns the process exit code.
int EjecutarPrograma();
