# Time limits of the CTest entries (cmake/QuvoAddTests.cmake), in seconds: an entry gets
# limite_entrada, limite_prueba for each of its tests, and the extra room given below to a slow
# suite it runs (limite_<Suite>, or limite_<Engine>_<Suite> for one engine only). A hang then fails
# with its entry's name instead of stalling the run, and a busy machine never fails one. Two whole
# suites at once on eight cores (load 40-50) took the PostgreSQL entries up to 540 s and the SQLite
# ones up to 700 s, an entry fifteen to twenty-five times what it takes on an idle machine: a test
# that waits on the disk or a lock goes back to a long queue for the processor each time. Each
# limit is at least twice and a half what the entry took there.
set(limite_entrada 300)
set(limite_prueba 40)
# Updates run start to end, each with its backups (209 s loaded for 22 tests).
set(limite_Corrida 600)
# The SAT catalogues loaded whole (172 s loaded for 21 tests).
set(limite_CatalogosSat 400)
# Tills killed and started again a dozen times or more (165 s loaded for 24 tests).
set(limite_ProcesoVenta 200)
# Workbooks of 65,535 rows by 60 columns read by the reader's own process, with its limits
# (over 520 s for 7 tests while two whole suites and a build shared eight cores).
set(limite_LectorXls 900)
# Hundreds of drawn notes invoiced and paid, each sale, invoice and receipt flushed to disk (about
# 700 s on SQLite with two whole suites on eight cores, against 25 s idle).
set(limite_SQLite_OraculoCfdi 1000)
# The script tests (tests/CMakeLists.txt), each an entry of its own.
set(limite_scripts 600)
