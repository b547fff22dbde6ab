# Time limits of the CTest entries (cmake/QuvoAddTests.cmake), in seconds: an entry gets
# limite_entrada, limite_prueba for each of its tests, and the extra room given below to a slow
# suite it runs (limite_<Suite>, or limite_<Engine>_<Suite> for one engine only). A hang then fails
# with its entry's name instead of stalling the run, and a busy machine never fails one: with the
# whole suite on two jobs and every core of an eight-core machine busy besides (load 25-35), the
# PostgreSQL entries took 50-210 s and the SQLite ones 15-125 s; each limit is five times that or
# more, some twenty times what the entry takes on an idle machine.
set(limite_entrada 240)
set(limite_prueba 20)
# Updates run start to end, each with its backups (209 s loaded for 22 tests).
set(limite_Corrida 600)
# The SAT catalogues loaded whole (172 s loaded for 21 tests).
set(limite_CatalogosSat 400)
# Tills killed and started again a dozen times or more (165 s loaded for 24 tests).
set(limite_ProcesoVenta 200)
# Workbooks of 65,535 rows by 60 columns read by the reader's own process, with its limits
# (over 520 s for 7 tests while two whole suites and a build shared eight cores).
set(limite_LectorXls 900)
# The script tests (tests/CMakeLists.txt), each an entry of its own.
set(limite_scripts 600)
