#!/usr/bin/env python3
"""scripts/check-layers on a small tree of its own: a clean tree passes, each broken rule fails."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-layers")

# A clean tree: two layers below the subsystems, finance's core, and products and sales each with
# a headless core and a windows library. Its file names are on none of the script's temporary lists.
CLEAN = {
    "src/platform/CMakeLists.txt": "quvo_library(platform_core SOURCES Db.cpp)\n",
    "src/platform/Db.h": "#pragma once\n#include <QString>\n",
    "src/platform/Db.cpp": '#include "platform/Db.h"\n',
    # The database layer alone knows the engines.
    "src/platform/db/Dialect.h": "#pragma once\nenum class Engine { SQLite, PostgreSQL };\n"
                                 "inline bool pausa(Engine e) { return e == Engine::PostgreSQL; }\n",
    "src/shell/CMakeLists.txt": "quvo_library(shell_core SOURCES Contexto.cpp LIBS platform_core)\n"
                                "quvo_library(shell WIDGETS SOURCES FrmPrincipal.cpp LIBS shell_core)\n",
    "src/shell/Contexto.h": '#pragma once\n#include "platform/Db.h"\n',
    # Events run by hand without the user's input.
    "src/shell/Contexto.cpp": '#include "shell/Contexto.h"\n'
                              'void pintar() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }\n',
    "src/shell/FrmPrincipal.h": "#pragma once\n#include <QMainWindow>\n",
    "src/shell/FrmPrincipal.cpp": '#include "shell/FrmPrincipal.h"\n',
    "src/finance/CMakeLists.txt": "quvo_library(finance_core SOURCES Cuentas.cpp ConfFinanzas.cpp LIBS shell_core)\n",
    # A settings source reads its stored and typed numbers through the one check.
    "src/finance/ConfFinanzas.cpp": '#include "finance/Cuentas.h"\n'
                                    'double tasa(const QString& v) { return *LeeCifraCaja(v, "Tasa", '
                                    'TTipoCifra::Porcentaje).Cantidad; }\n'
                                    'int id(const QVariant& v) { return v.toInt(); }\n',
    # A core reads files and peers by its own rules.
    "src/finance/Cuentas.h": "#pragma once\nstruct TNota { double Importe = 0, Saldo = 0; };\n",
    "src/finance/Cuentas.cpp": '#include "finance/Cuentas.h"\n'
                               'const char* q = "SELECT Id FROM Tbl_App_CuentasBancos";\n'
                               # Money rounded before it is compared, or born rounded; counts, stock,
                               # taxes and the limit's own setting are no money compared.
                               'bool cero(double total) { return RedondeaMoneda(total) == 0; }\n'
                               'bool debe(double x) { const double adeudo = RedondeaMoneda(x); return adeudo > 0; }\n'
                               'int parte(int total, int hechas) { return total > 0 ? hechas * 100 / total : 100; }\n'
                               'bool hay(double existencia, double total) { return existencia - total >= 0; }\n'
                               'bool con(double ConfLimiteEfectivo) { return ConfLimiteEfectivo != 0; }\n'
                               'bool iva(double TotalIVA, double Cantidad) { return TotalIVA > 0 && Cantidad > 0; }\n'
                               'auto s = QStringLiteral("WHERE Saldo > 0");\n'
                               '// Once: if (total == 0)\n',
    # The money module itself compares as it needs.
    "src/shell/Redondeo.h": "#pragma once\ninline bool nada(double total) { return total == 0; }\n",
    "src/products/CMakeLists.txt": "# Products: rules and windows.\n"
                                   "quvo_library(products_core\n    SOURCES Producto.cpp\n    LIBS shell_core)\n"
                                   "quvo_library(products WIDGETS\n    SOURCES FrmArticulos.cpp\n"
                                   "        RegistrarProductos.cpp\n    LIBS products_core shell)\n",
    "src/products/Producto.h": '#pragma once\n#include "shell/Contexto.h"\n',
    # Statements belong in the core.
    "src/products/Producto.cpp": '#include "products/Producto.h"\n'
                                 'auto q = QStringLiteral("SELECT Nombre FROM Tbl_App_Productos WHERE Id = :id");\n'
                                 'void Buscar(platform::db::Connection& cnn, int id);\n'
                                 'double precio(const QString& celda) { return celda.toDouble(); }\n',
    "src/products/FrmArticulos.h": '#pragma once\n#include "products/Producto.h"\n#include <QWidget>\n',
    # Texts that merely start like a statement, and statements in comments, are no SQL.
    "src/products/FrmArticulos.cpp": '#include "products/FrmArticulos.h"\n'
                                     '// SELECT Id FROM Tbl_App_Productos used to be here.\n'
                                     'auto a = QStringLiteral("Selecciona un producto");\n'
                                     'auto b = QStringLiteral("Update");\n'
                                     'auto c = "Borrar";\n'
                                     '// The core picks cnn; a caption may say "Connection".\n'
                                     'auto d = QStringLiteral("Connection cnn");\n'
                                     # Numbers the program put in a model or a combo, and the check itself.
                                     'int e = Cmb->currentData().toInt() + modelo->valor(0, "Id").toInt();\n'
                                     'auto f = LeeCifraCaja(Edit1->text(), "Cantidad", TTipoCifra::Cantidad);\n'
                                     'QString g = QLocale().toString(1.5) + QString::number(2);\n'
                                     # The window's own font at another size, and the program's.
                                     'QFont h = Edit1->font(); h.setPointSize(12); Lbl->setFont(uiFont(10));'
                                     '// Once: Edit1->text().toDouble()\n',
    "src/products/RegistrarProductos.cpp": '#include "products/FrmArticulos.h"\n#include "shell/FrmPrincipal.h"\n',
    "src/sales/CMakeLists.txt": "quvo_library(sales_core SOURCES Ticket.cpp Devolucion.cpp LIBS products_core "
                                "finance_core)\n"
                                "quvo_library(sales WIDGETS SOURCES FrmMostrador.cpp LIBS sales_core products)\n",
    "src/sales/Ticket.h": '#pragma once\n#include "products/Producto.h"\n#include "finance/Cuentas.h"\n',
    # Asking the dialect by name is no engine test, nor are words that merely contain "engine".
    "src/sales/Ticket.cpp": '#include "sales/Ticket.h"\n'
                            '// Once: if (cnn.engine() == Engine::SQLite) ...\n'
                            'auto f = cnn.dialect().forUpdate();\n'
                            'bool b = enginesVistos == 2 || motor.engineName() != QString();\n',
    # A return moves what is no amount of a line, and copies lines the counter computed.
    "src/sales/Devolucion.cpp": '#include "sales/Ticket.h"\n'
                                'auto m = QStringLiteral("UPDATE Tbl_App_Kardex SET Monedero = :r, Total = :t "\n'
                                '                        "WHERE Id = :id");\n'
                                'auto c = QStringLiteral("INSERT INTO Tbl_App_Kardex (Codigo, TotalIVA) SELECT Codigo, "\n'
                                '                        "TotalIVA FROM Tbl_App_KardexApartados");\n'
                                'auto d = QStringLiteral("UPDATE Tbl_App_KardexApartados SET TotalIVA = 0");\n',
    "src/sales/FrmMostrador.h": '#pragma once\n#include "sales/Ticket.h"\n#include "products/FrmArticulos.h"\n',
    "src/sales/FrmMostrador.cpp": '#include "sales/FrmMostrador.h"\n',
    # Sums held by a named type, sums of numbers and lists, and sums inside a call are no builder kept.
    "tests/sales/TicketTest.cpp": '#include "sales/Ticket.h"\n'
                                  'const auto llave = [](const QString& c) -> QString { return QStringLiteral("U") + c; };\n'
                                  'QString ruta(const QString& d) { return d + QStringLiteral("/x"); }\n'
                                  'auto n = QStringLiteral("abc").size() + 1;\n'
                                  'auto k = total % 7;\n'
                                  'auto l = lista(QStringLiteral("a")) + lista(QStringLiteral("b"));\n'
                                  'const auto t = QString(QStringLiteral("a") + d);\n'
                                  'auto f = [](int a) { return a + 1; };\n'
                                  'auto g = [&] { return f(QStringLiteral("a") + d); };\n'
                                  '// auto x = QStringLiteral("a") + d;\n',
    "bench/VentasBench.cpp": '#include "sales/Ticket.h"\n'
                             'QString nombre(int i) { const QString s = QStringLiteral("P") + QString::number(i); return s; }\n',
}


class CheckLayers(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="check-layers-")
        self.addCleanup(shutil.rmtree, self.root)
        for path, text in CLEAN.items():
            self.write(path, text)

    def write(self, path, text):
        full = os.path.join(self.root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(text)

    def append(self, path, text):
        self.write(path, CLEAN[path] + text)

    def run_check(self, env_root=False):
        env = dict(os.environ)
        env.pop("QUVO_CHECK_ROOT", None)
        args = [sys.executable, SCRIPT]
        if env_root:
            env["QUVO_CHECK_ROOT"] = self.root
        else:
            args.append(self.root)
        return subprocess.run(args, env=env, capture_output=True, text=True)

    def test_a_clean_tree_passes(self):
        for env_root in (False, True):
            r = self.run_check(env_root)
            self.assertEqual(r.returncode, 0, r.stderr)
            self.assertEqual(r.stderr, "")

    def test_each_broken_rule_is_refused(self):
        cases = [
            # (what, file, text appended, the report's file and what it names)
            ("a subsystem including a later one", "src/products/Producto.h", '#include "sales/Ticket.h"\n',
             "src/products/Producto.h", "products may not include sales"),
            ("a subsystem including one of its own group", "src/finance/Cuentas.h",
             '#include "products/Producto.h"\n', "src/finance/Cuentas.h", "finance may not include products"),
            ("a lower layer including a subsystem", "src/shell/Contexto.cpp", '#include "sales/Ticket.h"\n',
             "src/shell/Contexto.cpp", "shell may not include sales"),
            ("SQL in a window", "src/sales/FrmMostrador.cpp",
             'auto q = QStringLiteral(\n    "select Id, Nombre FROM Tbl_App_Clientes");\n',
             "src/sales/FrmMostrador.cpp:3", "SQL statement"),
            ("SQL in a Registrar file", "src/products/RegistrarProductos.cpp",
             'auto q = "  DELETE FROM Tbl_App_Productos WHERE Id = :id";\n', "src/products/RegistrarProductos.cpp",
             "SQL statement"),
            ("SQL in a window through with", "src/products/FrmArticulos.cpp",
             'auto q = u"WITH t AS (SELECT 1) SELECT * FROM t";\n', "src/products/FrmArticulos.cpp", "SQL"),
            ("target_sources", "src/sales/CMakeLists.txt", "target_sources(sales PRIVATE FrmExtra.cpp)\n",
             "src/sales/CMakeLists.txt", "target_sources()"),
            ("a widgets header in a headless library", "src/sales/Ticket.cpp", "#include <QDialog>\n",
             "src/sales/Ticket.cpp", "headless library sales_core"),
            ("a widgets header reached through an own header", "src/finance/Cuentas.h", "#include <QTableView>\n",
             "src/finance/Cuentas.h", "headless library finance_core"),
            ("a window reaching the main window", "src/products/FrmArticulos.cpp",
             '#include "shell/FrmPrincipal.h"\n', "src/products/FrmArticulos.cpp", "Registrar"),
            ("a connection's engine compared", "src/sales/Ticket.cpp",
             "bool s = cnn.engine() == platform::db::Engine::PostgreSQL;\n", "src/sales/Ticket.cpp:5",
             "tests the database engine"),
            ("a target's engine compared the other way round", "src/shell/Contexto.cpp",
             "if (Engine::SQLite != destino.engine) {}\n", "src/shell/Contexto.cpp", "tests the database engine"),
            ("an engine compared without naming it", "src/finance/Cuentas.cpp",
             "bool igual = a.engine() != b->engine();\n", "src/finance/Cuentas.cpp", "engine() !="),
            ("an engine named alone", "src/products/Producto.cpp", "auto e = Engine::SQLite;\n",
             "src/products/Producto.cpp", "Engine::SQLite"),
            ("a switch on the engine", "src/sales/Ticket.h", "switch (cnn.engine()) {}\n", "src/sales/Ticket.h",
             "switch (cnn.engine"),
            ("the shell's old engine question", "src/products/FrmArticulos.cpp", "if (ctx.usaPostgres()) {}\n",
             "src/products/FrmArticulos.cpp", "usaPostgres("),
            ("a window handing the main connection to its core", "src/products/FrmArticulos.cpp",
             "void f(TContexto& p) { TProducto::Buscar(p.cnn, 1); }\n", "src/products/FrmArticulos.cpp:12",
             "names a connection (cnn)"),
            ("a window's header holding a connection", "src/sales/FrmMostrador.h",
             "struct X { platform::db::Connection& c; };\n", "src/sales/FrmMostrador.h", "(Connection)"),
            ("a registrar reaching the catalogue database", "src/products/RegistrarProductos.cpp",
             "void r(TContexto& p) { abrir(p.CnnAne); }\n", "src/products/RegistrarProductos.cpp",
             "(CnnAne)"),
            ("a window turning a box's text into a number", "src/products/FrmArticulos.cpp",
             "double d = Edit1->text().toDouble();\n", "src/products/FrmArticulos.cpp:12", "text().toDouble()"),
            ("a window turning a trimmed text into a whole number", "src/sales/FrmMostrador.cpp",
             "int n = TxtNota->text().trimmed().toInt(&ok);\n", "src/sales/FrmMostrador.cpp:2",
             "trimmed().toInt("),
            ("a window converting a string it declared from a box", "src/sales/FrmMostrador.cpp",
             "const QString t = Edit1->text();\nqint64 id = t.toLongLong();\n", "src/sales/FrmMostrador.cpp:3",
             "t.toLongLong()"),
            ("a window reading a number by the locale", "src/products/FrmArticulos.cpp",
             "double d = QLocale::system().toDouble(Edit1->text());\n", "src/products/FrmArticulos.cpp:12",
             "QLocale::system().toDouble("),
            ("a window reading a number with the C library", "src/sales/FrmMostrador.cpp",
             "double d = std::stod(Edit1->text().toStdString());\n", "src/sales/FrmMostrador.cpp:2", "std::stod("),
            ("a window reading with atof", "src/sales/FrmMostrador.cpp",
             "double d = atof(qPrintable(Edit1->text()));\n", "src/sales/FrmMostrador.cpp:2", "atof("),
            ("a window reading money without a range", "src/products/FrmArticulos.cpp",
             "auto d = LeeMoneda(Edit1->text());\n", "src/products/FrmArticulos.cpp:12", "LeeMoneda("),
            ("a registrar reading a typed number", "src/products/RegistrarProductos.cpp",
             "int n = caja->displayText().toInt();\n", "src/products/RegistrarProductos.cpp:3",
             "displayText().toInt()"),
            ("a settings source reading a stored rate another way", "src/finance/ConfFinanzas.cpp",
             "double iva(const QString& v) { bool ok; return v.trimmed().toDouble(&ok); }\n",
             "src/finance/ConfFinanzas.cpp:4", "trimmed().toDouble("),
            ("a window naming a font family", "src/products/FrmArticulos.cpp",
             'setFont(QFont(QStringLiteral("Tahoma"), 8));\n', "src/products/FrmArticulos.cpp:12",
             "names a font family"),
            ("a window building a named font", "src/sales/FrmMostrador.cpp",
             'QFont f("Segoe UI", 10);\n', "src/sales/FrmMostrador.cpp:2", "names a font family"),
            ("a core setting a family", "src/sales/Ticket.cpp", "f.setFamily(nombre);\n", "src/sales/Ticket.cpp:5",
             "setFamily("),
            ("a window asking for the system's fixed font", "src/products/FrmArticulos.cpp",
             "auto f = QFontDatabase::systemFont(QFontDatabase::FixedFont);\n", "src/products/FrmArticulos.cpp:12",
             "systemFont("),
            ("a style sheet naming a family", "src/sales/FrmMostrador.cpp",
             'auto s = QStringLiteral("QLabel { font-family: Arial; }");\n', "src/sales/FrmMostrador.cpp:2",
             "font-family"),
            ("a lambda returning a string sum", "src/sales/Ticket.cpp",
             'auto llave = [](const QString& clave) { return QStringLiteral("UnidadFactura") + clave; };\n',
             "src/sales/Ticket.cpp:5", "a deduced type holds a string sum"),
            ("an auto variable holding a string sum with %", "tests/sales/TicketTest.cpp",
             "void f(const QString& nombre) { const auto ruta = nombre % u\"/datos\"; }\n",
             "tests/sales/TicketTest.cpp:11", "string sum"),
            ("an auto reference to a sum of a declared string", "tests/sales/TicketTest.cpp",
             "QByteArray cuerpo;\nconst auto& todo = cuerpo + cuerpo;\n", "tests/sales/TicketTest.cpp:12",
             "string sum"),
            ("an auto function returning a string sum", "bench/VentasBench.cpp",
             "static auto ruta(const QString& d)\n{\n    return d + QStringLiteral(\"/x\");\n}\n",
             "bench/VentasBench.cpp:3", "string sum"),
            ("a lambda with parameters of its own returning a text call's sum", "src/products/Producto.cpp",
             "auto f = [&](int i) noexcept {\n    if (i) return QString();\n    return caja->text() + sufijo;\n};\n",
             "src/products/Producto.cpp:5", "string sum"),
            ("a total compared raw with zero", "src/finance/Cuentas.cpp",
             "void f(double SubTotal) { if (SubTotal == 0) return; }\n", "src/finance/Cuentas.cpp",
             "compares money as it stands (SubTotal == 0)"),
            ("zero compared with a balance", "src/finance/Cuentas.cpp",
             "bool g(double saldo) { return 0.0 < saldo; }\n", "src/finance/Cuentas.cpp", "(0.0 < saldo)"),
            ("a header's money member compared with the cap", "src/finance/Cuentas.cpp",
             "bool h(const TNota& n) { return !(n.Importe <= MonedaMaxima); }\n", "src/finance/Cuentas.cpp",
             "(n.Importe <= MonedaMaxima)"),
            ("cash compared with its limit", "src/finance/Cuentas.cpp",
             "bool i(double efectivo, const TContexto& ctx) { return efectivo > ctx.ConfLimiteEfectivo; }\n",
             "src/finance/Cuentas.cpp", "(efectivo > ctx.ConfLimiteEfectivo)"),
            ("a window letting the user's input in by hand", "src/sales/FrmMostrador.cpp",
             "void f() { QCoreApplication::processEvents(); }\n", "src/sales/FrmMostrador.cpp:2",
             "processEvents() takes the user's input"),
            ("a core running events with all their input", "src/products/Producto.cpp",
             "void g() { QApplication::processEvents(QEventLoop::AllEvents, 50); }\n", "src/products/Producto.cpp:5",
             "processPendingEvents()"),
            ("a sale line's taxes worked out again by hand", "src/sales/Devolucion.cpp",
             'auto u = QStringLiteral("UPDATE Tbl_App_Kardex SET Cantidad = :q, "\n'
             '                        "TotalIVA = :iva WHERE Id = :id");\n',
             "src/sales/Devolucion.cpp:7", "a charged line is computed by the counter"),
            ("a sale line inserted with taxes of its own", "src/sales/Devolucion.cpp",
             'auto i = "INSERT INTO Tbl_App_Kardex (Codigo, TotalIEPS) VALUES (:c, :t)";\n',
             "src/sales/Devolucion.cpp:7", "inserts a sale line with taxes of its own"),
            ("an engine test in platform outside its database folder", "src/platform/Db.cpp",
             "bool s = t.engine == Engine::PostgreSQL;\n", "src/platform/Db.cpp", "tests the database engine"),
        ]
        for what, path, text, where, says in cases:
            with self.subTest(what):
                self.append(path, text)
                r = self.run_check()
                self.write(path, CLEAN[path])
                self.assertEqual(r.returncode, 1, r.stderr)
                problems = [line for line in r.stderr.splitlines() if not line.startswith("check-layers:")]
                self.assertEqual(len(problems), 1, r.stderr)
                self.assertTrue(problems[0].startswith(where + ":"), problems[0])
                self.assertIn(says, problems[0])
        # Every case was put back: the tree is clean again.
        self.assertEqual(self.run_check().returncode, 0)

    def test_a_file_added_by_target_sources_is_checked_as_its_library(self):
        self.write("src/sales/CMakeLists.txt",
                   CLEAN["src/sales/CMakeLists.txt"] + "target_sources(sales_core PRIVATE Extra.cpp)\n")
        self.write("src/sales/Extra.cpp", "#include <QPushButton>\n")
        r = self.run_check()
        self.assertEqual(r.returncode, 1)
        self.assertIn("src/sales/CMakeLists.txt: target_sources()", r.stderr)
        self.assertIn("src/sales/Extra.cpp: in headless library sales_core, includes <QPushButton>", r.stderr)

    def test_a_folder_that_is_no_layer_is_refused(self):
        self.write("src/otros/Algo.h", "#pragma once\n")
        r = self.run_check()
        self.assertEqual(r.returncode, 1)
        self.assertIn("src/otros/Algo.h: src/otros is no known layer", r.stderr)


if __name__ == "__main__":
    unittest.main()
