# Time limits of the CTest entries (cmake/QuvoAddTests.cmake), in seconds: an entry gets
# limite_entrada, limite_prueba for each of its tests, and the extra room given below to a slow
# suite it runs (limite_<Suite>, or limite_<Engine>_<Suite> for one engine only). Chosen well above
# what each entry takes on a loaded two-core machine, so a hang fails with its name and a busy
# machine never does.
set(limite_entrada 120)
set(limite_prueba 15)
# The script tests (tests/CMakeLists.txt), each an entry of its own.
set(limite_scripts 600)
