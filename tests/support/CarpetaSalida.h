#pragma once

#include <QString>

namespace prueba {

// The folder where the running test leaves files for a reviewer: QUVO_TEST_OUTPUT, else
// `porDefecto`, and under it a folder named after the test (its suite, name and engine), created.
// Two tests never share a file, even the engines of one test running at once.
QString carpetaSalidaDePrueba(const QString& porDefecto);

} // namespace prueba
