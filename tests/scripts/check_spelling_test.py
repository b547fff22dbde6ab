#!/usr/bin/env python3
"""scripts/check-spelling on a small tree of its own: a clean tree passes, each slip is named."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-spelling")

# Texts spelt right, and literals that are no texts for the user though their words lack accents.
CLEAN = {
    "src/schema/TablesSales.cpp": 'const char* t = R"(\n  Codigo int\n  Descripcion memo\n  Numero int\n)";\n',
    "src/schema/DefaultRows.cpp": 'auto f = QStringLiteral("catalogo de clientes");\n',
    "src/sales/FrmMostrador.cpp":
        '// Here the cashier podra cancel the sale.\n'
        'auto a = QStringLiteral("¿Estás seguro de cancelar la venta?");\n'
        'auto b = QStringLiteral("Número de teléfono: %1").arg(numero);\n'
        'auto c = QStringLiteral("Descripcion");\n'
        'auto d = QStringLiteral("categoria");\n'
        'auto e = "Codigo, Descripcion, Numero";\n'
        'auto f = QStringLiteral("pagina%1.png");\n'
        'auto g = QStringLiteral("SELECT Codigo, Descripcion FROM Tbl_App_Productos "\n'
        '                        "WHERE Numero = :numero");\n'
        "char h = '\"';\n"
        'auto i = QStringLiteral("Tbl_App_Configuracion Id %1 does not convert");\n',
    "RestoreReports/Nota.xml": '<report>\n  <text x="0">[Productos."Codigo"] Código</text>\n</report>\n',
}


class CheckSpelling(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="check-spelling-")
        self.addCleanup(shutil.rmtree, self.root)
        for path, text in CLEAN.items():
            self.write(path, text)

    def write(self, path, text):
        full = os.path.join(self.root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(text)

    def run_check(self):
        return subprocess.run([sys.executable, SCRIPT, self.root], capture_output=True, text=True)

    def test_a_clean_tree_passes(self):
        r = self.run_check()
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(r.stderr, "")

    def test_each_slip_is_named_with_its_place(self):
        cases = [
            # (file, text added, where, the slip named)
            ("src/sales/FrmMostrador.cpp", 'auto x = QStringLiteral("El cliente no cuenta con credito");\n',
             "src/sales/FrmMostrador.cpp:12", "credito -> crédito"),
            ("src/sales/FrmMostrador.cpp", 'auto x = "Estas seguro de borrar?";\n', "src/sales/FrmMostrador.cpp:12",
             "Estas seguro"),
            ("src/sales/FrmMostrador.cpp", 'auto x = QStringLiteral("Saldo "\n    "Incial:");\n',
             "src/sales/FrmMostrador.cpp:12", "Incial -> inicial"),
            ("src/sales/FrmMostrador.cpp", 'auto x = QStringLiteral("Por favor has un respaldo");\n',
             "src/sales/FrmMostrador.cpp:12", "haz un respaldo"),
            ("src/sales/FrmMostrador.cpp", 'auto x = QStringLiteral("Numero Exterior");\n',
             "src/sales/FrmMostrador.cpp:12", "Numero -> número"),
            ("src/sales/FrmMostrador.cpp", 'auto x = QStringLiteral("Realizado exitósamente");\n',
             "src/sales/FrmMostrador.cpp:12", "exitósamente -> exitosamente"),
            ("RestoreReports/Nota.xml", '<text x="0">Efectivo + Saldo Incial: [total|money]</text>\n',
             "RestoreReports/Nota.xml:4", "Incial -> inicial"),
        ]
        for path, text, where, says in cases:
            with self.subTest(says):
                self.write(path, CLEAN[path] + text)
                r = self.run_check()
                self.write(path, CLEAN[path])
                self.assertEqual(r.returncode, 1, r.stderr)
                problems = [line for line in r.stderr.splitlines() if not line.startswith("check-spelling:")]
                self.assertEqual(len(problems), 1, r.stderr)
                self.assertTrue(problems[0].startswith(where + ":"), problems[0])
                self.assertIn(says, problems[0])
        self.assertEqual(self.run_check().returncode, 0)

    def test_a_kept_text_passes_word_for_word(self):
        self.write("src/sales/FrmMostrador.cpp",
                   CLEAN["src/sales/FrmMostrador.cpp"] + 'auto x = QStringLiteral("Usted podra actualizar");\n'
                   'auto y = QStringLiteral("Usted podra actualizar!");\n')
        self.write("scripts/check-spelling.kept", "# kept\nUsted podra actualizar\n")
        r = self.run_check()
        self.assertEqual(r.returncode, 1)
        self.assertIn("src/sales/FrmMostrador.cpp:13:", r.stderr)
        self.assertNotIn("src/sales/FrmMostrador.cpp:12:", r.stderr)


if __name__ == "__main__":
    unittest.main()
